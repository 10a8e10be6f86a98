/*
 * Runs a single state with no transitions, whose Update rebuilds the owner's rotation from its
 * velocity and present up axis. One machine serves every object of the kind, and each client's
 * data is just a pointer to its owner.
 */
#include "ai/kinds/AutoOrientFSM.h"

#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"

namespace NAI::NStateMachine
{
namespace
{
using Data = AutoOrientFSM::ClientData;

// Squared sine of the smallest angle between up and the velocity that still orients.
constexpr float kParallelLimit = 1e-8f;

StateDefinition<Data> MakeAutoOrientState()
{
    return {"AutoOrient", DoNothing<Data>, &AutoOrientFSM::AutoOrientUpdate, DoNothing<Data>, {}};
}
} // namespace

IStateMachine* AutoOrientFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("AutoOrientFSM", {MakeAutoOrientState()});
    return &machine;
}

std::unique_ptr<BaseClientData> AutoOrientFSM::CreateClientData(NObject::CGameObject& owner,
                                                                const TiXmlElement* /*element*/)
{
    return std::make_unique<Data>(&owner);
}

void AutoOrientFSM::AutoOrientUpdate(ClientData& data)
{
    NObject::CGameObject& owner = *data.Value;
    NObject::TransformComponent* transform = owner.Get<NObject::TransformComponent>();
    const NObject::MotionComponent* motion = owner.Get<NObject::MotionComponent>();
    if (!transform || !motion)
    {
        // An owner lacking either component stays a client and is simply passed over in this step.
        return;
    }
    const NMath::Vector3 forward = NMath::Normalize(motion->GetVelocity());
    const NMath::Vector3 up = NMath::TransformNormal({0.0f, 1.0f, 0.0f}, transform->GetMatrix());
    // For unit vectors the squared length of the cross product is the squared sine of the angle
    // between them. The limit of 1e-8 means a sine of 1e-4, about 0.006 degrees. Up is normalised
    // for the test so that a scaled matrix does not shift that limit.
    if (NMath::LengthSq(forward) == 0.0f ||
        NMath::LengthSq(NMath::Cross(NMath::Normalize(up), forward)) < kParallelLimit)
    {
        return;
    }
    transform->SetRotationMatrix(NMath::BuildOrientationMatrix(forward, {}, up));
}
} // namespace NAI::NStateMachine
