// The kinds that move or turn their object by themselves: rotators, hovers and
// auto-orienting objects, over simulated time.

#include "ai/AITestSupport.h"
#include "ai/kinds/ConstantRotatorFSM.h"
#include "ai/kinds/HoverFSM.h"
#include "core/NMath.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
// Checks where objects end up when a rotator, hover or auto-orient machine drives them. Two ways
// of passing time are used: rotators and auto-orienting objects go through whole frames with a
// frame length, while hovers are stepped by moving the clock and updating the engine alone. Calls
// therefore build on each other, and each expected height belongs to the total time since the
// hover started.
constexpr float kFrame = 1.0f / 60.0f;

class MotionKindsTest : public KovTest::AITest
{
protected:
    MotionKindsTest() { AddThing("thing"); }

    // A length of 0 stands for a paused game: the steps still run, but no game time passes.
    void Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(dt);
        }
    }
    static NObject::TransformComponent& TransformOf(CGameObject* object)
    {
        return *object->Get<NObject::TransformComponent>();
    }
    std::string Rotator(const std::string& parameters)
    {
        return Behavior(Machine("ConstantRotatorFSM", "ConstantRotate", parameters));
    }
};

TEST_F(MotionKindsTest, ARotatorWithoutParametersTurnsInPlaceAtAQuarterRadianPerSecond)
{
    // A definition's machine: no element, so the kind's defaults.
    TiXmlDocument document;
    document.Parse(Rotator("").c_str());
    // The null stands where an object would be, since a definition is read before any object
    // exists.
    auto read = NAI::NBehavior::ReadStateMachineBehavior(*document.FirstChildElement(), nullptr,
                                                         "definition");
    const NObject::CAIComponent ai(read.get());
    AddThing("spinner", {&ai});
    CGameObject* object = Factory.CreateObject("spinner");
    // Away from the origin, a turn about some other pivot would move the object and fail the
    // position check.
    TransformOf(object).SetPosition({3, 4, 5});
    Factory.PurgeDeadObjects();
    Frames(60);
    // 60 frames at 0.25 radians per second. The matrix is compared with a bare rotation although
    // the object stands at (3, 4, 5), because the position is kept apart from it.
    ExpectNear(TransformOf(object).GetMatrix(), NMath::RotationY(0.25f), 1e-4f);
    ExpectNear(PositionOf(object), {3, 4, 5});
}

TEST_F(MotionKindsTest, ARotatorWithoutSelfPivotCirclesItsPivotFacingIt)
{
    // There is no "SelfPivot" here, so the object travels round the pivot at a radius of 10 and
    // does not turn on the spot.
    CGameObject* object =
        SpawnWithBehavior("thing",
                          Rotator(Vector("Pivot", {0, 0, 0}) + Vector("Axis", {0, 1, 0}) +
                                  Value("Speed", NMath::Pi / 2.0f)),
                          {10, 0, 0});
    Frames(60);
    // A quarter turn about +y in a second.
    const NMath::Vector3 expected =
        NMath::TransformNormal({10, 0, 0}, NMath::RotationY(NMath::Pi / 2));
    ExpectNear(PositionOf(object), expected, 1e-3f);
    // The side that faced away from the pivot still does.
    ExpectNear(NObject::TransformHelpers::GetAxisX(TransformOf(object)),
               NMath::Normalize(PositionOf(object)), 1e-4f);
}

TEST_F(MotionKindsTest, ARotatorStandsStillWhileTheGameIsPaused)
{
    CGameObject* object = SpawnWithBehavior(
        "thing", Rotator(Vector("Axis", {0, 1, 0}) + Value("Speed", 1.0f) + "<SelfPivot/>"));
    Frames(30, 0.0f);
    ExpectNear(TransformOf(object).GetMatrix(), NMath::Matrix::Identity());
}

TEST_F(MotionKindsTest, ARotatorAddsAMotionComponentOnlyWhenThereIsNone)
{
    CGameObject* bare = SpawnWithBehavior("thing", Rotator(""));
    const auto* added = bare->Get<NObject::MotionComponent>();
    ASSERT_NE(added, nullptr);
    // A scalar of 1, no drag and the flag set are what the rotator gives a component that it adds
    // itself.
    EXPECT_FLOAT_EQ(added->GetScalar(), 1.0f);
    EXPECT_FLOAT_EQ(added->GetDrag(), 0.0f);
    EXPECT_TRUE(added->GetFlag());

    // Both values differ from the ones above, so a replaced component would show.
    const NObject::MotionComponent motion(0.5f, 0.25f);
    AddThing("moving", {&motion});
    const CGameObject* kept = SpawnWithBehavior("moving", Rotator(""));
    EXPECT_FLOAT_EQ(kept->Get<NObject::MotionComponent>()->GetScalar(), 0.5f);
    EXPECT_FLOAT_EQ(kept->Get<NObject::MotionComponent>()->GetDrag(), 0.25f);
}

