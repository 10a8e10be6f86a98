// The physics engine's frame (PhysicsEngine.h): body lists, fixed steps, integration and
// interpolation. Each step runs a collision pass and a contact pass on tentative states
// (saved and restored), the real velocity and position steps, and last the swept bodies.

#include "physics/PhysicsEngine.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"

#include <cmath>

using NMath::Matrix;
using NMath::Quaternion;
using NMath::Vector3;
using NObject::CGameObject;
using Physics_::ShapeSet;

// The division is done in double and rounded once to float.
const float CPhysicsEngine::kStep = static_cast<float>(1.0 / 60.0);

namespace
{
// An object without a collision component counts as empty, which is what sends it to Movers in
// ClassifyBodies.
ShapeSet::Kind KindOf(const CGameObject& object)
{
    const auto* collision = object.Get<NObject::CollisionComponent>();
    return collision ? collision->GetWorldShapes().GetKind() : ShapeSet::KIND_EMPTY;
}

// The motion's flag gates both integration and interpolation. An object with the flag off can
// still be in Bodies or Movers; the step functions skip it there.
bool HasActiveMotion(const CGameObject& object)
{
    const auto* motion = object.Get<NObject::MotionComponent>();
    return motion && motion->GetFlag();
}
} // namespace

void CPhysicsEngine::BodyLists::Clear()
{
    Bodies.clear();
    Movers.clear();
    DynamicColliders.clear();
    StaticColliders.clear();
    SweptColliders.clear();
    Interpolated.clear();
}

CPhysicsEngine::CPhysicsEngine() = default;

// Defined here and not in the header because destroying World_ needs the complete CCollisionWorld
// type, which the header only declares.
CPhysicsEngine::~CPhysicsEngine()
{
    Shutdown();
}

bool CPhysicsEngine::Init()
{
    Gravity_ = kDefaultGravity;
    World_ = std::make_unique<CCollisionWorld>();
    return true;
}

void CPhysicsEngine::Shutdown()
{
    // The lists hold plain pointers to objects they do not own, so they are emptied here rather
    // than left for GetLastBodyLists to hand out.
    Lists_.Clear();
    World_.reset();
    Gravity_.reset();
}

void CPhysicsEngine::SetGravity(float gravity)
{
    // Without a value the call is ignored: before Init and after Shutdown GetGravity gives the
    // default, and Init sets the default again.
    if (Gravity_)
    {
        *Gravity_ = gravity;
    }
}

void CPhysicsEngine::SetForceUpdate(CGameObject* object, bool force)
{
    if (auto* collision = object ? object->Get<NObject::CollisionComponent>() : nullptr)
    {
        collision->GetTransformProperties().ForceUpdate = force;
    }
}

// ---- Classification ----------------------------------------------------------------------

void CPhysicsEngine::ClassifyBodies(BodyLists& lists)
{
    lists.Clear();
    // The lists are already empty at this point, so an early return leaves no pointers from the
    // previous update.
    if (!g_pObjectFactory || !World_)
    {
        return;
    }
    BodyLists::List pending;
    for (CGameObject* object : g_pObjectFactory->GetComponents(NObject::COMPONENT_COLLISION))
    {
        if (object->IsDead())
        {
            continue;
        }
        switch (KindOf(*object))
        {
        case ShapeSet::KIND_SINGLE:
            lists.SweptColliders.push_back(object);
            break;
        case ShapeSet::KIND_COMPOUND:
            (CCollisionWorld::IsMoving(*object) ? lists.DynamicColliders : lists.StaticColliders)
                .push_back(object);
            break;
        // The world set has no shapes yet; these objects wait until the loop has ended, get their
        // shapes and are then sorted by their new kind.
        case ShapeSet::KIND_EMPTY:
            pending.push_back(object);
            break;
        }
    }
    // Objects made this frame take part in this update's collisions.
    for (CGameObject* object : pending)
    {
        World_->UpdateObjectShapes(*object, 0.0f);
        // The kind is asked again because the call above may have filled the set. A set that is
        // still empty goes into no collider list.
        const ShapeSet::Kind kind = KindOf(*object);
        if (kind == ShapeSet::KIND_SINGLE)
        {
            lists.SweptColliders.push_back(object);
        }
        else if (kind == ShapeSet::KIND_COMPOUND)
        {
            (CCollisionWorld::IsMoving(*object) ? lists.DynamicColliders : lists.StaticColliders)
                .push_back(object);
        }
    }
    // This loop must follow the pending pass: an object whose compound set was only just made has
    // to count as a body here, not as a mover.
    for (CGameObject* object : g_pObjectFactory->GetComponents(NObject::COMPONENT_MOTION))
    {
        if (object->IsDead())
        {
            continue;
        }
        (KindOf(*object) == ShapeSet::KIND_COMPOUND ? lists.Bodies : lists.Movers)
            .push_back(object);
        // The transform is tested here so that Step and Update can use the transform of every
        // Interpolated entry without a null check.
        if (HasActiveMotion(*object) && object->HasComponent(NObject::COMPONENT_TRANSFORM))
        {
            lists.Interpolated.push_back(object);
        }
    }
}

