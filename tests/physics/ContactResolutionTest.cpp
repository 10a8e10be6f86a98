// The impulse of one contact: restitution, the depth correction, friction, and the bodies
// that cannot take an impulse.

#include "support/MathExpect.h"
#include "support/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NObject;
using KovTest::ExpectNear;
using KovTest::SBodySpec;
using NMath::Vector3;
using Physics_::CollisionData;

namespace
{
class ContactResolutionTest : public KovTest::PhysicsTest
{
protected:
    // A body of mass 1 without inertia (dimensions 0) at the origin.
    CGameObject* PointBody(const Vector3& velocity, float staticFriction, float kineticFriction,
                           float restitution = 0.0f)
    {
        const TransformComponent transform;
        const MotionComponent motion(1.0f, 0.0f);
        const PhysicalProperties properties({0, 0, 0}, 1.0f, staticFriction, kineticFriction,
                                            restitution);
        CGameObject* body = Spawn({&transform, &motion, &properties});
        body->Get<MotionComponent>()->SetVelocity(velocity);
        return body;
    }

    CGameObject* Immovable(float staticFriction = 0, float kineticFriction = 0)
    {
        const TransformComponent transform;
        const PhysicalProperties properties({1, 1, 1}, 0.0f, staticFriction, kineticFriction, 0);
        return Spawn({&transform, &properties});
    }

    // A contact on the body's position, the normal pointing from b up to a.
    static CollisionData Contact(const CGameObject* a, const CGameObject* b, float depth = 0.0f)
    {
        CollisionData contact;
        contact.objectIdA = static_cast<uint32_t>(a->GetId());
        contact.objectIdB = static_cast<uint32_t>(b->GetId());
        contact.normal = {0, 1, 0};
        contact.depth = depth;
        return contact;
    }

    void Apply(CGameObject* a, CGameObject* b, float restitution, float depth = 0.0f)
    {
        World->ApplyImpulse(a, b, Contact(a, b, depth), CPhysicsEngine::kStep, restitution);
    }
};
} // namespace

TEST_F(ContactResolutionTest, RestitutionScalesTheRebound)
{
    for (float e : {0.0f, 0.5f, 1.0f})
    {
        CGameObject* ball = PointBody({0, -4, 0}, 0, 0);
        Apply(ball, Immovable(), e);
        ExpectNear(VelocityOf(ball), {0, 4 * e, 0});
    }
}

TEST_F(ContactResolutionTest, FrictionStopsTheSlideButNeverReversesIt)
{
    // j = 2 and F = j v_t = (0.8, 0, 0) within the static cone: applied in full it would send
    // the body back at -0.4; it stops it.
    CGameObject* body = PointBody({0.4f, -2, 0}, 0.5f, 0.3f);
    Apply(body, Immovable(), 0.0f);
    ExpectNear(VelocityOf(body), {0, 0, 0});
}

TEST_F(ContactResolutionTest, AFastSlideTakesTheKineticFriction)
{
    // F = (20, 0, 0) is outside the static cone: j mu_k = 0.6 along the slide.
    CGameObject* body = PointBody({10, -2, 0}, 0.5f, 0.3f);
    Apply(body, Immovable(), 0.0f);
    ExpectNear(VelocityOf(body), {9.4f, 0, 0});
}

TEST_F(ContactResolutionTest, TheLargerFrictionOfTheTwoApplies)
{
    CGameObject* body = PointBody({10, -2, 0}, 0.0f, 0.0f);
    Apply(body, Immovable(0.5f, 0.3f), 0.0f);
    ExpectNear(VelocityOf(body), {9.4f, 0, 0});
}

TEST_F(ContactResolutionTest, SeparatingBodiesGetNoImpulse)
{
    CGameObject* body = PointBody({1, 2, 0}, 0.5f, 0.5f);
    Apply(body, Immovable(), 1.0f, 0.3f);
    ExpectNear(VelocityOf(body), {1, 2, 0});
}

TEST_F(ContactResolutionTest, TheDepthPushesOut)
{
    // No approach to speak of, but deep: the correction lifts the body.
    CGameObject* body = PointBody({0, -1e-3f, 0}, 0, 0);
    Apply(body, Immovable(), 0.0f, 0.5f);
    EXPECT_GT(VelocityOf(body).y, 0.0f);
}

TEST_F(ContactResolutionTest, BodiesThatCannotMoveGetNoInfiniteImpulse)
{
    // A mover of mass 0 (a platform) with its motion active, against a wall and against
    // another platform: the denominator is 0, nothing may become infinite or NaN.
    const TransformComponent transform;
    const MotionComponent motion(0.0f, 0.0f);
    const PhysicalProperties massless({0, 0, 0}, 0.0f, 0.5f, 0.5f, 0.5f);
    CGameObject* platform = Spawn({&transform, &motion, &massless});
    platform->Get<MotionComponent>()->SetVelocity({0, -3, 0});
    CGameObject* other = Spawn({&transform, &motion, &massless});
    Apply(platform, Immovable(), 0.5f, 0.2f);
    Apply(platform, other, 0.5f, 0.2f);
    ExpectNear(VelocityOf(platform), {0, -3, 0});
    ExpectNear(VelocityOf(other), {0, 0, 0});
}

TEST_F(ContactResolutionTest, APlatformPushesABodyWithTheBodysMassInTheCorrection)
{
    const TransformComponent transform;
    const MotionComponent motion(0.0f, 0.0f);
    const PhysicalProperties massless({0, 0, 0}, 0.0f, 0, 0, 0);
    CGameObject* platform = Spawn({&transform, &motion, &massless});
    platform->Get<MotionComponent>()->SetVelocity({0, 2, 0});
    CGameObject* rider = PointBody({0, 0, 0}, 0, 0);
    // rider above the platform: normal from platform (b) to rider (a)
    Apply(rider, platform, 0.0f, 0.1f);
    const Vector3 v = VelocityOf(rider);
    EXPECT_TRUE(std::isfinite(v.y));
    EXPECT_GE(v.y, 2.0f);
    ExpectNear(VelocityOf(platform), {0, 2, 0});
}

