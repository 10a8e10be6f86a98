// Riders on moving platforms: finding the platform among the ground contacts, being carried
// by it, the short gaps a ride bridges, fast bodies, and the pull back while stuck.

#include "ai/AITestSupport.h"
#include "ai/kinds/MovingPlatformUserFSM.h"
#include "core/NMath.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

class PlatformRiderTest : public KovTest::AITest
{
protected:
    PlatformRiderTest()
    {
        const NObject::RelativeMotionComponent motion(0.0f, 0.0f);
        const NObject::PhysicalProperties properties({1, 2, 1}, 1.0f, 0.0f, 0.0f, 0.0f);
        AddThing("rider", {&motion, &properties});
        const NObject::MotionComponent platformMotion(0.0f, 0.0f);
        AddThing("raft", {&platformMotion});
        Rider = SpawnWithBehavior(
            "rider", Behavior(Machine("MovingPlatformUserFSM", "No Platform")), {0, 1, 0});
        Raft = Factory.CreateObject("raft");
        Factory.PurgeDeadObjects();
    }

    std::string StateOf() const
    {
        std::string text;
        Rider->Get<NObject::CAIComponent>()->GetDebugText(text);
        const std::size_t start = text.find("Current State: ") + 15;
        return text.substr(start, text.find('/', start) - start);
    }
    // The rider standing on the raft: the contact's first object is the rider, the normal
    // points from the raft up to it.
    void Touch(bool riderFirst = true, float gap = 0.0f)
    {
        Physics_::CollisionData contact;
        contact.objectIdA = std::uint32_t((riderFirst ? Rider : Raft)->GetId());
        contact.objectIdB = std::uint32_t((riderFirst ? Raft : Rider)->GetId());
        contact.normal = riderFirst ? NMath::Vector3(0, 1, 0) : NMath::Vector3(0, -1, 0);
        const NMath::Vector3 feet = PositionOf(Rider) - NMath::Vector3(0, 1, 0);
        contact.pointA = riderFirst ? feet : feet - NMath::Vector3(0, gap, 0);
        contact.pointB = riderFirst ? feet - NMath::Vector3(0, gap, 0) : feet;
        Services.Contacts.assign(1, contact);
    }
    void Leave() { Services.Contacts.clear(); }
    NObject::RelativeMotionComponent* RiderMotion() const
    {
        return dynamic_cast<NObject::RelativeMotionComponent*>(
            Rider->Get<NObject::MotionComponent>());
    }
    void Stick() { Services.Stick[Rider->GetId()] = NAI::SStickState{true, Raft->GetId(), 0.0f}; }

    CGameObject* Rider = nullptr;
    CGameObject* Raft = nullptr;
};

TEST_F(PlatformRiderTest, StandingOnAMovingBodyTheRiderIsCarriedByIt)
{
    Raft->Get<NObject::MotionComponent>()->SetVelocity({2, 0, 0});
    Touch();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
    EXPECT_EQ(RiderMotion()->GetParentId(), Raft->GetId());
    EXPECT_EQ(RiderMotion()->GetMode(), NObject::RelativeMotionComponent::MODE_VELOCITY);
    // Attaching keeps the rider's velocity in the world; from then on its own velocity is
    // relative to the raft (friction brings it to rest there).
    ExpectNear(RiderMotion()->GetVelocity(), {0, 0, 0}, 1e-5f);
    RiderMotion()->MotionComponent::SetVelocity({});
    for (int i = 0; i < 60; ++i)
    {
        Touch();
        Frame(kFrame);
    }
    // Carried 2 units in the second, give or take the frame the ride began and the drawn
    // pose's step behind.
    EXPECT_NEAR(PositionOf(Rider).x, 2.0f, 3.0f * 2.0f * kFrame);
    ExpectNear(RiderMotion()->GetVelocity(), {2, 0, 0}, 1e-5f);
}