TEST_F(MotionKindsTest, ARotatorsShapesFollowEveryTurn)
{
    KovTest::SBodySpec spec;
    // Without a motion component the box is set up as a body that does not move, which the rotator
    // has to change.
    spec.Motion = false;
    CGameObject* box = Box(spec);
    AddThing("crate", {});
    NObject::ObjectPtr copy =
        Factory.CreateUnregisteredObject(NObject::CGameObject::GetBaseName(*box));
    TiXmlDocument document;
    document.Parse(
        Rotator("<SelfPivot/>" + Vector("Axis", {0, 1, 0}) + Value("Speed", 1.0f)).c_str());
    NAI::NBehavior::ApplyLevelBehavior(*copy, *document.FirstChildElement(), "test");
    const auto& properties = copy->Get<NObject::CollisionComponent>()->GetTransformProperties();
    // No frame has run, so these settings must be made while the behaviour is applied: boxes
    // wrapped anew, no sweep and a forced update.
    EXPECT_TRUE(properties.RewrapAABB);
    EXPECT_FALSE(properties.Swept);
    EXPECT_TRUE(properties.ForceUpdate);
}

TEST_F(MotionKindsTest, ARotatorElementWithoutAxisOrSpeedIsLoggedAndTakesTheDefaults)
{
    // The element has a child but neither value. Unlike the machine without an element, this is
    // logged, though the resulting turn is the same.
    CGameObject* object = SpawnWithBehavior("thing", Rotator("<SelfPivot/>"));
    EXPECT_TRUE(Logs.Contains("no \"Axis\""));
    EXPECT_TRUE(Logs.Contains("no \"Speed\""));
    Frames(60);
    ExpectNear(TransformOf(object).GetMatrix(), NMath::RotationY(0.25f), 1e-4f);
}

class HoverTest : public MotionKindsTest
{
protected:
    // A hover at (0, 10, 0) that has entered "Move" with its first leg starting now.
    CGameObject* StartHover()
    {
        CGameObject* object =
            SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init")), {0, 10, 0});
        Engine.Update(); // "Init" passes to "Move" at the same clock reading
        return object;
    }
    // Seconds count from the previous call. No physics frame runs, so the height is the machine's
    // own doing.
    float HeightAfter(CGameObject* object, double seconds)
    {
        AdvanceClock(seconds);
        Engine.Update();
        return PositionOf(object).y;
    }
};

TEST_F(HoverTest, TheFirstLegGoesTwoUnitsDownOnTheEasedCurve)
{
    // A leg takes 2 s, so 0.2 s is t = 0.1: 0.01 x 1.25 / 0.4 = 0.03125 of the way, or 0.0625
    // units down.
    CGameObject* hover = StartHover();
    // Accelerating to 0.2 of the leg: fraction t^2 x 1.25 / 0.4.
    EXPECT_NEAR(HeightAfter(hover, 0.2), 10.0f - 2.0f * 0.01f * 3.125f, 1e-4f);
    // Cruising: (t - 0.1) x 1.25; half-way in time is half-way in distance.
    EXPECT_NEAR(HeightAfter(hover, 0.8), 9.0f, 1e-4f);
    // Braking, reaching the bottom at 2 s.
    EXPECT_NEAR(HeightAfter(hover, 1.0), 8.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(hover).x, 0.0f, 1e-6f);
}

TEST_F(HoverTest, ALegStartsAndEndsAtRest)
{
    CGameObject* hover = StartHover();
    // 0.01 s is t = 0.005 of the leg, where the curve has moved about 0.00016 units; the bound
    // allows no more than that plus rounding.
    const float first = HeightAfter(hover, 0.01);
    EXPECT_NEAR(first, 10.0f, 2.0f * 3.125f * 0.005f * 0.005f + 1e-5f);
    // This brings the clock to 1.99 s, so the next call lands on the leg's end at 2 s.
    HeightAfter(hover, 1.98);
    const float nearEnd = PositionOf(hover).y;
    const float end = HeightAfter(hover, 0.01);
    EXPECT_LT(std::abs(end - nearEnd), 1e-3f);
}

