/*
 * Passes the AI engine's calls on to the one behaviour the component owns; when it holds none,
 * each call returns without effect.
 */
#include "ai/AIComponent.h"

namespace NObject
{
CAIComponent::CAIComponent(const NAI::NBehavior::IBehavior* behavior)
    : Behavior_(behavior ? behavior->Clone() : nullptr)
{
}

CAIComponent::CAIComponent(const CAIComponent& source)
    : IAIComponent(source), Behavior_(source.Behavior_ ? source.Behavior_->Clone() : nullptr)
{
}

void CAIComponent::Init(CGameObject& owner)
{
    if (Behavior_)
    {
        Behavior_->Init(owner);
    }
}

void CAIComponent::Update()
{
    if (Behavior_)
    {
        Behavior_->Update();
    }
}

void CAIComponent::Reset()
{
    if (Behavior_)
    {
        // Detach leaves the behaviour owned here; it is freed when SetBehavior replaces it or the
        // component is destroyed.
        Behavior_->Detach();
    }
}

void CAIComponent::SetBehavior(std::unique_ptr<NAI::NBehavior::IBehavior> behavior)
{
    Behavior_ = std::move(behavior);
}

void CAIComponent::GetDebugText(std::string& text) const
{
    if (Behavior_)
    {
        Behavior_->GetDebugText(text);
    }
}
} // namespace NObject