// ---- Integration -------------------------------------------------------------------------

Matrix CPhysicsEngine::GetWorldInverseInertia(const NObject::TransformComponent& transform,
                                              const NObject::PhysicalProperties& properties)
{
    // The rotation alone: a translation row left in the matrix (a pose set from a whole
    // world matrix) must not leak into the tensor.
    Matrix rotation = transform.GetMatrix();
    rotation.SetRow(3, {0, 0, 0}, 1);
    rotation.m[0][3] = rotation.m[1][3] = rotation.m[2][3] = 0.0f;
    // Vectors are rows here, so read the product from left to right: the transpose takes a world
    // vector into the body's axes, the inverse tensor acts on it there, and the rotation takes it
    // back to the world.
    return NMath::Transpose(rotation) * properties.GetInverseInertiaTensor() * rotation;
}

void CPhysicsEngine::IntegrateVelocity(CGameObject& body, float gravity, float step)
{
    auto* motion = body.Get<NObject::MotionComponent>();
    const auto* transform = body.Get<NObject::TransformComponent>();
    const auto* properties = body.Get<NObject::PhysicalProperties>();
    // Without physical properties (a behaviour may add motion to anything) the object moves
    // kinematically: no force changes its velocity.
    if (!motion || !transform || !properties)
    {
        return;
    }
    // With an inverse mass of 0, finite forces leave the velocity as it is, since both the
    // prediction and the final sum are multiplied by it.
    const float w = properties->GetInverseMass();
    // Heun: the force now and at the predicted velocity.
    const Vector3 f0 = motion->GetForce(*properties, gravity, {});
    // The last argument is the velocity change predicted from f0 alone. A constant force gives f1
    // equal to f0: with -9.81 and an inverse mass of 1, the velocity changes by -19.62 x 1/120 =
    // -0.1635 in one step.
    const Vector3 f1 = motion->GetForce(*properties, gravity, f0 * (step * w));
    motion->SetVelocity(motion->GetVelocity() + (f0 + f1) * (step * 0.5f * w));

    const Vector3 t0 = motion->GetBaseVector(*properties, {});
    if (t0.x == 0.0f && t0.y == 0.0f && t0.z == 0.0f)
    {
        // No torque (the usual case): the prediction at a zero offset is the same zero, and
        // the angular velocity keeps its value.
        return;
    }
    // One tensor serves both the prediction and the final sum, as the orientation does not change
    // during a velocity step.
    const Matrix inverseInertia = GetWorldInverseInertia(*transform, *properties);
    const Vector3 offset = NMath::TransformNormal(t0 * step, inverseInertia);
    const Vector3 t1 = motion->GetBaseVector(*properties, offset);
    motion->SetVector2(motion->GetVector2() +
                       NMath::TransformNormal((t0 + t1) * (step * 0.5f), inverseInertia));
}

