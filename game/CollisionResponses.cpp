// The collision responses: each reads one contact of the physics step, finds out which side
// is which, looks both objects up and posts the message its handler acts on (PaintHits.cpp).
// None does gameplay itself. An object that has disappeared since the physics step gives no
// message.
//
// The contact's normal points from its second shape towards its first.

#include "game/GameLogic.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionCategories.h"
#include "physics/MotionComponent.h"

using NMath::Vector3;
using NObject::CGameObject;

namespace
{
CGameObject* FindObject(std::uint32_t id)
{
    return g_pObjectFactory ? g_pObjectFactory->GetObjectByID(static_cast<std::int32_t>(id))
                            : nullptr;
}

// One side of a contact.
struct SSide
{
    std::uint32_t Id;
    std::int32_t BoundingId;
};

SSide SideA(const Physics_::CollisionData& contact)
{
    return {contact.objectIdA, contact.boundingIdA};
}

SSide SideB(const Physics_::CollisionData& contact)
{
    return {contact.objectIdB, contact.boundingIdB};
}
} // namespace

Vector3 CGameLogic::Reflect(const Vector3& normal, const Vector3& v, float k)
{
    return v - normal * (NMath::Dot(v, normal) * (k + 1.0f));
}

void CGameLogic::OnCollisionReflectProjectile(const Physics_::CollisionData& contact)
{
    OnCollisionReflect(contact, NObject::PROJECTILE);
}

void CGameLogic::OnCollisionReflectParticle(const Physics_::CollisionData& contact)
{
    OnCollisionReflect(contact, NObject::PARTICLE);
}

void CGameLogic::OnCollisionReflect(const Physics_::CollisionData& contact, std::int32_t movingType)
{
    const bool movingFirst = contact.collisionTypeA == movingType;
    const SSide moving = movingFirst ? SideA(contact) : SideB(contact);
    const SSide struck = movingFirst ? SideB(contact) : SideA(contact);
    CGameObject* mover = FindObject(moving.Id);
    if (!mover)
    {
        return;
    }
    // Back along the normal onto the contact point.
    const Physics_::Ray ray(contact.pointA + contact.normal, -contact.normal, moving.BoundingId);
    PostPaintHit(*mover, moving.BoundingId, FindObject(struck.Id), struck.BoundingId, contact, ray);
}

void CGameLogic::OnCollisionReflectOriented(const Physics_::CollisionData& contact)
{
    const bool particleFirst = contact.collisionTypeA == NObject::PARTICLE;
    const SSide particle = particleFirst ? SideA(contact) : SideB(contact);
    const SSide struck = particleFirst ? SideB(contact) : SideA(contact);
    CGameObject* mover = FindObject(particle.Id);
    if (!mover)
    {
        return;
    }
    // The ray points from the particle into the environment, whichever side it is on.
    const Vector3 d = particleFirst ? -contact.normal : contact.normal;
    const Physics_::Ray ray(contact.pointA - d, d, particle.BoundingId);
    PostPaintHit(*mover, particle.BoundingId, FindObject(struck.Id), struck.BoundingId, contact,
                 ray);
}

void CGameLogic::PostPaintHit(CGameObject& moving, std::int32_t movingBoundingId,
                              CGameObject* struck, std::int32_t struckBoundingId,
                              const Physics_::CollisionData& contact, const Physics_::Ray& ray)
{
    const NObject::MotionComponent* motion = moving.Get<NObject::MotionComponent>();
    auto message = MakeGameMessage<SPaintHitMessage>();
    message->Projectile = &moving;
    message->ProjectileBoundingId = movingBoundingId;
    message->PaintRay = ray;
    message->Struck = struck;
    message->StruckBoundingId = struckBoundingId;
    message->ReflectedVelocity =
        Reflect(contact.normal, motion ? motion->GetVelocity() : Vector3(), 1.0f);
    message->Normal = contact.normal;
    message->Point = contact.pointA;
    PostGameMessage(std::move(message));
}

void CGameLogic::OnCollisionRayMessage(const Physics_::CollisionData& contact)
{
    const bool environmentFirst = contact.collisionTypeA == NObject::ENVIRONMENT;
    CGameObject* environment = FindObject(environmentFirst ? contact.objectIdA : contact.objectIdB);
    CGameObject* mover = FindObject(environmentFirst ? contact.objectIdB : contact.objectIdA);
    const NObject::TransformComponent* transform =
        mover ? mover->Get<NObject::TransformComponent>() : nullptr;
    if (!environment || !transform)
    {
        return;
    }
    // From the mover towards the environment.
    const Vector3 n = environmentFirst ? contact.normal : -contact.normal;
    auto message = MakeGameMessage<SSurfaceContactMessage>();
    message->Mover = mover;
    message->Environment = environment;
    message->ContactRay = Physics_::Ray(transform->GetPosition(), n, kNoBoundingId);
    PostGameMessage(std::move(message));
}

void CGameLogic::OnCollisionObjectMessage(const Physics_::CollisionData& contact)
{
    const bool playerFirst = contact.collisionTypeA == NObject::PLAYER;
    auto message = MakeGameMessage<SEnemyContactMessage>();
    message->Enemy = FindObject(playerFirst ? contact.objectIdB : contact.objectIdA);
    PostGameMessage(std::move(message));
}

void CGameLogic::OnCollisionObjectIntMessage(const Physics_::CollisionData& contact)
{
    const bool triggerFirst = contact.collisionTypeA == NObject::TRIGGER;
    const SSide trigger = triggerFirst ? SideA(contact) : SideB(contact);
    CGameObject* object = FindObject(trigger.Id);
    if (!object)
    {
        return;
    }
    auto message = MakeGameMessage<STriggerMessage>();
    message->Trigger = object;
    message->BoundingId = trigger.BoundingId;
    PostGameMessage(std::move(message));
}

// The player is kept out by the physics step alone: the contact has no other consequence.
void CGameLogic::OnCollisionInvisibleWall(const Physics_::CollisionData& /*contact*/) {}