TEST_F(HoverTest, TheNextLegComesBackUp)
{
    CGameObject* hover = StartHover();
    // At exactly 2 s the hover is at the bottom, but the leg has not been ended yet.
    HeightAfter(hover, 2.0);
    // Past the leg time: the step ends the leg (its position still on the first leg).
    EXPECT_NEAR(HeightAfter(hover, 0.001), 8.0f, 1e-3f);
    // The second leg is timed from the step that ended the first, so one second later it is
    // half-way up.
    EXPECT_NEAR(HeightAfter(hover, 1.0), 9.0f, 1e-3f);
    EXPECT_NEAR(HeightAfter(hover, 1.0), 10.0f, 1e-3f);
}

TEST_F(HoverTest, AHoverGoesOnWhileTheGameIsPaused)
{
    CGameObject* hover = StartHover();
    // The frame length is zero while the clock still advances; a hover that used the frame length
    // would stay at 10.
    g_FrameDelta = 0.0f;
    EXPECT_NEAR(HeightAfter(hover, 1.0), 9.0f, 1e-4f);
}

TEST_F(HoverTest, AStepLongAfterTheLegsEndStaysOnTheLeg)
{
    CGameObject* hover = StartHover();
    // Thirty seconds without an AI step (editor mode, the title): the first step lands at
    // the end of the leg, not far beyond it.
    EXPECT_NEAR(HeightAfter(hover, 30.0), 8.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(PositionOf(hover).y));
}

TEST_F(HoverTest, AHoverStartedInMoveSetsItsLegUpFromWhereItIs)
{
    CGameObject* hover =
        SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Move")), {5, 10, 0});
    // No time has passed, so this step shows that the leg is set up from the current place without
    // a jump, though "Init" never ran.
    EXPECT_NEAR(HeightAfter(hover, 0.0), 10.0f, 1e-5f);
    EXPECT_NEAR(HeightAfter(hover, 1.0), 9.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(hover).x, 5.0f, 1e-5f);
}

TEST(HoverCurveTest, TheFractionIsClampedToTheLeg)
{
    // Speeding up until 0.2, cruising until 0.8 and braking to 1 covers (0.1 + 0.6 + 0.1) x 1.25 =
    // 1, the whole distance.
    const EaseProfile profile{0.2f, 0.8f, 10.0f, 1.25f};
    EXPECT_FLOAT_EQ(HoverFSM::LegFraction(profile, 0.0f), 0.0f);
    // The argument is a share of the leg, not seconds: 1 gives the full distance although the
    // profile's leg time is 10.
    EXPECT_NEAR(HoverFSM::LegFraction(profile, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(HoverFSM::LegFraction(profile, 15.0f), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(HoverFSM::LegFraction(profile, -1.0f), 0.0f);
}

class AutoOrientTest : public MotionKindsTest
{
protected:
    CGameObject* Spawn(const NMath::Vector3& velocity)
    {
        const NObject::MotionComponent motion(0.0f, 0.0f);
        AddThing("flyer", {&motion});
        CGameObject* object =
            SpawnWithBehavior("flyer", Behavior(Machine("AutoOrientFSM", "AutoOrient")));
        // The velocity is set on the live object after the spawn, before the machine takes its
        // first step.
        object->Get<NObject::MotionComponent>()->SetVelocity(velocity);
        return object;
    }
};

TEST_F(AutoOrientTest, AnObjectTurnsToFaceAlongItsVelocity)
{
    CGameObject* object = Spawn({3, 0, 0});
    Frame(kFrame);
    // Forward is the z axis, which must now point along +x, while y stays up so that the object
    // does not roll.
    ExpectNear(NObject::TransformHelpers::GetAxisZ(TransformOf(object)), {1, 0, 0}, 1e-5f);
    ExpectNear(NObject::TransformHelpers::GetAxisY(TransformOf(object)), {0, 1, 0}, 1e-5f);
}

TEST_F(AutoOrientTest, AVelocityAlongUpOrZeroKeepsTheRotation)
{
    // A velocity parallel to up leaves the sideways axis undefined, and a zero velocity has no
    // direction at all; normalising either would give values that are not finite.
    for (const NMath::Vector3 velocity : {NMath::Vector3(0, -5, 0), NMath::Vector3(0, 0, 0)})
    {
        // A usable velocity first gives the object a rotation to keep.
        CGameObject* object = Spawn({0, 0, 2});
        Frame(kFrame);
        const NMath::Matrix before = TransformOf(object).GetMatrix();
        object->Get<NObject::MotionComponent>()->SetVelocity(velocity);
        Frame(kFrame);
        const NMath::Matrix after = TransformOf(object).GetMatrix();
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Checked on its own first, so that a value that is not finite stops the test
                // before the matrices are compared.
                ASSERT_TRUE(std::isfinite(after.m[r][c]));
            }
        }
        ExpectNear(after, before);
    }
}
} // namespace
