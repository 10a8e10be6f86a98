#pragma once
// Slot 9: the weapon component, the player's paint gun. The fire handler of the game logic
// calls it in every frame in which a mouse button is held; the component packs the shot's
// colour and makes its current weapon fire (the stream hose sprays "HoseBullet" objects).
// This is the interface the fire handler calls; the weapons themselves and the component
// that the "WeaponComponent" definition element makes derive from it.

#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

#include <cstdint>

namespace NObject
{
class CWeaponComponent : public IComponent
{
public:
    using SlotBase = CWeaponComponent;
    static constexpr int32_t kSlot = COMPONENT_WEAPON;

    int32_t GetType() const final { return COMPONENT_WEAPON; }

    // One frame's shot from the position along the direction in the colour (floats 0..1),
    // fired by the owner (an object id); with sputter set only bubbles come out. False when
    // the component has no current weapon.
    virtual bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction, float red,
                      float green, float blue, float alpha, int32_t ownerId, bool sputter) = 0;
    virtual NMath::Vector3 GetMuzzleOffset() const = 0;
};
} // namespace NObject
