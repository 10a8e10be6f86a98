/*
 * Drives its owner along a checked list of waypoints by alternating between Move and Pause.
 * Current is a copy of the waypoint being travelled to or waited at, and Elapsed is the one clock
 * both states advance. Each state subtracts its planned duration instead of resetting the clock,
 * so time overshot in one step is carried into the next phase and the schedule does not drift.
 * CreateClientData validates the path first, which lets the handlers follow "Next" without further
 * checks.
 */
#include "ai/kinds/MoverFSM.h"

#include "ai/BehaviorClock.h"
#include "ai/kinds/KindHelpers.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "physics/CollisionComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "platform/XmlHelpers.h"
#include "sound/SoundComponent.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace NAI::NStateMachine
{
namespace
{
using Data = MoverFSM::ClientData;

// The transition to Move never fires by itself, so a mover put in Idle rests there.
StateDefinition<Data> MakeIdleState()
{
    return {
        "Idle", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {{{0, Never<Data>}, "Move"}}};
}

StateDefinition<Data> MakeMoveState()
{
    return {"Move",
            OnRecord(&MoverFSM::MoveEnter),
            OnRecord(&MoverFSM::AddElapsed),
            OnRecord(&MoverFSM::MoveExit),
            {{{0, OnRecord(&MoverFSM::MoveDone)}, "Pause"}}};
}

StateDefinition<Data> MakePauseState()
{
    return {"Pause",
            OnRecord(&MoverFSM::PauseEnter),
            OnRecord(&MoverFSM::AddElapsed),
            OnRecord(&MoverFSM::PauseExit),
            {{{0, OnRecord(&MoverFSM::PauseDone)}, "Move"}}};
}

// An element without text leaves both name and volume as they were; the name then stays empty and
// Play skips it.
void ReadSound(const TiXmlElement* element, std::string& name, float& volume)
{
    const std::string text = ReadXmlText(element);
    if (text.empty())
    {
        return;
    }
    name = text;
    double read = 1.0;
    volume = element->QueryDoubleAttribute("volume", &read) == TIXML_SUCCESS ? float(read) : 1.0f;
}

void Play(NObject::CGameObject& owner, const std::string& name, bool loop, float volume)
{
    if (name.empty())
    {
        return;
    }
    if (NObject::CSoundComponent* sound = owner.Get<NObject::CSoundComponent>())
    {
        sound->PlayFile(name, loop, volume);
    }
}

// The move's looping sounds, started or still queued; the ambient and voice channels are
// not the move's and keep playing.
void StopLoopingRequests(NObject::CGameObject& owner)
{
    NObject::CSoundComponent* sound = owner.Get<NObject::CSoundComponent>();
    if (!sound)
    {
        return;
    }
    // Channels that play once have a loop count of 0 and are left to finish.
    for (NSound::CChannel channel : sound->GetChannels())
    {
        if (channel.GetLoopCount() != 0)
        {
            channel.Stop();
        }
    }
    auto& requests = sound->GetRequests();
    // A looping request still in the queue would otherwise start after the mover has arrived, with
    // nothing to stop it until the next arrival.
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [](const NObject::CSoundComponent::PlayRequest& request)
                                  { return request.Loop; }),
                   requests.end());
}
} // namespace

void ReadMoverPath(const TiXmlElement& element, std::vector<MoverWaypoint>& path)
{
    path.clear();
    for (const TiXmlElement* point = element.FirstChildElement("Path"); point;
         point = point->NextSiblingElement("Path"))
    {
        MoverWaypoint waypoint;
        waypoint.Position = ReadXmlVector(point->FirstChildElement("Position"));
        waypoint.Next = ReadXmlInt(point->FirstChildElement("Next"));
        waypoint.Time = ReadXmlFloat(point->FirstChildElement("Time"));
        waypoint.Pause = ReadXmlFloat(point->FirstChildElement("Pause"));
        ReadSound(point->FirstChildElement("ArriveSound"), waypoint.ArriveSound,
                  waypoint.ArriveVolume);
        ReadSound(point->FirstChildElement("DepartSound"), waypoint.DepartSound,
                  waypoint.DepartVolume);
        ReadSound(point->FirstChildElement("LoopingSound"), waypoint.LoopingSound,
                  waypoint.LoopingVolume);
        path.push_back(std::move(waypoint));
    }
}

bool CheckMoverPath(const std::vector<MoverWaypoint>& path, const std::string& who)
{
    if (path.empty())
    {
        LogError(who + ": MoverFSM has no \"Path\"; the mover is left out");
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        const MoverWaypoint& w = path[i];
        // Not a number or infinite, these would reach the physics as the mover's velocity.
        if (!std::isfinite(w.Position.x) || !std::isfinite(w.Position.y) ||
            !std::isfinite(w.Position.z) || !std::isfinite(w.Time) || !std::isfinite(w.Pause))
        {
            LogError(who + ": MoverFSM waypoint " + std::to_string(i) +
                     " has a position, time or pause that is no finite number; the mover is "
                     "left out");
            return false;
        }
        // The negative test comes before the cast, which would turn -1 into a huge index. With
        // three waypoints, 0 to 2 pass and 3 is refused; a waypoint may name itself.
        if (path[i].Next < 0 || std::size_t(path[i].Next) >= path.size())
        {
            LogError(who + ": MoverFSM waypoint " + std::to_string(i) + " names \"Next\" " +
                     std::to_string(path[i].Next) + ", outside the path of " +
                     std::to_string(path.size()) + "; the mover is left out");
            return false;
        }
    }
    return true;
}