void CPhysicsEngine::IntegratePosition(CGameObject& body, float step)
{
    const auto* motion = body.Get<NObject::MotionComponent>();
    auto* transform = body.Get<NObject::TransformComponent>();
    if (!motion || !transform)
    {
        return;
    }
    // Uses the velocity as it stands, so a preceding VelocityStep already counts in this move.
    // Physical properties are not needed, so an object without mass still moves at its set
    // velocity.
    transform->SetPosition(transform->GetPosition() + motion->GetVelocity() * step);
    const Vector3 w = motion->GetVector2();
    if (w.x == 0.0f && w.y == 0.0f && w.z == 0.0f)
    {
        return; // nothing turns; the orientation (and its saved snapshot) stays
    }
    const Quaternion q = transform->GetOrientation();
    const Quaternion spin = NMath::Multiply(q, Quaternion(w.x, w.y, w.z, 0.0f));
    // Adds half a step of q x (w, 0), the rate of change of the orientation. The sum is longer
    // than 1 and must be normalised: for a unit q, an angular speed of 6 adds a part of length 6 /
    // 120 = 0.05 at right angles to q, giving a length of about 1.00125.
    transform->SetOrientation(NMath::Normalize(q + spin * (step * 0.5f)));
}

// ---- The frame ---------------------------------------------------------------------------

void CPhysicsEngine::SaveStates(const BodyLists::List& objects)
{
    // One buffer serves every pass, matched to the list by index. Each save must therefore be
    // followed by its restore, with the same unchanged list, before the next save.
    Saved_.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        SavedState& state = Saved_[i];
        // An object that lacks a component leaves that part of its entry unset or old;
        // RestoreStates skips the same component, so the values are not used.
        if (const auto* transform = objects[i]->Get<NObject::TransformComponent>())
        {
            state.Position = transform->GetPosition();
            state.Orientation = transform->GetOrientation();
        }
        if (const auto* motion = objects[i]->Get<NObject::MotionComponent>())
        {
            state.Velocity = motion->GetVelocity();
            state.AngularVelocity = motion->GetVector2();
        }
    }
}

void CPhysicsEngine::RestoreStates(const BodyLists::List& objects, bool velocities)
{
    for (std::size_t i = 0; i < objects.size() && i < Saved_.size(); ++i)
    {
        const SavedState& state = Saved_[i];
        if (auto* transform = objects[i]->Get<NObject::TransformComponent>())
        {
            transform->SetPosition(state.Position);
            transform->SetOrientation(state.Orientation);
        }
        auto* motion = objects[i]->Get<NObject::MotionComponent>();
        // The collision pass stepped the velocities too and must put them back; the contact pass
        // moved only the poses.
        if (velocities && motion)
        {
            motion->SetVelocity(state.Velocity);
            motion->SetVector2(state.AngularVelocity);
        }
    }
}

void CPhysicsEngine::VelocityStep(const BodyLists::List& objects)
{
    const float gravity = GetGravity();
    for (CGameObject* object : objects)
    {
        if (HasActiveMotion(*object))
        {
            IntegrateVelocity(*object, gravity, kStep);
        }
    }
}

void CPhysicsEngine::PositionStep(const BodyLists::List& objects)
{
    for (CGameObject* object : objects)
    {
        if (HasActiveMotion(*object))
        {
            IntegratePosition(*object, kStep);
        }
    }
}

void CPhysicsEngine::RebuildAndUpdate(const BodyLists::List& dynamicColliders)
{
    // The colliders are brought to the poses the objects have now, so this belongs after
    // PositionStep and before the collision test that relies on it.
    World_->UpdateMovingColliders(dynamicColliders, kStep);
}

