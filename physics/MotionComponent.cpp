/*
 * Computes the gravity and drag force on a moving object, and lets one motion be expressed
 * relative to another object's motion. The relative getters add the parent's velocity to the
 * stored local one and the setters subtract it, so callers deal in world velocities in either
 * case. Attach and SetMode read the world values, change the link or mode, then write the values
 * back through the setters. Attach has to come before SetMode, since a mode without a resolvable
 * parent falls back to MODE_NONE.
 */
#include "physics/MotionComponent.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "physics/PhysicalProperties.h"

#include <cmath>

namespace NObject
{
using NMath::Vector3;

Vector3 MotionComponent::ComputeForce(float mass, float gravity, const Vector3& offset) const
{
    Vector3 force = GravityDirection_ * (GravityScale_ * mass * gravity);
    if (Drag_ > 0.0f)
    {
        // GetVelocity is virtual, so a relative motion is dragged by its world velocity, not its
        // local one.
        const Vector3 u = GetVelocity() + offset;
        const float d = NMath::LengthSq(u);
        // At rest there is no direction to oppose, and the division below would be 0/0.
        if (d > 0.0f)
        {
            // Unit direction times magnitude: u = (4,0,0) with drag 0.5 gives d = 16 and a force
            // of -4 along x.
            force -= (u / std::sqrt(d)) * (Drag_ * d * 0.5f);
        }
    }
    return force;
}

Vector3 MotionComponent::GetForce(const PhysicalProperties& properties, float gravity,
                                  const Vector3& velocityOffset) const
{
    return ComputeForce(properties.GetMass(), gravity, velocityOffset);
}

Vector3 MotionComponent::GetBaseVector(const PhysicalProperties& /*properties*/,
                                       const Vector3& /*angularOffset*/) const
{
    return {};
}

// ---- Relative motion -----------------------------------------------------------------------

RelativeMotionComponent::RelativeMotionComponent(float gravityScale, float drag)
    : MotionComponent(gravityScale, drag)
{
    // Mode_ is still MODE_NONE here, so both calls write the inherited fields without looking for
    // a parent.
    SetVelocity({});
    SetVector2({});
}

// Null when there is no parent id, no factory, no object under that id, or no motion on that
// object. The lookup is repeated on each call, so no pointer to a parent is kept.
const MotionComponent* RelativeMotionComponent::ResolveParent() const
{
    if (ParentId_ == 0 || !g_pObjectFactory)
    {
        return nullptr;
    }
    const CGameObject* parent = g_pObjectFactory->GetObjectByID(ParentId_);
    return parent ? parent->Get<MotionComponent>() : nullptr;
}

Vector3 RelativeMotionComponent::GetVelocity() const
{
    const Vector3 local = MotionComponent::GetVelocity();
    if (Mode_ == MODE_VELOCITY || Mode_ == MODE_BOTH)
    {
        if (const MotionComponent* parent = ResolveParent())
        {
            // The parent may itself be relative, so the call recurses up the chain: locals 1 and 2
            // over a root of 3 give 6. It ends only because Attach refuses loops.
            return local + parent->GetVelocity();
        }
    }
    return local;
}

void RelativeMotionComponent::SetVelocity(const Vector3& velocity)
{
    if (Mode_ == MODE_VELOCITY || Mode_ == MODE_BOTH)
    {
        if (const MotionComponent* parent = ResolveParent())
        {
            // Inverse of the getter: a world velocity of 5 on a parent moving at 3 is stored as 2.
            MotionComponent::SetVelocity(velocity - parent->GetVelocity());
            return;
        }
        MotionComponent::SetVelocity(velocity);
        // The parent did not resolve, so SetMode takes its early exit and does not call back into
        // this setter. MODE_BOTH is dropped whole, angular part included.
        SetMode(MODE_NONE);
        return;
    }
    MotionComponent::SetVelocity(velocity);
}

Vector3 RelativeMotionComponent::GetVector2() const
{
    const Vector3 local = MotionComponent::GetVector2();
    if (Mode_ == MODE_ANGULAR || Mode_ == MODE_BOTH)
    {
        if (const MotionComponent* parent = ResolveParent())
        {
            return local + parent->GetVector2();
        }
    }
    return local;
}

void RelativeMotionComponent::SetVector2(const Vector3& angularVelocity)
{
    if (Mode_ == MODE_ANGULAR || Mode_ == MODE_BOTH)
    {
        if (const MotionComponent* parent = ResolveParent())
        {
            MotionComponent::SetVector2(angularVelocity - parent->GetVector2());
            return;
        }
        MotionComponent::SetVector2(angularVelocity);
        SetMode(MODE_NONE);
        return;
    }
    MotionComponent::SetVector2(angularVelocity);
}

// Needs a live factory, which Attach has checked before calling.
bool RelativeMotionComponent::ParentChainReaches(int32_t parentId) const
{
    // Every attach is checked, so an existing chain has no loop; the count of live objects
    // still bounds the walk.
    std::size_t steps = g_pObjectFactory->GetObjectCount() + 1;
    for (const CGameObject* object = g_pObjectFactory->GetObjectByID(parentId); object && steps > 0;
         --steps)
    {
        const MotionComponent* motion = object->Get<MotionComponent>();
        if (motion == this)
        {
            return true;
        }
        // An object without motion gives null here too and ends the chain.
        const auto* relative = dynamic_cast<const RelativeMotionComponent*>(motion);
        if (!relative || relative->ParentId_ == 0)
        {
            return false;
        }
        object = g_pObjectFactory->GetObjectByID(relative->ParentId_);
    }
    // Running out of steps counts as a loop, so Attach refuses the parent.
    return steps == 0;
}

void RelativeMotionComponent::Attach(int32_t parentId)
{
    if (parentId != 0 && (!g_pObjectFactory || !g_pObjectFactory->GetObjectByID(parentId)))
    {
        parentId = 0;
    }
    // Riding oneself, directly or through other riders, would make every velocity query
    // recurse without end.
    if (parentId != 0 && ParentChainReaches(parentId))
    {
        LogError("A relative motion cannot follow object " + std::to_string(parentId) +
                 ": its chain of parents leads back to the motion itself");
        return;
    }
    // Both must be read before ParentId_ changes, while the old parent still contributes to them.
    const Vector3 velocity = GetVelocity();
    const Vector3 angular = GetVector2();
    ParentId_ = parentId;
    if (ParentId_ == 0)
    {
        Mode_ = MODE_NONE;
    }
    // The mode is kept for a nonzero parent, so the setters work out new local values against it.
    SetVelocity(velocity);
    SetVector2(angular);
}

void RelativeMotionComponent::SetMode(int32_t mode)
{
    // Mode_ is written directly, leaving the local values as they are; going through the setters
    // would recurse, as they call this on a lost parent.
    if (!ResolveParent())
    {
        Mode_ = MODE_NONE;
        return;
    }
    if (Mode_ == mode)
    {
        return;
    }
    // Read under the old mode, then stored again under the new one, so the world velocities do not
    // jump.
    const Vector3 velocity = GetVelocity();
    const Vector3 angular = GetVector2();
    Mode_ = mode;
    SetVelocity(velocity);
    SetVector2(angular);
}
} // namespace NObject
