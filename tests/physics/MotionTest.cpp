// Motion components: the force model and relative velocities.

#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

using namespace NObject;
using KovTest::ExpectNear;
using NMath::Vector3;

// Checks the force a motion component reports and how a relative motion component converts between
// its stored velocity and the world velocity. The Motion tests build components directly and pass
// mass and gravity in, so they need no world. The RelativeMotionTest cases share a fixture whose
// factory owns a platform moving at 5 along x; a rider attaches to it by id, then picks a mode,
// and is read both ways.
TEST(Motion, ForceIsGravityMinusQuadraticDrag)
{
    struct Case
    {
        const char* what;
        float gravityScale, drag, mass;
        Vector3 velocity, offset, force;
    };
    // Gravity gives scale * mass * g along the direction, here the default of straight down: 1 * 2
    // * 9.81 = 19.62. Drag gives half of drag * speed * velocity, pointing backwards: for (3, 4,
    // 0) the speed is 5, so 0.5 * 2 * 5 * (3, 4, 0) = (15, 20, 0). A drag of zero or less adds
    // nothing.
    const Case cases[] = {
        {"resting body", 1, 0, 2, {}, {}, {0, -19.62f, 0}},
        {"no drag at rest", 1, 3, 2, {}, {}, {0, -19.62f, 0}},
        {"zero drag ignores speed", 1, 0, 1, {30, 0, 0}, {}, {0, -9.81f, 0}},
        {"negative drag ignores speed", 1, -1, 1, {30, 0, 0}, {}, {0, -9.81f, 0}},
        {"drag only", 0, 2, 1, {3, 4, 0}, {}, {-15, -20, 0}},
        {"drag at the offset velocity", 0, 2, 1, {1, 0, 0}, {2, 4, 0}, {-15, -20, 0}},
    };
    for (const Case& c : cases)
    {
        MotionComponent motion(c.gravityScale, c.drag);
        motion.SetVelocity(c.velocity);
        const PhysicalProperties properties({}, c.mass, 0, 0, 0);
        ExpectNear(motion.GetForce(properties, 9.81f, c.offset), c.force, 1e-4f);
        SCOPED_TRACE(c.what);
    }
}

TEST(Motion, GravityFollowsItsDirection)
{
    MotionComponent motion(0.5f, 0);
    motion.SetDirection({1, 0, 0});
    const PhysicalProperties properties({}, 4, 0, 0, 0);
    // 0.5 * 4 * 10 = 20, now along +x.
    ExpectNear(motion.GetForce(properties, 10.0f, {}), {20, 0, 0}, 1e-4f);
}

TEST(Motion, TorqueIsAlwaysZero)
{
    MotionComponent motion(1, 1);
    motion.SetVector2({5, 5, 5});
    const PhysicalProperties properties({1, 1, 1}, 4, 0, 0, 0);
    ExpectNear(motion.GetBaseVector(properties, {3, 2, 1}), {}, 1e-4f);
}

TEST(Motion, CopyCopiesEveryField)
{
    MotionComponent motion(0.3f, 0.7f);
    motion.SetVelocity({1, 2, 3});
    motion.SetVector2({4, 5, 6});
    motion.SetDirection({0, 0, 1});
    motion.SetFlag(false);
    ComponentPtr clone = motion.Clone();
    // Refers into the object that clone holds, so clone must outlive it.
    const auto& copy = static_cast<const MotionComponent&>(*clone);
    ExpectNear(copy.GetVelocity(), {1, 2, 3}, 1e-4f);
    ExpectNear(copy.GetVector2(), {4, 5, 6}, 1e-4f);
    ExpectNear(copy.GetDirection(), {0, 0, 1}, 1e-4f);
    EXPECT_EQ(copy.GetScalar(), 0.3f);
    EXPECT_EQ(copy.GetDrag(), 0.7f);
    EXPECT_FALSE(copy.GetFlag());
}

class RelativeMotionTest : public KovTest::FactoryTest
{
protected:
    RelativeMotionTest()
    {
        const MotionComponent motion(1, 0);
        AddPrototype("platform", {&motion});
        Platform = Factory.CreateObject("platform");
        Platform->Get<MotionComponent>()->SetVelocity({5, 0, 0});
    }
    CGameObject* Platform = nullptr;
};

TEST_F(RelativeMotionTest, VelocityRelativeToAMovingParent)
{
    RelativeMotionComponent rider(1, 0);
    rider.Attach(Platform->GetId());
    rider.SetMode(RelativeMotionComponent::MODE_VELOCITY);
    rider.SetVelocity({5, 0, 0});
    // The qualified call skips the rider's own version and reads the stored, parent-relative
    // value: 5 - 5 = 0.
    ExpectNear(rider.MotionComponent::GetVelocity(), {0, 0, 0}, 1e-4f);
    ExpectNear(rider.GetVelocity(), {5, 0, 0}, 1e-4f);
}

TEST_F(RelativeMotionTest, AttachKeepsTheWorldVelocity)
{
    RelativeMotionComponent rider(1, 0);
    rider.SetVelocity({7, 1, 0});
    rider.Attach(Platform->GetId());
    rider.SetMode(RelativeMotionComponent::MODE_BOTH);
    ExpectNear(rider.GetVelocity(), {7, 1, 0}, 1e-4f);
    // 7 - 5 = 2 on x; y is unchanged because the platform has no y velocity.
    ExpectNear(rider.MotionComponent::GetVelocity(), {2, 1, 0}, 1e-4f);
}

TEST_F(RelativeMotionTest, PurgedParentFallsBackToModeNoneAtTheNextWrite)
{
    RelativeMotionComponent rider(1, 0);
    rider.Attach(Platform->GetId());
    rider.SetMode(RelativeMotionComponent::MODE_VELOCITY);
    rider.SetVelocity({6, 0, 0});
    Factory.DestroyObject(Platform);
    Factory.PurgeDeadObjects();
    // The stored value is 6 - 5 = 1, and with the platform gone nothing is added to it.
    ExpectNear(rider.GetVelocity(), {1, 0, 0}, 1e-4f);
    // With no parent to subtract, the write stores 3 as it is and resets the mode.
    rider.SetVelocity({3, 0, 0});
    EXPECT_EQ(rider.GetMode(), RelativeMotionComponent::MODE_NONE);
    ExpectNear(rider.GetVelocity(), {3, 0, 0}, 1e-4f);
}

TEST_F(RelativeMotionTest, ModeWithoutParentStaysNone)
{
    RelativeMotionComponent rider(1, 0);
    rider.SetMode(RelativeMotionComponent::MODE_BOTH);
    EXPECT_EQ(rider.GetMode(), RelativeMotionComponent::MODE_NONE);
}