void CPhysicsEngine::Step()
{
    for (CGameObject* object : Lists_.Interpolated)
    {
        // Called at the start of each step, so after the loop in Update the last call was the one
        // before the frame's final step.
        object->Get<NObject::TransformComponent>()->BeginInterpolation();
    }
    // Collision pass, twice: contacts at the tentative end of the step, impulses with
    // restitution on the state at its start.
    for (int pass = 0; pass < 2; ++pass)
    {
        SaveStates(Lists_.Bodies);
        VelocityStep(Lists_.Bodies);
        PositionStep(Lists_.Bodies);
        RebuildAndUpdate(Lists_.DynamicColliders);
        World_->CollideDynamic(Lists_.DynamicColliders);
        // The restore comes before the impulses, so that they change the velocities at the start
        // of the step. The other way round it would wipe them out. The second pass then predicts
        // with the first pass's impulses included.
        RestoreStates(Lists_.Bodies, true);
        World_->ResolveCollisions();
    }
    // This velocity step is kept. Gravity and drag thus count once per step, although the passes
    // above tried them twice.
    VelocityStep(Lists_.Bodies);
    // Contact pass, twice: resting contacts without restitution.
    for (int pass = 0; pass < 2; ++pass)
    {
        SaveStates(Lists_.Bodies);
        PositionStep(Lists_.Bodies);
        RebuildAndUpdate(Lists_.DynamicColliders);
        World_->CollideDynamic(Lists_.DynamicColliders);
        // Only the poses go back; the real move is made once, after both passes. The impulses that
        // follow change the velocities the next tentative move uses.
        RestoreStates(Lists_.Bodies, false);
        World_->ResolveContacts(0.0f);
    }
    PositionStep(Lists_.Bodies);
    // The colliders still stand at the last tentative poses, so they are updated to the final ones
    // before the swept bodies are tested.
    RebuildAndUpdate(Lists_.DynamicColliders);
    // Movers and swept bodies.
    VelocityStep(Lists_.Movers);
    // Swept shapes are updated and tested after the movers' velocities have changed but before
    // their positions do, so the test starts from the pose at the beginning of the step. Swept
    // contacts are resolved only after the move.
    World_->UpdateShapesOf(Lists_.SweptColliders, kStep);
    World_->CollideSwept(Lists_.SweptColliders);
    PositionStep(Lists_.Movers);
    World_->ResolveSwept();
}

void CPhysicsEngine::Update()
{
    Update(g_FrameDelta);
}

void CPhysicsEngine::Update(float frameDelta)
{
    // Without a world or factory nothing changes, not even the accumulator or the stepped time.
    if (!World_ || !g_pObjectFactory)
    {
        return;
    }
    float dt = frameDelta * TimeScale_;
    // Written as a negated test because every comparison with NaN is false; a negative product of
    // delta and scale also ends up as 0.
    if (!(dt > 0.0f))
    {
        dt = 0.0f; // paused, or a frame time that is no number
    }
    // Time above the limit is dropped, not saved for later: a frame of 1 s at scale 1 adds 0.25 s,
    // about 15 steps.
    dt = std::min(dt, kMaxFrameTime);

    // Every step of this update uses the lists made here; they are not rebuilt between steps.
    ClassifyBodies(Lists_);
    World_->BeginUpdateColliders(Lists_.StaticColliders, Lists_.DynamicColliders,
                                 Lists_.SweptColliders);
    World_->SyncKdTree(Lists_.StaticColliders);
    World_->SyncBroadPhase(Lists_.DynamicColliders);
    World_->GetBroadPhase().CollectActiveObjects(*World_);
    World_->ClearContacts();

    // Back to the last simulated pose before stepping on.
    for (CGameObject* object : Lists_.Interpolated)
    {
        // Undoes the interpolated pose the previous update left for drawing. It is done even when
        // no step follows, so Interpolate below does not build on a drawn pose.
        object->Get<NObject::TransformComponent>()->RestoreSaved();
    }

    SteppedTime_ = 0.0f;
    Accumulator_ += dt;
    // Whatever is less than one step stays for the next frame. From an empty accumulator, 0.04 s
    // gives two steps and leaves about 0.00667 s, which Interpolate gets as 0.00667 x 60 = 0.4 of
    // a step.
    while (Accumulator_ >= kStep)
    {
        Step();
        Accumulator_ -= kStep;
        SteppedTime_ += kStep;
    }
    // The test is on the scale and not on dt: a frame delta of 0 at scale 1 still interpolates,
    // with the accumulator as it was.
    if (TimeScale_ != 0.0f)
    {
        for (CGameObject* object : Lists_.Interpolated)
        {
            object->Get<NObject::TransformComponent>()->Interpolate(Accumulator_ * 60.0f);
        }
    }
    World_->SortContacts();
    if (DebugDrawer_ && World_->DrawBoundingShapes)
    {
        World_->DrawDebugShapes(Lists_.StaticColliders, *DebugDrawer_);
        World_->DrawDebugShapes(Lists_.DynamicColliders, *DebugDrawer_);
    }
    // Closes what BeginUpdateColliders opened above, after the contacts are sorted and the shapes
    // drawn.
    World_->EndUpdateColliders();
}
