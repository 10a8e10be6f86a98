/*
 * Moves its owner back and forth along a straight leg, measured with the wall-clock counter. Init
 * fixes the two ends from the owner's position, and Move then re-enters itself whenever a leg's
 * time is up, its exit handler turning the leg round. The position is computed afresh from the
 * leg's ends and the elapsed time, so rounding errors do not build up.
 */
#include "ai/kinds/HoverFSM.h"

#include "ai/BehaviorClock.h"
#include "ai/kinds/KindHelpers.h"
#include "core/NMath.h"
#include "object/GameObject.h"

#include <algorithm>

namespace NAI::NStateMachine
{
namespace
{
using Data = HoverFSM::ClientData;

constexpr float kLegTime = 2.0f;
constexpr float kDrop = 2.0f;
constexpr EaseProfile kProfile{0.2f, 0.8f, 10.0f, 1.25f};

StateDefinition<Data> MakeInitState()
{
    return {"Init",
            OnRecord(&HoverFSM::InitEnter),
            DoNothing<Data>,
            DoNothing<Data>,
            {{{0, Always<Data>}, "Move"}}};
}

StateDefinition<Data> MakeMoveState()
{
    // The transition from Move to itself is what runs MoveExit; without it the object would stay
    // at the end of its first leg.
    return {"Move",
            DoNothing<Data>,
            OnRecord(&HoverFSM::MoveUpdate),
            OnRecord(&HoverFSM::MoveExit),
            {{{0, OnRecord(&HoverFSM::LegDone)}, "Move"}}};
}
} // namespace

IStateMachine* HoverFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("HoverFSM", {MakeInitState(), MakeMoveState()});
    return &machine;
}

std::unique_ptr<BaseClientData> HoverFSM::CreateClientData(NObject::CGameObject& owner,
                                                           const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<HoverClientData>();
    record->Owner = &owner;
    record->Frequency = CounterFrequency();
    record->LegStart = ReadCounter();
    // These zeros last until InitEnter installs the full profile, which MoveUpdate makes sure of
    // before it evaluates one.
    record->Profile.a = 0.0f;
    record->Profile.d = 0.0f;
    return std::make_unique<Data>(std::move(record));
}

void HoverFSM::InitEnter(HoverClientData& data)
{
    data.LegTime = kLegTime;
    data.Profile = kProfile;
    data.Start = GetPosition(*data.Owner);
    data.End = data.Start + NMath::Vector3(0.0f, -1.0f, 0.0f) * kDrop;
    data.Frequency = CounterFrequency();
    data.LegStart = ReadCounter();
    data.LegsSet = true;
}

float HoverFSM::LegFraction(const EaseProfile& profile, float t)
{
    return profile.Evaluate(std::clamp(t, 0.0f, 1.0f));
}

void HoverFSM::MoveUpdate(HoverClientData& data)
{
    if (!data.LegsSet)
    {
        InitEnter(data);
    }
    data.Current = ReadCounter();
    // With a frequency of 1000 and 500 counts since the leg began, 0.5 s of a 2 s leg gives t =
    // 0.25. A frequency or leg time of zero gives 0 and avoids the division.
    const float t =
        data.Frequency > 0 && data.LegTime > 0.0f
            ? float(double(data.Current - data.LegStart) / double(data.Frequency)) / data.LegTime
            : 0.0f;
    const NMath::Vector3 d = data.End - data.Start;
    const float s = LegFraction(data.Profile, t) * NMath::Length(d);
    SetPosition(*data.Owner, data.Start + NMath::Normalize(d) * s);
}

bool HoverFSM::LegDone(const HoverClientData& data)
{
    // Without a usable frequency no time can be measured, so the leg does not end and MoveUpdate
    // holds the object at its start.
    if (data.Frequency <= 0)
    {
        return false;
    }
    const double elapsed = double(ReadCounter() - data.LegStart) / double(data.Frequency);
    return elapsed > double(data.LegTime);
}

void HoverFSM::MoveExit(HoverClientData& data)
{
    // The new leg starts from the exact end point and from the present moment; time beyond the old
    // leg's 2 s is dropped.
    std::swap(data.Start, data.End);
    data.LegStart = ReadCounter();
}
} // namespace NAI::NStateMachine
