// The three resolution passes of a physics step and the impulse of one contact
// (CollisionWorld.h). Each pass gives every contact added since the last pass one impulse
// and marks it resolved; the contact list keeps the records for the game logic.

#include "physics/CollisionWorld.h"

#include "core/NMath.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using NMath::Matrix;
using NMath::Vector3;
using NObject::CGameObject;
using Physics_::CollisionData;

namespace
{
// Below this the bodies cannot take an impulse along the normal (both immovable, or
// movers of mass 0): the impulse would be infinite.
constexpr float kMinDenominator = 1e-9f;

// What the impulse needs of one side of a contact.
struct SBody
{
    NObject::TransformComponent* Transform = nullptr;
    NObject::MotionComponent* Motion = nullptr;
    const NObject::PhysicalProperties* Properties = nullptr;
    bool Dynamic = false;
    Vector3 Lever;
    Vector3 Velocity;
    Vector3 AngularVelocity;
    float InverseMass = 0.0f;
    // Formed by CompleteInertia, only for a contact that gets an impulse.
    Matrix InverseInertia = Matrix::Zero();
    bool TakesImpulses = false;
    float Mass = FLT_MAX;
};

SBody Describe(CGameObject& object, const Vector3& contactPoint)
{
    SBody body;
    body.Transform = object.Get<NObject::TransformComponent>();
    body.Motion = object.Get<NObject::MotionComponent>();
    body.Properties = object.Get<NObject::PhysicalProperties>();
    body.Dynamic = body.Motion && body.Motion->GetFlag();
    if (body.Transform)
    {
        body.Lever = contactPoint - body.Transform->GetPosition();
    }
    if (!body.Dynamic)
    {
        return body;
    }
    body.Velocity = body.Motion->GetVelocity();
    body.AngularVelocity = body.Motion->GetVector2();
    // A moving body without physical properties (a behaviour gave it motion) is moved by
    // its velocity only; impulses cannot push it. One of inverse mass 0 (a platform) is as
    // immovable as a wall in the depth correction too.
    if (body.Properties && body.Transform && body.Properties->GetInverseMass() > 0.0f)
    {
        body.InverseMass = body.Properties->GetInverseMass();
        body.TakesImpulses = true;
        body.Mass = body.Properties->GetMass();
    }
    return body;
}

// The world inverse inertia of a body that takes impulses (two matrix products, so left
// until a contact is known to be approaching).
void CompleteInertia(SBody& body)
{
    if (body.TakesImpulses)
    {
        body.InverseInertia =
            CPhysicsEngine::GetWorldInverseInertia(*body.Transform, *body.Properties);
    }
}

// The inverse effective mass of the pair along a unit direction.
float InverseEffectiveMass(const SBody& a, const SBody& b, const Vector3& direction)
{
    const Vector3 angularA = NMath::Cross(
        NMath::TransformNormal(NMath::Cross(a.Lever, direction), a.InverseInertia), a.Lever);
    const Vector3 angularB = NMath::Cross(
        NMath::TransformNormal(NMath::Cross(b.Lever, direction), b.InverseInertia), b.Lever);
    return a.InverseMass + b.InverseMass + NMath::Dot(direction, angularA) +
           NMath::Dot(direction, angularB);
}

bool IsGhost(const CGameObject* object)
{
    const auto* collision = object ? object->Get<NObject::CollisionComponent>() : nullptr;
    return collision && collision->IsGhost();
}

bool IsSwept(const CGameObject* object)
{
    const auto* collision = object ? object->Get<NObject::CollisionComponent>() : nullptr;
    return collision && collision->GetWorldShapes().GetKind() == Physics_::ShapeSet::KIND_SINGLE;
}

// The smaller restitution of the two, or 0 unless both have physical properties.
float PairRestitution(const CGameObject* a, const CGameObject* b)
{
    const auto* pa = a ? a->Get<NObject::PhysicalProperties>() : nullptr;
    const auto* pb = b ? b->Get<NObject::PhysicalProperties>() : nullptr;
    return pa && pb ? std::min(pa->GetRestitution(), pb->GetRestitution()) : 0.0f;
}
} // namespace

void CCollisionWorld::ResolveCollisions()
{
    Resolve(ResolvePass::Collision, 0.0f);
}

void CCollisionWorld::ResolveContacts(float restitution)
{
    Resolve(ResolvePass::Contact, restitution);
}

void CCollisionWorld::ResolveSwept()
{
    Resolve(ResolvePass::Swept, 0.0f);
}

