/*
 * Takes its owner through a one-way chain of states: a start state, Idle, Ascend and Explode. Both
 * start states fill the shared record and switch the owner's gravity off, then pass straight on to
 * Idle, which polls the owner's health. Ascend gives the launch velocity and turns gravity back
 * on, and the sign of the vertical velocity then tells when the top has been passed. Health and
 * motion components are looked up at each use, so an owner lacking one simply stops advancing.
 */
#include "ai/kinds/FireworkFSM.h"

#include "ai/kinds/KindHelpers.h"
#include "object/GameObject.h"
#include "object/HealthComponent.h"
#include "physics/MotionComponent.h"

namespace NAI::NStateMachine
{
namespace
{
using Data = FireworkFSM::ClientData;

StateDefinition<Data> MakeStartState(const char* name, void (*enter)(FireworkClientData&))
{
    return {name, OnRecord(enter), DoNothing<Data>, DoNothing<Data>, {{{0, Always<Data>}, "Idle"}}};
}

StateDefinition<Data> MakeIdleState()
{
    return {"Idle",
            DoNothing<Data>,
            DoNothing<Data>,
            DoNothing<Data>,
            {{{0, OnRecord(&FireworkFSM::ReadyToAscend)}, "Ascend"}}};
}

StateDefinition<Data> MakeAscendState()
{
    return {"Ascend",
            OnRecord(&FireworkFSM::AscendEnter),
            DoNothing<Data>,
            DoNothing<Data>,
            {{{0, OnRecord(&FireworkFSM::IsFalling)}, "Explode"}}};
}

// Final: the object goes on falling under gravity.
StateDefinition<Data> MakeExplodeState()
{
    return {"Explode", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {}};
}

void Start(FireworkClientData& data, bool rotate)
{
    data.Height = 60.0f;
    data.LaunchSpeed = 80.0f;
    data.Target = GetPosition(*data.Owner) + NMath::Vector3(0.0f, data.Height, 0.0f);
    data.Rotate = rotate;
    if (NObject::MotionComponent* motion = data.Owner->Get<NObject::MotionComponent>())
    {
        // Scale 0 keeps the waiting object from sinking before its launch; AscendEnter sets it
        // back to 1.
        motion->SetScalar(0.0f);
    }
}
} // namespace

IStateMachine* FireworkFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine(
        "FireworkFSM", {MakeStartState("StartNoRotate", &FireworkFSM::StartNoRotateEnter),
                        MakeStartState("StartRotate", &FireworkFSM::StartRotateEnter),
                        MakeIdleState(), MakeAscendState(), MakeExplodeState()});
    return &machine;
}

std::unique_ptr<BaseClientData> FireworkFSM::CreateClientData(NObject::CGameObject& owner,
                                                              const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<FireworkClientData>();
    record->Owner = &owner;
    return std::make_unique<Data>(std::move(record));
}

void FireworkFSM::StartNoRotateEnter(FireworkClientData& data)
{
    Start(data, false);
}

void FireworkFSM::StartRotateEnter(FireworkClientData& data)
{
    Start(data, true);
}

// An owner without a health component is never ready and stays in Idle.
bool FireworkFSM::ReadyToAscend(const FireworkClientData& data)
{
    const NObject::CHealthComponent* health = data.Owner->Get<NObject::CHealthComponent>();
    return health && health->GetHealth() == 0;
}

void FireworkFSM::AscendEnter(FireworkClientData& data)
{
    if (NObject::MotionComponent* motion = data.Owner->Get<NObject::MotionComponent>())
    {
        motion->SetVelocity(NMath::Vector3(0.0f, 1.0f, 0.0f) * data.LaunchSpeed);
        // Without gravity the velocity (0, 80, 0) would not turn downwards by itself, and
        // IsFalling would keep the object in Ascend.
        motion->SetScalar(1.0f);
    }
}

// The test is strict: a vertical velocity of exactly 0 at the top still counts as rising.
bool FireworkFSM::IsFalling(const FireworkClientData& data)
{
    const NObject::MotionComponent* motion = data.Owner->Get<NObject::MotionComponent>();
    return motion && motion->GetVelocity().y < 0.0f;
}
} // namespace NAI::NStateMachine
