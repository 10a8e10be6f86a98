// Riders that would ride themselves: a relative transform or motion attached to its own
// object, or to a chain of riders that leads back to it, is refused with a log line, and the
// poses and velocities stay answerable (the loop would otherwise recurse until the stack
// overflows).

#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

using namespace NObject;
using KovTest::ExpectNear;

namespace
{
class RelativeChainTest : public KovTest::FactoryTest
{
protected:
    RelativeChainTest()
    {
        const RelativeTransformComponent transform;
        const RelativeMotionComponent motion(1.0f, 0.0f);
        AddPrototype("rider", {&transform, &motion});
        for (CGameObject*& rider : Riders)
        {
            rider = Factory.CreateObject("rider");
        }
    }

    static RelativeTransformComponent& TransformOf(CGameObject* object)
    {
        return dynamic_cast<RelativeTransformComponent&>(*object->Get<TransformComponent>());
    }
    static RelativeMotionComponent& MotionOf(CGameObject* object)
    {
        return dynamic_cast<RelativeMotionComponent&>(*object->Get<MotionComponent>());
    }

    CGameObject* Riders[4] = {};
};
} // namespace

TEST_F(RelativeChainTest, ATransformCannotRideItsOwnObject)
{
    RelativeTransformComponent& transform = TransformOf(Riders[0]);
    transform.SetPosition({1, 2, 3});
    transform.Attach(Riders[0]->GetId());
    EXPECT_EQ(transform.GetParentId(), 0);
    EXPECT_TRUE(Logs.Contains("leads back to the transform itself"));
    transform.SetMode(RelativeTransformComponent::MODE_BOTH);
    ExpectNear(transform.GetPosition(), {1, 2, 3});
}

TEST_F(RelativeChainTest, ATransformChainCannotCloseIntoALoop)
{
    // 0 rides 1, 1 rides 2; 2 riding 0 would close the loop.
    for (int i = 0; i < 2; ++i)
    {
        TransformOf(Riders[i]).Attach(Riders[i + 1]->GetId());
        TransformOf(Riders[i]).SetMode(RelativeTransformComponent::MODE_BOTH);
    }
    TransformOf(Riders[2]).SetPosition({4, 0, 0});
    TransformOf(Riders[2]).Attach(Riders[0]->GetId());
    EXPECT_EQ(TransformOf(Riders[2]).GetParentId(), 0);
    EXPECT_EQ(Logs.ErrorCount("leads back to the transform itself"), 1);
    TransformOf(Riders[2]).SetMode(RelativeTransformComponent::MODE_BOTH);
    ExpectNear(TransformOf(Riders[0]).GetPosition(), {4, 0, 0});

    // The end of the chain may still ride something outside it, and the chain follows.
    TransformOf(Riders[3]).SetPosition({0, 10, 0});
    TransformOf(Riders[2]).Attach(Riders[3]->GetId());
    TransformOf(Riders[2]).SetMode(RelativeTransformComponent::MODE_BOTH);
    EXPECT_EQ(TransformOf(Riders[2]).GetParentId(), Riders[3]->GetId());
    TransformOf(Riders[3]).SetPosition({0, 20, 0});
    ExpectNear(TransformOf(Riders[0]).GetPosition(), {4, 10, 0});
    EXPECT_EQ(Logs.ErrorCount("leads back"), 1);
}

TEST_F(RelativeChainTest, AMotionCannotRideItselfOrALoop)
{
    RelativeMotionComponent& own = MotionOf(Riders[0]);
    own.Attach(Riders[0]->GetId());
    EXPECT_EQ(own.GetParentId(), 0);
    EXPECT_TRUE(Logs.Contains("leads back to the motion itself"));

    MotionOf(Riders[0]).Attach(Riders[1]->GetId());
    MotionOf(Riders[0]).SetMode(RelativeMotionComponent::MODE_BOTH);
    MotionOf(Riders[1]).SetVelocity({5, 0, 0});
    MotionOf(Riders[1]).Attach(Riders[0]->GetId());
    EXPECT_EQ(MotionOf(Riders[1]).GetParentId(), 0);
    EXPECT_EQ(Logs.ErrorCount("leads back to the motion itself"), 2);
    MotionOf(Riders[1]).SetMode(RelativeMotionComponent::MODE_BOTH);
    ExpectNear(MotionOf(Riders[0]).GetVelocity(), {5, 0, 0});
}