TEST_F(ContactResolutionTest, TwoImmovableObjectsChangeNothing)
{
    // Inactive motion makes an object immovable whatever its mass: the two run into each
    // other, deep, yet neither velocity nor position may change.
    auto immovable = [&](const Vector3& position, const Vector3& velocity)
    {
        const TransformComponent transform;
        MotionComponent motion(1.0f, 0.0f);
        motion.SetFlag(false);
        const PhysicalProperties properties({1, 1, 1}, 1.0f, 0.5f, 0.5f, 1.0f);
        CGameObject* object = Spawn({&transform, &motion, &properties});
        object->Get<TransformComponent>()->SetPosition(position);
        object->Get<MotionComponent>()->SetVelocity(velocity);
        return object;
    };
    CGameObject* a = immovable({0, 1, 0}, {0, -3, 0});
    CGameObject* b = immovable({0, -1, 0}, {0, 3, 0});
    Apply(a, b, 1.0f, 1.0f);
    EXPECT_EQ(VelocityOf(a), Vector3(0, -3, 0));
    EXPECT_EQ(VelocityOf(b), Vector3(0, 3, 0));
    EXPECT_EQ(a->Get<TransformComponent>()->GetPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(b->Get<TransformComponent>()->GetPosition(), Vector3(0, -1, 0));
}

TEST_F(ContactResolutionTest, AGhostTakesNoImpulse)
{
    SBodySpec spec;
    spec.Ghost = true;
    spec.Velocity = {0, -4, 0};
    CGameObject* ghost = Box(spec);
    Apply(ghost, Immovable(), 1.0f);
    ExpectNear(VelocityOf(ghost), {0, -4, 0});
}

TEST_F(ContactResolutionTest, AContactResolvedInOnePassIsNotResolvedAgain)
{
    CGameObject* ball = PointBody({0, -4, 0}, 0, 0, 1.0f);
    CGameObject* floor = Immovable();
    floor->SetComponent(PhysicalProperties({1, 1, 1}, 0.0f, 0, 0, 1.0f).Clone());
    World->ClearContacts();
    World->AddContact(Contact(ball, floor));
    World->ResolveCollisions();
    ExpectNear(VelocityOf(ball), {0, 4, 0});
    ball->Get<MotionComponent>()->SetVelocity({0, -4, 0});
    World->ResolveContacts(0.0f); // nothing new to resolve
    ExpectNear(VelocityOf(ball), {0, -4, 0});
    ASSERT_EQ(World->GetContacts().size(), 1u);
    EXPECT_EQ(World->GetContacts().front().resolved, 1);
}

TEST_F(ContactResolutionTest, APassTakesContactsBySmallerIdThenInTheOrderFound)
{
    // A ball falling at 4 between a floor (normal up) and a ceiling (normal down), both
    // with restitution 1: the floor sends it up, and only then does the ceiling send it
    // back down. Whichever contact comes first decides where the ball ends up going.
    struct SCase
    {
        bool BallFirst; // the ball has the smallest id
        float ExpectedY;
    };
    for (const SCase& c : {SCase{true, -4.0f}, SCase{false, 4.0f}})
    {
        SCOPED_TRACE(c.BallFirst ? "ball first" : "ceiling first");
        World->ClearContacts();
        CGameObject* ball = c.BallFirst ? PointBody({0, -4, 0}, 0, 0, 1.0f) : nullptr;
        CGameObject* ceiling = Immovable();
        ceiling->SetComponent(PhysicalProperties({1, 1, 1}, 0.0f, 0, 0, 1.0f).Clone());
        if (!ball)
        {
            ball = PointBody({0, -4, 0}, 0, 0, 1.0f);
        }
        CGameObject* floor = Immovable();
        floor->SetComponent(PhysicalProperties({1, 1, 1}, 0.0f, 0, 0, 1.0f).Clone());
        CollisionData down = Contact(ball, ceiling);
        down.normal = {0, -1, 0};
        // The floor's contact is found first. With the ball's id the smallest, both contacts
        // go under it and keep that order: up, then down again. With the ceiling's the
        // smallest, its contact goes first while the ball still falls away from it, and only
        // the floor's rebound is left.
        World->AddContact(Contact(ball, floor));
        World->AddContact(down);
        World->ResolveCollisions();
        ExpectNear(VelocityOf(ball), {0, c.ExpectedY, 0});
    }
}

TEST_F(ContactResolutionTest, TheSweptPassPutsTheBulletAtItsHitPoint)
{
    CGameObject* bullet = Bullet({5, 5, 5}, {0, -10, 0}, 1.0f);
    // The swept world set is built by the physics step; build it here.
    World->UpdateObjectShapes(*bullet, 0.0f);
    CGameObject* floor = Immovable();
    floor->SetComponent(PhysicalProperties({1, 1, 1}, 0.0f, 0, 0, 0.5f).Clone());
    CollisionData contact = Contact(bullet, floor);
    contact.pointA = {5, 0, 5};
    World->ClearContacts();
    World->AddContact(contact);
    World->ResolveSwept();
    EXPECT_EQ(bullet->Get<TransformComponent>()->GetPosition(), Vector3(5, 0, 5));
    ExpectNear(VelocityOf(bullet), {0, 5, 0});
}
