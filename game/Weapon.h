#pragma once
// A weapon of the player's weapon component (WeaponComponent.h), which owns it. One kind
// exists: the stream hose (StreamHoseWeapon.h).

#include "core/NMathTypes.h"

#include <cstdint>

namespace NObject::NWeapon
{
enum WeaponType : std::int32_t
{
    WEAPON_STREAM_HOSE = 3,
};

class CWeapon
{
public:
    virtual ~CWeapon() = default;

    // One frame of fire from the position along the direction in the packed A8R8G8B8
    // colour, for the owner (an object id); with sputter set the gun makes only bubbles.
    virtual bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction,
                      std::uint32_t color, std::int32_t owner, bool sputter) = 0;
    virtual std::int32_t GetType() const = 0;
};
} // namespace NObject::NWeapon
