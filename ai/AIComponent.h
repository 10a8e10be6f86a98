#pragma once
// Slot 11: the owned behaviour that the AI engine drives. A copy clones the behaviour.

#include "ai/Behavior.h"
#include "object/ComponentAlloc.h"

#include <memory>
#include <string>

namespace NObject
{
class IAIComponent : public IComponent
{
public:
    virtual void Init(CGameObject& owner) = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;
    virtual void SetBehavior(std::unique_ptr<NAI::NBehavior::IBehavior> behavior) = 0;
    virtual void GetDebugText(std::string& text) const = 0;
};

class CAIComponent : public IAIComponent
{
public:
    using SlotBase = CAIComponent;
    static constexpr int32_t kSlot = COMPONENT_AI;

    // Stores a clone of the behaviour (null is allowed: the component then does nothing).
    explicit CAIComponent(const NAI::NBehavior::IBehavior* behavior);
    CAIComponent(const CAIComponent& source);
    CAIComponent& operator=(const CAIComponent&) = delete;

    KOV_COMPONENT(CAIComponent, COMPONENT_AI)

    // The behaviour's Init with the object (when the AI engine takes the object on).
    void Init(CGameObject& owner) override;
    void Update() override;
    // The behaviour's Detach (when the object is found dead).
    void Reset() override;
    // Takes ownership of the behaviour; the one held is deleted.
    void SetBehavior(std::unique_ptr<NAI::NBehavior::IBehavior> behavior) override;
    void GetDebugText(std::string& text) const override;

    const NAI::NBehavior::IBehavior* GetBehavior() const { return Behavior_.get(); }

private:
    std::unique_ptr<NAI::NBehavior::IBehavior> Behavior_;
};
} // namespace NObject