TEST_F(PlatformRiderTest, TheContactsOrderDoesNotMatter)
{
    Touch(false);
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
}

TEST_F(PlatformRiderTest, ABodyThatDoesNotMoveIsNoPlatform)
{
    Raft->Get<NObject::MotionComponent>()->SetFlag(false);
    Touch();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "No Platform");
}

TEST_F(PlatformRiderTest, ARideBridgesOneFrameWithoutContactAndEndsInTheSecond)
{
    Touch();
    Frame(kFrame);
    Leave();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "No Platform");
    // Leaving detached the motion again.
    EXPECT_EQ(RiderMotion()->GetParentId(), 0);
    EXPECT_EQ(RiderMotion()->GetMode(), NObject::RelativeMotionComponent::MODE_NONE);
}

TEST_F(PlatformRiderTest, TheBridgedGapsAddUpOverARide)
{
    Touch();
    Frame(kFrame);
    Leave();
    Frame(kFrame);
    Touch();
    Frame(kFrame);
    Leave();
    Frame(kFrame); // 2/60 s without contact in this ride: past the budget
    EXPECT_EQ(StateOf(), "No Platform");
}

TEST_F(PlatformRiderTest, AStuckRiderKeepsItsPlatformTwoFramesAndLosesItInTheThird)
{
    Stick();
    Touch();
    Frame(kFrame);
    Leave();
    Frame(kFrame);
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "No Platform");
}

TEST_F(PlatformRiderTest, AFastBodyComingAlongTheNormalIsNoPlatformUnlessStuckToIt)
{
    Raft->Get<NObject::MotionComponent>()->SetVelocity({0, 170, 0});
    Touch();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "No Platform");
    Raft->Get<NObject::MotionComponent>()->SetVelocity({0, 169, 0});
    Touch();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
    Leave();
    Frame(kFrame);
    Frame(kFrame);
    Raft->Get<NObject::MotionComponent>()->SetVelocity({0, 500, 0});
    Stick();
    Touch();
    Frame(kFrame);
    EXPECT_EQ(StateOf(), "Using Platform");
}

TEST_F(PlatformRiderTest, AStuckRiderIsPulledBackOntoTheSurface)
{
    Stick();
    Touch();
    Frame(kFrame);
    ASSERT_EQ(StateOf(), "Using Platform");
    // The raft drops half a unit away under the rider.
    Raft->Get<NObject::TransformComponent>()->SetPosition({0, -0.5f, 0});
    Touch(true, 0.5f);
    Engine.Update();
    // The speed that closes the half unit in one step, straight down.
    ExpectNear(RiderMotion()->GetVelocity(), {0, -0.5f * 60.0f, 0}, 1e-2f);
}
} // namespace

namespace
{
TEST_F(PlatformRiderTest, AMoverCarriesItsRiderAlongItsPath)
{
    const NObject::MotionComponent motion(0.0f, 0.0f);
    AddThing("lift", {&motion});
    CGameObject* lift = SpawnWithBehavior(
        "lift", Behavior(Machine("MoverFSM", "Move",
                                 "<Path>" + Vector("Position", {0, 6, 0}) + Value("Time", 3) +
                                     Value("Pause", 10) + "<Next value=\"0\"/></Path>")));
    Raft = lift;
    Touch();
    Frame(kFrame);
    ASSERT_EQ(StateOf(), "Using Platform");
    RiderMotion()->MotionComponent::SetVelocity({});
    for (int i = 0; i < 179; ++i)
    {
        Touch();
        Frame(kFrame);
    }
    // The lift rose 6 units in 3 s with the rider on it (one step behind as drawn).
    EXPECT_NEAR(PositionOf(lift).y, 6.0f, 2.0f * 2.0f * kFrame);
    EXPECT_NEAR(PositionOf(Rider).y - PositionOf(lift).y, 1.0f, 3.0f * 2.0f * kFrame);
}
} // namespace
