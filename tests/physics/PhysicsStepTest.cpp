// The physics step: fixed steps from the accumulator, free fall, bounces, resting bodies,
// ghosts, swept bullets and the colliders' filing in the broad phases.

#include "support/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NObject;
using KovTest::SBodySpec;
using NMath::Vector3;

namespace
{
class PhysicsStepTest : public KovTest::PhysicsTest
{
protected:
    // A body with motion and physical properties but nothing to collide with.
    CGameObject* FreeBody(const Vector3& position)
    {
        const TransformComponent transform;
        const MotionComponent motion(1.0f, 0.0f);
        const PhysicalProperties properties({1, 1, 1}, 2.0f, 0, 0, 0);
        CGameObject* body = Spawn({&transform, &motion, &properties});
        body->Get<TransformComponent>()->SetPosition(position);
        return body;
    }

    SBodySpec Player(const Vector3& position)
    {
        SBodySpec spec;
        spec.Position = position;
        spec.Category = PLAYER;
        spec.CollidesWith = {ENVIRONMENT, PLAYER};
        return spec;
    }
};
} // namespace

TEST_F(PhysicsStepTest, FramesAreScaledClampedAndCutIntoFixedSteps)
{
    struct Case
    {
        const char* what;
        float scale, delta;
        int steps;
    };
    const Case cases[] = {
        {"one step", 1, 1.0f / 60.0f, 1},
        {"half a second is clamped to a quarter", 1, 0.5f, 15},
        {"paused", 1, 0.0f, 0},
        {"time scale 0", 0, 0.1f, 0},
        {"slow motion", 0.5f, 4.0f / 60.0f, 2},
        {"a negative delta runs nothing", 1, -1.0f, 0},
        {"a delta that is no number runs nothing", 1, NAN, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPhysicsEngine engine;
        engine.Init();
        engine.SetTimeScale(c.scale);
        engine.Update(c.delta);
        EXPECT_FLOAT_EQ(engine.GetSteppedTime(), c.steps * CPhysicsEngine::kStep);
        EXPECT_LT(engine.GetAccumulator(), CPhysicsEngine::kStep);
        EXPECT_GE(engine.GetAccumulator(), 0.0f);
    }
}

TEST_F(PhysicsStepTest, TheAccumulatorCarriesTheRemainder)
{
    Physics.Update(0.5f * CPhysicsEngine::kStep);
    EXPECT_EQ(Physics.GetSteppedTime(), 0.0f);
    Physics.Update(0.6f * CPhysicsEngine::kStep);
    EXPECT_FLOAT_EQ(Physics.GetSteppedTime(), CPhysicsEngine::kStep);
    EXPECT_NEAR(Physics.GetAccumulator(), 0.1f * CPhysicsEngine::kStep, 1e-7f);
}

TEST_F(PhysicsStepTest, FreeFallFollowsTheDiscreteSteps)
{
    CGameObject* body = FreeBody({0, 100, 0});
    RunFrames(60);
    const float h = CPhysicsEngine::kStep;
    // Without drag both force samples are the gravity: each step adds exactly -g h.
    EXPECT_NEAR(VelocityOf(body).y, -9.81f * 60 * h, 1e-4f);
    // The position step uses the new velocity: y = y0 - g h^2 (1 + 2 + ... + 60).
    EXPECT_NEAR(PositionOf(body).y, 100.0f - 9.81f * h * h * 1830.0f, 1e-3f);
    EXPECT_EQ(PositionOf(body).x, 0.0f);
}

TEST_F(PhysicsStepTest, GravityAndDragAreTheEnginesAndTheBodys)
{
    CGameObject* body = FreeBody({0, 0, 0});
    body->Get<MotionComponent>()->SetScalar(0.0f);
    RunFrames(30);
    EXPECT_EQ(VelocityOf(body).y, 0.0f);
    body->Get<MotionComponent>()->SetScalar(1.0f);
    Physics.SetGravity(0.0f);
    RunFrames(30);
    EXPECT_EQ(VelocityOf(body).y, 0.0f);
}

TEST_F(PhysicsStepTest, DrawnPosesAreInterpolatedBetweenTheLastTwoSteps)
{
    CGameObject* body = FreeBody({0, 0, 0});
    body->Get<MotionComponent>()->SetScalar(0.0f);
    body->Get<MotionComponent>()->SetVelocity({60, 0, 0}); // 1 unit per step
    Physics.Update(1.5f * CPhysicsEngine::kStep);
    // One step made x = 1; half a step is owed: drawn halfway between 0 and 1.
    EXPECT_NEAR(DrawnPositionOf(body).x, 0.5f, 1e-4f);
    Physics.Update(0.25f * CPhysicsEngine::kStep);
    EXPECT_NEAR(DrawnPositionOf(body).x, 0.75f, 1e-4f);
    Physics.Update(0.25f * CPhysicsEngine::kStep);
    // The second step ran (1 to 2) and nothing is owed: drawn at the start of its span.
    EXPECT_NEAR(DrawnPositionOf(body).x, 1.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(body).x, 2.0f, 1e-3f);
    // With the time scale at 0 nothing runs and the last simulated pose is drawn.
    Physics.Update(0.5f * CPhysicsEngine::kStep);
    EXPECT_NEAR(DrawnPositionOf(body).x, 1.5f, 1e-3f);
    Physics.SetTimeScale(0.0f);
    Physics.Update(0.5f * CPhysicsEngine::kStep);
    EXPECT_NEAR(DrawnPositionOf(body).x, 2.0f, 1e-3f);
}

TEST_F(PhysicsStepTest, MotionWithoutPhysicalPropertiesMovesKinematically)
{
    // A behaviour may give anything a motion component; the step must not need the rest.
    const TransformComponent transform;
    const MotionComponent motion(1.0f, 0.5f);
    CGameObject* mover = Spawn({&transform, &motion});
    mover->Get<MotionComponent>()->SetVelocity({1, 0, 0});
    mover->Get<MotionComponent>()->SetVector2({0, 1, 0});
    CGameObject* noTransform = Spawn({&motion});
    noTransform->Get<MotionComponent>()->SetVelocity({1, 0, 0});
    RunFrames(60);
    EXPECT_NEAR(PositionOf(mover).x, 1.0f, 1e-4f);
    EXPECT_EQ(VelocityOf(mover).y, 0.0f);
    // It turned about y at 1 radian per second.
    const Vector3 forward = TransformHelpers::GetAxisZ(*mover->Get<TransformComponent>());
    EXPECT_NEAR(forward.x, std::sin(1.0f), 1e-2f);

    SBodySpec body = Player({0, 0.4f, 0});
    body.Properties = false;
    body.Velocity = {0, -5, 0};
    CGameObject* box = Box(body);
    Floor();
    RunFrames(10);
    EXPECT_TRUE(std::isfinite(PositionOf(box).y));
    EXPECT_EQ(VelocityOf(box).y, -5.0f); // impulses cannot push it
}

TEST_F(PhysicsStepTest, ABallBouncesWithTheSmallerRestitution)
{
    Floor(0.5f);
    SBodySpec spec = Player({0, 5, 0});
    spec.Restitution = 1.0f;
    CGameObject* ball = Box(spec);
    float impact = 0.0f;
    float rebound = 0.0f;
    for (int frame = 0; frame < 120 && rebound <= 0.0f; ++frame)
    {
        const float before = VelocityOf(ball).y;
        Physics.Update(CPhysicsEngine::kStep);
        if (VelocityOf(ball).y > 0.0f)
        {
            impact = before;
            rebound = VelocityOf(ball).y;
        }
    }
    ASSERT_LT(impact, 0.0f);
    // 0.5 of the impact speed, less the gravity of the step after the impulse; the contact
    // pass of the step adds nothing.
    EXPECT_NEAR(rebound, -0.5f * impact - 9.81f * CPhysicsEngine::kStep, 0.05f);
    EXPECT_GE(PositionOf(ball).y, 0.45f);
}

TEST_F(PhysicsStepTest, ABodyRestsOnTheFloor)
{
    Floor();
    CGameObject* box = Box(Player({0, 0.5f, 0}));
    RunFrames(300);
    EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(VelocityOf(box).y, 0.0f, 0.2f);
    // Its contact with the floor is there for the game logic, once.
    CGameObject* floor = Factory.GetObjectByID(1);
    EXPECT_EQ(ContactsBetween(box, floor), 1);
    CCollisionWorld::ContactQueue ground;
    World->GetEnvironmentContactsOf(static_cast<uint32_t>(box->GetId()), ground);
    EXPECT_EQ(ground.size(), 1u);
}

TEST_F(PhysicsStepTest, AGhostFallsThroughButKeepsItsContacts)
{
    CGameObject* floor = Floor();
    SBodySpec spec = Player({0, 0.5f, 0});
    spec.Ghost = true;
    CGameObject* ghost = Box(spec);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(ContactsBetween(ghost, floor), 1);
    EXPECT_LT(VelocityOf(ghost).y, 0.0f);
    RunFrames(60);
    EXPECT_LT(PositionOf(ghost).y, -1.0f);
}

TEST_F(PhysicsStepTest, ASweptBulletStopsAtTheWallAndBounces)
{
    SBodySpec wall;
    wall.Position = {10, 0, 0};
    wall.Half = {0.5f, 5, 5};
    wall.Motion = false;
    wall.Mass = 0;
    wall.Restitution = 0.5f;
    wall.CollidesWith = {PROJECTILE};
    CGameObject* wallObject = Box(wall);
    CGameObject* bullet = Bullet({0, 0, 0}, {600, 0, 0}, 1.0f);
    Physics.Update(CPhysicsEngine::kStep);
    // 10 units a step: the hit point on the face at x = 9.5, velocity reflected at 0.5.
    EXPECT_NEAR(PositionOf(bullet).x, 9.5f, 1e-3f);
    EXPECT_NEAR(VelocityOf(bullet).x, -300.0f, 1.0f);
    ASSERT_EQ(ContactsBetween(bullet, wallObject), 1);
    const Physics_::CollisionData& contact = World->GetContacts().front();
    EXPECT_EQ(contact.collisionTypeA, PROJECTILE);
    EXPECT_EQ(contact.boundingIdA, BULLET);
}

TEST_F(PhysicsStepTest, AGhostBulletIsNotStoppedAtItsHitPoint)
{
    SBodySpec wall;
    wall.Position = {10, 0, 0};
    wall.Half = {0.5f, 5, 5};
    wall.Motion = false;
    wall.CollidesWith = {PROJECTILE};
    CGameObject* wallObject = Box(wall);
    CGameObject* bullet = Bullet({0, 0, 0}, {600, 0, 0}, 1.0f, true);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(ContactsBetween(bullet, wallObject), 1);
    EXPECT_NEAR(PositionOf(bullet).x, 10.0f, 1e-3f);
    EXPECT_EQ(VelocityOf(bullet).x, 600.0f);
}

TEST_F(PhysicsStepTest, AWallAndAMovingCrateAtTheSameDistanceReportTheWall)
{
    SBodySpec wall;
    wall.Position = {10, 0, 0};
    wall.Half = {0.5f, 5, 5};
    wall.Motion = false;
    wall.CollidesWith = {PROJECTILE};
    CGameObject* wallObject = Box(wall);
    SBodySpec crate = wall;
    crate.Motion = true;
    crate.GravityScale = 0.0f;
    crate.Mass = 0.0f; // moving, but nothing pushes it
    Box(crate);
    CGameObject* bullet = Bullet({0, 0, 0}, {600, 0, 0}, 0.0f);
    Physics.Update(CPhysicsEngine::kStep);
    ASSERT_EQ(World->GetContacts().size(), 1u);
    EXPECT_EQ(ContactsBetween(bullet, wallObject), 1);
}

TEST_F(PhysicsStepTest, AnObjectMadeThisFrameCollidesThisFrame)
{
    CGameObject* floor = Floor();
    CGameObject* box = Box(Player({0, 0.45f, 0}));
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(ContactsBetween(box, floor), 1);
}

TEST_F(PhysicsStepTest, OnlyTheFirstObjectsCategoriesAreConsulted)
{
    // The pair is made with the object already registered first; only its categories count.
    SBodySpec first = Player({0, 10, 0});
    first.GravityScale = 0;
    first.CollidesWith = {};
    CGameObject* a = Box(first);
    Physics.Update(CPhysicsEngine::kStep);
    SBodySpec second = Player({0.5f, 10, 0});
    second.GravityScale = 0;
    CGameObject* b = Box(second);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(ContactsBetween(a, b), 0);
}

TEST_F(PhysicsStepTest, TwoPlayersPushEachOtherApart)
{
    SBodySpec left = Player({0, 10, 0});
    left.GravityScale = 0;
    left.Velocity = {2, 0, 0};
    SBodySpec right = Player({1.05f, 10, 0});
    right.GravityScale = 0;
    right.Velocity = {-2, 0, 0};
    CGameObject* a = Box(left);
    CGameObject* b = Box(right);
    RunFrames(3);
    EXPECT_LE(VelocityOf(a).x, 0.0f);
    EXPECT_GE(VelocityOf(b).x, 0.0f);
    // Equal masses and no restitution: the momentum stays zero.
    EXPECT_NEAR(VelocityOf(a).x + VelocityOf(b).x, 0.0f, 1e-4f);
}

TEST_F(PhysicsStepTest, AStaticColliderThatMovesIsFiledAgainWhereItIsNow)
{
    SBodySpec slab;
    slab.Position = {0, -0.5f, 0};
    slab.Half = {2, 0.5f, 2};
    slab.Motion = false;
    slab.CollidesWith = {PLAYER};
    CGameObject* floor = Box(slab);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_FALSE(World->GetKdTree().IsEmpty());

    // The editor picks it (ForceUpdate), moves it far away and lets it go.
    Physics.SetForceUpdate(floor, true);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(World->GetBroadPhase().GetObjectCount(), 1u);
    floor->Get<TransformComponent>()->SetPosition({100, -0.5f, 0});
    Physics.Update(CPhysicsEngine::kStep);
    Physics.SetForceUpdate(floor, false);
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(World->GetBroadPhase().GetObjectCount(), 0u);

    // A body at the old place falls through; one at the new place lands.
    CGameObject* old = Box(Player({0, 0.45f, 0}));
    CGameObject* landed = Box(Player({100, 0.45f, 0}));
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(ContactsBetween(old, floor), 0);
    EXPECT_EQ(ContactsBetween(landed, floor), 1);
}

TEST_F(PhysicsStepTest, DeadObjectsLeaveTheBroadPhases)
{
    CGameObject* floor = Floor();
    CGameObject* box = Box(Player({0, 5, 0}));
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(World->GetBroadPhase().GetObjectCount(), 1u);
    Factory.DestroyObject(box);
    Factory.DestroyObject(floor);
    Physics.Update(CPhysicsEngine::kStep); // dead objects are skipped at once
    EXPECT_EQ(World->GetBroadPhase().GetObjectCount(), 0u);
    EXPECT_TRUE(World->GetKdTree().IsEmpty());
    Factory.PurgeDeadObjects();
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_TRUE(World->GetContacts().empty());
}
