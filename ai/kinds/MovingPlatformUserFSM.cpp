/*
 * Keeps an object attached to the moving body it stands on, using two states that share one
 * contact scan. NoPlatformUpdate rebuilds PlatformId from the frame's ground contacts, and
 * HasPlatform turns that id into the state change. Entering a state switches the owner's relative
 * motion on or off. UsingPlatformUpdate repeats the scan and then, for a stuck rider only, adds
 * the velocity that closes the gap to the platform. The contact points and normal outlive the
 * frame that found them, so the pull goes on through a briefly lost contact.
 */
#include "ai/kinds/MovingPlatformUserFSM.h"

#include "ai/GameServices.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <vector>

namespace NAI::NStateMachine
{
namespace
{
using Data = MovingPlatformUserFSM::ClientData;
using M = MovingPlatformUserFSM;

// The pull is sized to close the gap within exactly this time, so it has to agree with the step
// the integrator takes: a longer real step would overshoot the surface, a shorter one fall short.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kMinGap = 1e-12f;

NMath::Matrix WorldOf(const NObject::CGameObject& object)
{
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    return transform ? NObject::TransformHelpers::GetWorldMatrix(*transform) : NMath::Matrix();
}

// Platforms are remembered by id and looked up at each use, so every caller has to handle null; id
// 0 means none and skips the lookup.
NObject::CGameObject* Find(std::int32_t id)
{
    return id != 0 && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
}

// Does nothing unless the owner's motion component is the relative kind; an owner with plain
// motion still tracks platforms but is not carried by them.
void AttachMotion(NObject::CGameObject& owner, std::int32_t platform, bool relative)
{
    auto* motion =
        dynamic_cast<NObject::RelativeMotionComponent*>(owner.Get<NObject::MotionComponent>());
    if (!motion)
    {
        return;
    }
    motion->Attach(platform);
    motion->SetMode(relative ? NObject::RelativeMotionComponent::MODE_VELOCITY
                             : NObject::RelativeMotionComponent::MODE_NONE);
}

// The scan's scratch, kept across frames (one thread; no step calls into another).
std::vector<Physics_::CollisionData>& Contacts()
{
    // Every caller gets the same vector with the last scan's contents still in it, so it must be
    // cleared before use.
    static std::vector<Physics_::CollisionData> contacts;
    return contacts;
}
} // namespace

IStateMachine* MovingPlatformUserFSM::GetInstance()
{
    // One machine, built on the first call, serves all riders; what differs between them lives in
    // ClientData.
    static FiniteStateMachine<Data> machine(
        "MovingPlatformUserFSM",
        {{"No Platform",
          &M::NoPlatformEnter,
          &M::NoPlatformUpdate,
          DoNothing<Data>,
          {{{0, &M::HasPlatform}, "Using Platform"}}},
         {"Using Platform",
          &M::UsingPlatformEnter,
          &M::UsingPlatformUpdate,
          DoNothing<Data>,
          {{{0, [](const Data& data) { return !M::HasPlatform(data); }}, "No Platform"}}}});
    return &machine;
}

std::unique_ptr<BaseClientData>
MovingPlatformUserFSM::CreateClientData(NObject::CGameObject& owner,
                                        const TiXmlElement* /*element*/)
{
    auto data = std::make_unique<MovingPlatformUserClientData>();
    data->Owner = &owner;
    return data;
}

void MovingPlatformUserFSM::NoPlatformEnter(ClientData& data)
{
    // Leaving a ride is the one place where the lost time and the stuck mark are cleared, so both
    // hold for a whole ride. PlatformId is already 0 when a ride ends, which detaches the motion.
    data.LostTimer = 0.0f;
    data.Stuck = false;
    AttachMotion(*data.Owner, data.PlatformId, false);
}

void MovingPlatformUserFSM::NoPlatformUpdate(ClientData& data)
{
    NObject::CGameObject& owner = *data.Owner;
    // The old id is kept aside because the scan starts from 0; comparing the two afterwards tells
    // a lost contact from never having had a platform.
    const std::int32_t previous = data.PlatformId;
    data.PlatformId = 0;
    IGameServices* services = GetGameServices();
    std::vector<Physics_::CollisionData>& contacts = Contacts();
    contacts.clear();
    if (services)
    {
        services->GetGroundContacts(owner, contacts);
    }
    SStickState stick;
    const bool hasStick = services && services->GetStickState(owner, stick);
    for (const Physics_::CollisionData& contact : contacts)
    {
        // The owner may be either side of the pair. Points and normal are swapped to suit, so that
        // the stored normal runs from the platform to the rider in both cases.
        const bool ownerFirst = contact.objectIdA == std::uint32_t(owner.GetId());
        const std::int32_t otherId =
            std::int32_t(ownerFirst ? contact.objectIdB : contact.objectIdA);
        NObject::CGameObject* other = Find(otherId);
        const NObject::MotionComponent* motion =
            other ? other->Get<NObject::MotionComponent>() : nullptr;
        if (!motion || !motion->GetFlag())
        {
            continue;
        }
        data.PlatformId = otherId;
        const NMath::Vector3& riderPoint = ownerFirst ? contact.pointA : contact.pointB;
        const NMath::Vector3& platformPoint = ownerFirst ? contact.pointB : contact.pointA;
        // Stored in each body's own space, the points follow their bodies as these move, and can
        // be turned back into world positions in a later frame without contact.
        data.RiderPoint =
            NMath::TransformCoord(riderPoint, NMath::InverseOrIdentity(WorldOf(owner)));
        data.PlatformPoint =
            NMath::TransformCoord(platformPoint, NMath::InverseOrIdentity(WorldOf(*other)));
        data.Normal = ownerFirst ? contact.normal : -contact.normal;
        // The body the rider sticks to wins and ends the scan; otherwise the last contact that
        // qualifies is the one kept.
        if (hasStick && stick.Sticking && stick.StuckObjectId == otherId)
        {
            data.Stuck = true;
            break;
        }
    }
    if (data.PlatformId == 0 && previous != 0)
    {
        // Bridged gaps add up over the whole ride: the timer is reset only on leaving.
        data.LostTimer += g_FrameDelta;
        // With frames of 0.02 s, a rider who is not stuck keeps the platform for one lost frame
        // (0.02) and loses it on the second (0.04); a stuck one keeps it for two and loses it on
        // the third (0.06).
        if (data.LostTimer < (data.Stuck ? kStuckGrace : kGrace))
        {
            data.PlatformId = previous;
        }
    }
    else if (data.PlatformId != 0 && !data.Stuck)
    {
        const NObject::CGameObject* platform = Find(data.PlatformId);
        const NObject::MotionComponent* motion =
            platform ? platform->Get<NObject::MotionComponent>() : nullptr;
        // Only the speed along the normal counts: a platform moving sideways at 200 gives 0 and
        // stays, one rushing at the rider at 200 is dropped at once, without grace. Stuck riders
        // skip this test.
        if (motion && NMath::Dot(motion->GetVelocity(), data.Normal) >= kFastBody)
        {
            data.PlatformId = 0;
        }
    }
}

void MovingPlatformUserFSM::UsingPlatformEnter(ClientData& data)
{
    AttachMotion(*data.Owner, data.PlatformId, true);
}

void MovingPlatformUserFSM::UsingPlatformUpdate(ClientData& data)
{
    NoPlatformUpdate(data);
    const NObject::CGameObject* platform = Find(data.PlatformId);
    if (!platform || !data.Stuck)
    {
        return;
    }
    NObject::CGameObject& rider = *data.Owner;
    const NMath::Vector3 pA = NMath::TransformCoord(data.RiderPoint, WorldOf(rider));
    const NMath::Vector3 pB = NMath::TransformCoord(data.PlatformPoint, WorldOf(*platform));
    // The normal points to the rider, so its negative points to the surface, and a positive gap
    // means the rider has drifted off. Touching or overlapping bodies are left alone below.
    const NMath::Vector3 towards = -NMath::Normalize(data.Normal);
    const float gap = NMath::Dot(towards, pB - pA);
    NObject::MotionComponent* motion = rider.Get<NObject::MotionComponent>();
    if (gap <= kMinGap || !motion)
    {
        return;
    }
    // The rider's own displacement over one physics step, as the integrator will make it.
    const NMath::Vector3 v = motion->GetVelocity();
    NMath::Vector3 predicted = v;
    if (const NObject::PhysicalProperties* properties = rider.Get<NObject::PhysicalProperties>())
    {
        const float w = properties->GetInverseMass();
        const float gravity =
            g_pPhysics ? g_pPhysics->GetGravity() : CPhysicsEngine::kDefaultGravity;
        // Averages the force at the current velocity with the force at the velocity f1 would lead
        // to after one step, so forces that depend on velocity are predicted more closely than
        // with f1 alone.
        const NMath::Vector3 f1 = motion->GetForce(*properties, gravity, {});
        const NMath::Vector3 f2 = motion->GetForce(*properties, gravity, f1 * (kStep * w));
        predicted = v + (f1 + f2) * (0.5f * kStep * w);
    }
    // Only what the rider will not cover unaided is added. With a gap of 0.5 and a predicted
    // approach of 6 per second, one step covers 0.1; the remaining 0.4 adds 24 to the velocity. A
    // rider already closing fast enough gets 0, not a brake.
    const float remaining = std::max(0.0f, gap - NMath::Dot(towards, predicted * kStep));
    motion->SetVelocity(v + towards * (remaining / kStep));
}

bool MovingPlatformUserFSM::HasPlatform(const ClientData& data)
{
    return data.PlatformId != 0;
}
} // namespace NAI::NStateMachine
