#pragma once
// Slot 9: the player's paint gun. The component holds its weapons (owned, in the order
// added) and the index of the current one. The game logic's fire handler calls Fire each
// frame a fire button is held; the component packs the shot's colour and makes the
// current weapon fire.

#include "core/NMathTypes.h"
#include "game/Weapon.h"
#include "object/ComponentAlloc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace NObject
{
class CWeaponComponent : public IComponent
{
public:
    using SlotBase = CWeaponComponent;
    static constexpr int32_t kSlot = COMPONENT_WEAPON;

    int32_t GetType() const final { return COMPONENT_WEAPON; }

    // One frame of fire; the colour channels are 0..1. False when nothing fired.
    virtual bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction, float red,
                      float green, float blue, float alpha, int32_t owner, bool sputter) = 0;
    virtual NMath::Vector3 GetMuzzleOffset() const = 0;

    // The first weapon of the type, or null.
    NWeapon::CWeapon* FindWeapon(int32_t type) const;
    // Adds a new weapon of the type unless one is there (only the stream hose exists);
    // the first weapon becomes current.
    void AddWeapon(int32_t type);
    NWeapon::CWeapon* GetCurrentWeapon() const;
    std::size_t GetWeaponCount() const { return Weapons_.size(); }
    int32_t GetCurrentIndex() const { return Current_; }

    // Carried, not used by firing.
    NMath::Vector3 Offset;

protected:
    CWeaponComponent() = default;
    // An empty component with a fresh weapon of each of the source's types.
    CWeaponComponent(const CWeaponComponent& source);

private:
    std::vector<std::unique_ptr<NWeapon::CWeapon>> Weapons_;
    int32_t Current_ = -1;
};

class CPlayerWeaponComponent final : public CWeaponComponent
{
public:
    CPlayerWeaponComponent() = default;
    CPlayerWeaponComponent(const CPlayerWeaponComponent& source) = default;
    KOV_COMPONENT_ALLOC(CPlayerWeaponComponent, NMemory::ComponentAlloc<CPlayerWeaponComponent>)

    // Packs the colour (alpha, red, green, blue bytes) and fires the current weapon; nothing
    // without one.
    bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction, float red,
              float green, float blue, float alpha, int32_t owner, bool sputter) override;
    NMath::Vector3 GetMuzzleOffset() const override { return {}; }
};
} // namespace NObject

class CDefinitionReader;

namespace NGame
{
// Puts the "WeaponComponent" reader into the object factory's table.
void RegisterWeaponComponentReader(CDefinitionReader& reader);
} // namespace NGame