void CCollisionWorld::Resolve(ResolvePass pass, float restitution)
{
    // By the smaller of the two ids, contacts of the same smaller id in the order they were
    // found.
    // A stable sort of (smaller id, place) records.
    SortKeys_.clear();
    for (std::size_t i = FirstUnresolved_; i < Contacts_.size(); ++i)
    {
        const CollisionData& contact = Contacts_[i];
        SortKeys_.push_back(
            {std::min(contact.objectIdA, contact.objectIdB), static_cast<uint32_t>(i)});
    }
    Physics_::StableSortByKey(SortKeys_, SpareKeys_);
    Pending_.clear();
    for (const Physics_::KeyedPlace& key : SortKeys_)
    {
        Pending_.push_back(&Contacts_[key.Place]);
    }
    for (CollisionData* contact : Pending_)
    {
        // A record can arrive marked (a copy of a resolved one); it gets no second impulse.
        if (contact->resolved)
        {
            continue;
        }
        CGameObject* a = FindObject(contact->objectIdA);
        CGameObject* b = FindObject(contact->objectIdB);
        // A ghost passes through: it is not stopped at its hit point either.
        if (pass == ResolvePass::Swept && !IsGhost(a) && !IsGhost(b))
        {
            CGameObject* swept = IsSwept(a) ? a : b;
            if (auto* transform = swept ? swept->Get<NObject::TransformComponent>() : nullptr)
            {
                transform->SetPosition(contact->pointA);
            }
        }
        if (a && b)
        {
            // The pair's restitution is looked up only for a contact that gets an impulse.
            Impulse(a, b, *contact, CPhysicsEngine::kStep,
                    pass == ResolvePass::Contact ? &restitution : nullptr);
        }
        contact->resolved = 1;
    }
    FirstUnresolved_ = Contacts_.size();
}

void CCollisionWorld::ApplyImpulse(CGameObject* objectA, CGameObject* objectB,
                                   const CollisionData& contact, float step, float restitution)
{
    Impulse(objectA, objectB, contact, step, &restitution);
}

void CCollisionWorld::Impulse(CGameObject* objectA, CGameObject* objectB,
                              const CollisionData& contact, float step, const float* given)
{
    if (!objectA || !objectB)
    {
        return;
    }
    // Most contacts of a step are not approaching: what only an impulse needs (ghosts, the
    // restitution, the inertia) is read after that test, so their objects' other
    // components stay untouched.
    SBody a = Describe(*objectA, contact.pointA);
    SBody b = Describe(*objectB, contact.pointB);
    const Vector3& n = contact.normal;

    const Vector3 relative = (a.Velocity + NMath::Cross(a.AngularVelocity, a.Lever)) -
                             (b.Velocity + NMath::Cross(b.AngularVelocity, b.Lever));
    const float vn = NMath::Dot(n, relative);
    if (!(vn < -1e-6f))
    {
        return; // not approaching
    }
    if (IsGhost(objectA) || IsGhost(objectB))
    {
        return;
    }
    const float restitution = given ? *given : PairRestitution(objectA, objectB);
    CompleteInertia(a);
    CompleteInertia(b);
    const float denominator = InverseEffectiveMass(a, b, n);
    if (!(denominator > kMinDenominator))
    {
        return;
    }
    float j = -(1.0f + restitution) * vn / denominator;

    // Depth correction.
    const float d = contact.depth;
    const float lighter = std::min(a.Mass, b.Mass);
    j -= std::min(-d * step, lighter * (-0.1f * d / step - vn));
    if (!std::isfinite(j))
    {
        return;
    }

    // Friction, with the larger coefficients of the two.
    const Vector3 tangential = relative - n * vn;
    Vector3 friction = tangential * j;
    const float staticFriction = std::max(a.Properties ? a.Properties->GetStaticFriction() : 0.0f,
                                          b.Properties ? b.Properties->GetStaticFriction() : 0.0f);
    const float kineticFriction =
        std::max(a.Properties ? a.Properties->GetKineticFriction() : 0.0f,
                 b.Properties ? b.Properties->GetKineticFriction() : 0.0f);
    if ((j * staticFriction) * (j * staticFriction) < NMath::LengthSq(friction))
    {
        friction = NMath::Normalize(tangential) * (j * kineticFriction);
    }
    // Friction at most stops the slide: beyond |v_t| / k_t it would reverse or speed it up.
    const float slide = NMath::Length(tangential);
    if (slide > 0.0f)
    {
        const float tangentialMass = InverseEffectiveMass(a, b, tangential / slide);
        const float magnitude = NMath::Length(friction);
        if (tangentialMass > kMinDenominator && magnitude * tangentialMass > slide)
        {
            friction = friction * (slide / (tangentialMass * magnitude));
        }
    }

    const Vector3 impulse = n * j - friction;
    if (a.Dynamic && a.InverseMass > 0.0f)
    {
        a.Motion->SetVelocity(a.Velocity + impulse * a.InverseMass);
        a.Motion->SetVector2(
            a.AngularVelocity +
            NMath::TransformNormal(NMath::Cross(a.Lever, impulse), a.InverseInertia));
    }
    if (b.Dynamic && b.InverseMass > 0.0f)
    {
        b.Motion->SetVelocity(b.Velocity - impulse * b.InverseMass);
        b.Motion->SetVector2(
            b.AngularVelocity -
            NMath::TransformNormal(NMath::Cross(b.Lever, impulse), b.InverseInertia));
    }
}
