/*
 * Builds small physics scenes in code and reads back what the engine made of them. Shapes go into
 * the collision world first, because a collision component refers to them by the id that returns.
 * The components are then cloned into a one-off prototype, the factory creates the object from it,
 * and only that object is given its position and velocity. A test then steps the engine and asks
 * for poses, velocities and contacts.
 */
#pragma once
// A factory and a physics engine published as the game's, and objects assembled in code:
// static boxes, rigid bodies and swept bullets.

#include "object/TransformComponent.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"
#include "physics/LineSegment.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsEngine.h"
#include "support/ObjectTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace KovTest
{
struct SBodySpec
{
    NMath::Vector3 Position;
    NMath::Vector3 Half{0.5f, 0.5f, 0.5f};
    float Margin = 0.0f;
    int32_t Category = NObject::ENVIRONMENT;
    // Category numbers, each used as a bit index by Categories; left empty, no bit is set.
    std::vector<int32_t> CollidesWith;
    // Without motion the object is static.
    bool Motion = true;
    // When false, no PhysicalProperties component is added and the mass, restitution and friction
    // values below go unused.
    bool Properties = true;
    float Mass = 1.0f;
    float GravityScale = 1.0f;
    float Restitution = 0.0f;
    float StaticFriction = 0.0f;
    float KineticFriction = 0.0f;
    bool Ghost = false;
    // Applied only when Motion is true, since it is set on the motion component.
    NMath::Vector3 Velocity;
};

class PhysicsTest : public FactoryTest
{
protected:
    PhysicsTest()
    {
        Physics.Init();
        g_pPhysics = &Physics;
        World = Physics.GetWorld();
    }
    // Runs before the members are destroyed, so the global never points at an engine that is
    // already gone.
    ~PhysicsTest() override { g_pPhysics = nullptr; }

    // A compound bundle of one box (its enclosing box includes the margin).
    int32_t BoxBundle(const NMath::Vector3& half, float margin, int32_t boundingId)
    {
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(
            std::make_unique<Physics_::AxisAlignedBox>(NMath::Vector3(), half, margin, boundingId));
        // The enclosing box carries the margin in its half extents and so has a margin of 0
        // itself: half 0.5 with margin 0.1 gives 0.6 per axis. Only the inner box gets the
        // bounding id.
        return World->AddShapeSet(Physics_::ShapeSet::MakeCompound(
            std::make_unique<Physics_::AxisAlignedBox>(
                NMath::Vector3(), half + NMath::Vector3(margin, margin, margin), 0.0f),
            std::move(members)));
    }

    static NObject::CollisionComponent::CategorySet Categories(const std::vector<int32_t>& list)
    {
        NObject::CollisionComponent::CategorySet set;
        for (int32_t c : list)
        {
            set.set(static_cast<std::size_t>(c));
        }
        return set;
    }

    // A registered object made from a one-off prototype.
    NObject::CGameObject* Spawn(std::initializer_list<const NObject::IComponent*> components)
    {
        // The counter gives every call its own name ("thing1", "thing2"), so CreateObject finds
        // the prototype just added and not an earlier one.
        const std::string name = "thing" + std::to_string(++Prototypes_);
        AddPrototype(name, components);
        return Factory.CreateObject(name);
    }

    NObject::CGameObject* Box(const SBodySpec& spec)
    {
        // These components can live on the stack because MakeObject clones each one into the
        // prototype.
        const NObject::TransformComponent transform;
        const NObject::MotionComponent motion(spec.GravityScale, 0.0f);
        const NObject::CollisionComponent collision(
            spec.Category, Categories(spec.CollidesWith),
            BoxBundle(spec.Half, spec.Margin, NObject::WALL), {}, spec.Ghost);
        // The properties take the full size, hence the doubling: a half extent of 0.5 becomes 1.
        const NObject::PhysicalProperties properties(spec.Half * 2.0f, spec.Mass,
                                                     spec.StaticFriction, spec.KineticFriction,
                                                     spec.Restitution);
        NObject::CGameObject* object = nullptr;
        // An initializer list cannot be extended at run time, so each combination of optional
        // components needs its own call.
        if (spec.Motion && spec.Properties)
        {
            object = Spawn({&transform, &collision, &motion, &properties});
        }
        else if (spec.Motion)
        {
            object = Spawn({&transform, &collision, &motion});
        }
        else if (spec.Properties)
        {
            object = Spawn({&transform, &collision, &properties});
        }
        else
        {
            object = Spawn({&transform, &collision});
        }
        object->Get<NObject::TransformComponent>()->SetPosition(spec.Position);
        if (auto* m = object->Get<NObject::MotionComponent>())
        {
            m->SetVelocity(spec.Velocity);
        }
        return object;
    }

    // A static floor whose top face is at y = 0.
    NObject::CGameObject* Floor(float restitution = 0.0f, float friction = 0.0f)
    {
        SBodySpec floor;
        // Centre -0.5 plus half height 0.5 puts the top face at 0.
        floor.Position = {0, -0.5f, 0};
        floor.Half = {50, 0.5f, 50};
        floor.Motion = false;
        floor.Mass = 0;
        floor.Restitution = restitution;
        floor.StaticFriction = friction;
        floor.KineticFriction = friction;
        // ENVIRONMENT, the default category of SBodySpec, is not listed; a body meant to match
        // this list needs one of these three.
        floor.CollidesWith = {NObject::PLAYER, NObject::PROJECTILE, NObject::ENEMY};
        return Box(floor);
    }

    // A swept bullet (a single segment) moving at the velocity.
    NObject::CGameObject* Bullet(const NMath::Vector3& position, const NMath::Vector3& velocity,
                                 float restitution, bool ghost = false)
    {
        const NObject::TransformComponent transform;
        // The first argument is the gravity scale, as in Box; it is zero here.
        const NObject::MotionComponent motion(0.0f, 0.0f);
        const int32_t bundle = World->AddShapeSet(Physics_::ShapeSet::MakeSingle(
            std::make_unique<Physics_::LineSegment>(NObject::BULLET)));
        const NObject::CollisionComponent collision(
            NObject::PROJECTILE, Categories({NObject::ENVIRONMENT}), bundle, {}, ghost);
        const NObject::PhysicalProperties properties({0.2f, 0.2f, 0.2f}, 0.05f, 0, 0, restitution);
        NObject::CGameObject* bullet = Spawn({&transform, &motion, &collision, &properties});
        bullet->Get<NObject::TransformComponent>()->SetPosition(position);
        bullet->Get<NObject::MotionComponent>()->SetVelocity(velocity);
        return bullet;
    }

    void RunFrames(int frames, float delta = 1.0f / 60.0f)
    {
        // With the default delta, 60 frames feed one second to the engine.
        for (int i = 0; i < frames; ++i)
        {
            Physics.Update(delta);
        }
    }

    // The pose the last step produced (what is drawn lies between the last two steps).
    static NMath::Vector3 PositionOf(const NObject::CGameObject* object)
    {
        // RestoreSaved changes the transform it is called on, so it works on a clone and the
        // object keeps its drawn pose.
        NObject::ComponentPtr copy = object->Get<NObject::TransformComponent>()->Clone();
        auto& transform = static_cast<NObject::TransformComponent&>(*copy);
        transform.RestoreSaved();
        return transform.GetPosition();
    }
    // The pose as drawn.
    static NMath::Vector3 DrawnPositionOf(const NObject::CGameObject* object)
    {
        return object->Get<NObject::TransformComponent>()->GetPosition();
    }
    // The object must have a motion component, which a Floor lacks.
    static NMath::Vector3 VelocityOf(const NObject::CGameObject* object)
    {
        return object->Get<NObject::MotionComponent>()->GetVelocity();
    }

    // Contacts of the last update between the two objects (either order).
    int ContactsBetween(const NObject::CGameObject* a, const NObject::CGameObject* b) const
    {
        int count = 0;
        for (const Physics_::CollisionData& c : World->GetContacts())
        {
            const auto ia = static_cast<uint32_t>(a->GetId());
            const auto ib = static_cast<uint32_t>(b->GetId());
            if ((c.objectIdA == ia && c.objectIdB == ib) ||
                (c.objectIdA == ib && c.objectIdB == ia))
            {
                // Counts contact records, not pairs, so two objects with several contacts add one
                // for each.
                ++count;
            }
        }
        return count;
    }

    // Declared here and not in the base class, so it is destroyed before Factory.
    CPhysicsEngine Physics;
    CCollisionWorld* World = nullptr;

private:
    int Prototypes_ = 0;
};
} // namespace KovTest