IStateMachine* MoverFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("MoverFSM",
                                            {MakeIdleState(), MakeMoveState(), MakePauseState()});
    return &machine;
}

std::unique_ptr<BaseClientData> MoverFSM::CreateClientData(NObject::CGameObject& owner,
                                                           const TiXmlElement* element)
{
    auto record = std::make_shared<MoverFSMClientData>();
    record->Owner = &owner;
    if (element)
    {
        ReadMoverPath(*element, record->Path);
    }
    // A null element leaves the path empty and is refused here as well. The check comes before any
    // change to the owner, so a refused mover gets no new components and keeps its mass.
    if (!CheckMoverPath(record->Path, owner.GetName()))
    {
        return nullptr;
    }
    // The first waypoint is the first destination, not the starting point: the owner travels to it
    // from wherever the level placed it.
    record->Current = record->Path.front();
    if (!owner.HasComponent(NObject::COMPONENT_SOUND))
    {
        owner.SetComponent(NObject::CSoundComponent().Clone());
    }
    // MoveEnter steers through the velocity, so without a motion component the owner would stand
    // still and then jump to each waypoint.
    EnsureMotionComponent(owner);
    if (NObject::PhysicalProperties* properties = owner.Get<NObject::PhysicalProperties>())
    {
        properties->SetMass(0.0f, true);
    }
    if (NObject::CollisionComponent* collision = owner.Get<NObject::CollisionComponent>())
    {
        collision->SetTransformProperties({true, true, true});
    }
    return std::make_unique<Data>(std::move(record));
}

void MoverFSM::MoveEnter(MoverFSMClientData& data)
{
    NObject::CGameObject& owner = *data.Owner;
    const MoverWaypoint& w = data.Current;
    // Elapsed may already hold time left over from the pause before. With a Time of 2, 0.1 carried
    // over and 19 units to go, 1.9 s remain and the speed becomes 10 units per second.
    const float remaining = w.Time - data.Elapsed;
    NObject::MotionComponent* motion = owner.Get<NObject::MotionComponent>();
    if (remaining > 0.0f)
    {
        if (motion)
        {
            motion->SetVelocity((w.Position - GetPosition(owner)) * (1.0f / remaining));
        }
    }
    else
    {
        // Already due: no time to travel in. MoveDone holds, so the next step arrives.
        if (motion)
        {
            motion->SetVelocity({});
        }
        SetPosition(owner, w.Position);
    }
    // Current is the destination, so the depart and looping sounds come from the waypoint being
    // approached, not from the one being left.
    Play(owner, w.DepartSound, false, w.DepartVolume);
    Play(owner, w.LoopingSound, true, w.LoopingVolume);
}

void MoverFSM::AddElapsed(MoverFSMClientData& data)
{
    // Serves both Move and Pause. It has to be the same time that the physics step applies to the
    // velocity, or the mover would be short of the waypoint or past it when MoveDone holds.
    data.Elapsed += PhysicsTimeThisFrame();
}

bool MoverFSM::MoveDone(const MoverFSMClientData& data)
{
    // Equality counts as done, matching MoveEnter, which treats a remaining time of exactly 0 as
    // already due.
    return data.Current.Time <= data.Elapsed;
}

void MoverFSM::MoveExit(MoverFSMClientData& data)
{
    NObject::CGameObject& owner = *data.Owner;
    if (NObject::MotionComponent* motion = owner.Get<NObject::MotionComponent>())
    {
        // The velocity is cleared so that physics does not carry the mover on during the pause;
        // the snap below then removes the distance overshot in the last step.
        motion->SetVelocity({});
    }
    SetPosition(owner, data.Current.Position);
    // Loops are stopped before the arrive sound is requested, so the clean-up deals with the
    // sounds of the move alone.
    StopLoopingRequests(owner);
    Play(owner, data.Current.ArriveSound, false, data.Current.ArriveVolume);
}

void MoverFSM::PauseEnter(MoverFSMClientData& data)
{
    // Keeps the overshoot: a move with a Time of 2 that ends at 2.01 starts its pause with 0.01
    // already waited.
    data.Elapsed -= data.Current.Time;
}

bool MoverFSM::PauseDone(const MoverFSMClientData& data)
{
    // The comparison is strict, so a Pause of 0 ends at once when some time was carried over, but
    // waits for the clock to advance when Elapsed is exactly 0.
    return data.Current.Pause < data.Elapsed;
}

void MoverFSM::PauseExit(MoverFSMClientData& data)
{
    // This must come before Current is replaced, as the pause belongs to the waypoint being left.
    // What remains shortens the next move in MoveEnter.
    data.Elapsed -= data.Current.Pause;
    // CreateClientData checked every "Next" against the path.
    data.Current = data.Path[std::size_t(data.Current.Next)];
}
} // namespace NAI::NStateMachine
