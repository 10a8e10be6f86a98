#pragma once
// Slot 7: health.

#include "object/ComponentAlloc.h"

namespace NObject
{
class CHealthComponent : public IComponent
{
public:
    using SlotBase = CHealthComponent;
    static constexpr int32_t kSlot = COMPONENT_HEALTH;

    virtual void AddHealth(int32_t delta) = 0;
    virtual void SetHealth(int32_t health) = 0;
    virtual int32_t GetHealth() const = 0;
};

class CBasicHealthComponent : public CHealthComponent
{
public:
    // Both the starting and the maximum health.
    explicit CBasicHealthComponent(int32_t health) : Health_(health), MaxHealth_(health) {}

    KOV_COMPONENT(CBasicHealthComponent, COMPONENT_HEALTH)

    // Clamped to 0 below and to the maximum above.
    void AddHealth(int32_t delta) override;
    // Stored unchecked.
    void SetHealth(int32_t health) override { Health_ = health; }
    int32_t GetHealth() const override { return Health_; }
    int32_t GetMaxHealth() const { return MaxHealth_; }

private:
    int32_t Health_;
    int32_t MaxHealth_;
};
} // namespace NObject
