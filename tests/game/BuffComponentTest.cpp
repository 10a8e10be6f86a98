// The buff component with its numbers: the vote of the paint samples, the green launch, the
// red speed multiplier and its decay, the blue stick to walls and ceilings with the turn
// towards them, and letting go. Samples are handed in as buff detection hands them.

#include "GameTestSupport.h"
#include "PaintTestSupport.h"

#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/BuffComponent.h"
#include "game/MovementBuffs.h"
#include "object/DefinitionReader.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

using namespace KovTest;
using NMath::Vector3;
using NObject::CBuffComponent;
using NObject::CPlayerBuffComponent;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
const NMath::ColorF kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

class BuffTest : public GameTest
{
protected:
    BuffTest()
    {
        g_Settings.PaintColorsRGB[0] = {0, 1, 0};
        g_Settings.PaintColorsRGB[1] = {1, 0, 0};
        g_Settings.PaintColorsRGB[2] = {0, 0, 1};
        g_Settings.bStickCam = false;
        g_FrameDelta = kFrame;
        const NObject::TransformComponent transform;
        const NObject::MotionComponent motion(1.0f, 0.0f);
        const CPlayerBuffComponent buff;
        AddPrototype("Mover", {&transform, &motion, &buff});
        Mover = Factory.CreateObject("Mover");
        Buff = Mover->Get<CBuffComponent>();
    }
    ~BuffTest() override { g_Settings.bStickCam = false; }

    // A contact of the mover with a surface whose normal (towards the mover) is the given one,
    // with the samples read there.
    void Touch(const Vector3& normal, std::vector<NMath::ColorF> samples, std::int32_t touched = 7)
    {
        SPaintRayHit record;
        record.MoverId = Mover->GetId();
        record.Ray = Physics_::Ray(TransformOf(Mover).GetPosition(), -normal);
        record.BackDirection = NMath::Normalize(normal);
        record.TouchedObjectId = touched;
        record.Samples = std::move(samples);
        Buff->AddEntry(record);
    }
    // One frame of the buff update, as the game logic runs it.
    void Frame()
    {
        Buff->UpdateEntries();
        Buff->RunCallbacks(*Mover);
    }
    Vector3 Up() const { return NObject::TransformHelpers::GetAxisY(TransformOf(Mover)); }

    CPaintSounds Sounds;
    NObject::CGameObject* Mover = nullptr;
    CBuffComponent* Buff = nullptr;
};

std::vector<NMath::ColorF> Many(const NMath::ColorF& colour, int count)
{
    return std::vector<NMath::ColorF>(std::size_t(count), colour);
}
} // namespace

TEST_F(BuffTest, TheSamplesVoteAndTiesGoToBlueThenRed)
{
    struct SCase
    {
        const char* name;
        std::vector<NMath::ColorF> samples;
        bool green, red, blue;
    };
    const NMath::ColorF grey{0.5f, 0.5f, 0.5f, 1.0f};
    const std::vector<SCase> cases = {
        {"none", {}, false, false, false},
        {"grey votes for nothing", Many(grey, 9), false, false, false},
        {"green", Many(kGreen, 3), true, false, false},
        {"2 of each: blue", {kGreen, kGreen, kRed, kRed, kBlue, kBlue}, false, false, true},
        {"3 green 3 red: red", {kGreen, kGreen, kGreen, kRed, kRed, kRed}, false, true, false},
        {"majority green", {kGreen, kGreen, kRed}, true, false, false},
        // A paint splat blended half over the grey wall still leans to its paint.
        {"faded red", Many({0.75f, 0.25f, 0.25f, 1.0f}, 2), false, true, false},
    };
    for (const SCase& c : cases)
    {
        Touch({0, 1, 0}, c.samples);
        Buff->UpdateEntries();
        EXPECT_EQ(Buff->Green, c.green) << c.name;
        EXPECT_EQ(Buff->Red, c.red) << c.name;
        EXPECT_EQ(Buff->Blue, c.blue) << c.name;
        EXPECT_TRUE(Buff->PendingEntries.empty()) << c.name;
        Buff->MatchedEntries.clear();
    }
    // Grey is about 0.96 radians from each paint.
    EXPECT_GT(NMath::AngleBetween({0.5f, 0.5f, 0.5f}, {0, 1, 0}), CBuffComponent::kVoteAngle);
}

TEST_F(BuffTest, EachVoteKeepsItsContactUntilTheAbilitiesHaveRun)
{
    Touch({0, 1, 0}, {kGreen, kGreen, kBlue}, 3);
    Touch({1, 0, 0}, {kBlue}, 4);
    Buff->UpdateEntries();
    ASSERT_EQ(Buff->MatchedEntries.size(), 4u);
    EXPECT_EQ(Buff->MatchedEntries[3].TouchedObjectId, 4);
    Buff->RunCallbacks(*Mover);
    EXPECT_TRUE(Buff->MatchedEntries.empty());
}

TEST_F(BuffTest, GreenLaunchesAtEightyAlongTheLeanedNormalAndWhipsOnlyOnTheFirstFrame)
{
    struct SCase
    {
        const char* name;
        Vector3 normal;
        Vector3 direction; // the launch direction
    };
    const float h = std::sqrt(0.5f);
    // A wall (c = 0): halfway between its normal and up. A 45-degree slope: c = h, so
    // d = normalise(n + up (1 - h)).
    const Vector3 slope(h, h, 0);
    const std::vector<SCase> cases = {
        {"floor", {0, 1, 0}, {0, 1, 0}},
        {"wall", {1, 0, 0}, {h, h, 0}},
        {"slope", slope, NMath::Normalize(slope + Vector3(0, 1, 0) * (1.0f - h))},
    };
    for (const SCase& c : cases)
    {
        Buff->JumpIdleTimer = 5.0f;
        MotionOf(Mover).SetVelocity({3, -20, 4});
        const Vector3 before = MotionOf(Mover).GetVelocity();
        Touch(c.normal, Many(kGreen, 9));
        Frame();
        const Vector3 v = MotionOf(Mover).GetVelocity();
        EXPECT_NEAR(NMath::Dot(v, c.direction), CPlayerBuffComponent::kLaunchSpeed, 1e-3f)
            << c.name;
        // Across the launch direction the velocity is kept.
        const Vector3 across = before - c.direction * NMath::Dot(before, c.direction);
        ExpectNear(v - c.direction * NMath::Dot(v, c.direction), across, 1e-3f);
        EXPECT_EQ(Buff->JumpIdleTimer, 0.0f);
    }
    EXPECT_EQ(Sounds.Plays("whip.mp3"), 3);

    // Held: no new whip; one frame without green, then green again: a whip.
    Touch({0, 1, 0}, Many(kGreen, 9));
    Frame();
    EXPECT_EQ(Sounds.Plays("whip.mp3"), 3);
    Frame();
    EXPECT_NEAR(Buff->JumpIdleTimer, kFrame, 1e-6f);
    Touch({0, 1, 0}, Many(kGreen, 9));
    Frame();
    EXPECT_EQ(Sounds.Plays("whip.mp3"), 4);
}

TEST_F(BuffTest, GreenOnAFlatCeilingLeavesTheVelocityAlone)
{
    // Normal straight down: the launch direction is zero (a zero-safe normalise), not NaN.
    TransformOf(Mover).SetRotationMatrix(NMath::RotationZ(NMath::Pi));
    MotionOf(Mover).SetVelocity({1, 2, 3});
    Touch({0, -1, 0}, Many(kGreen, 9));
    Frame();
    EXPECT_TRUE(Buff->Green);
    ExpectNear(MotionOf(Mover).GetVelocity(), {1, 2, 3}, 1e-6f);
}

TEST_F(BuffTest, RedRaisesTheMultiplierToTwoInHalfASecondAndTheGroundTakesItBack)
{
    for (int frame = 0; frame < 30; ++frame)
    {
        Touch({0, 1, 0}, Many(kRed, 9));
        Frame();
    }
    EXPECT_NEAR(Buff->SpeedMultiplier, 2.0f, 0.04f);
    Touch({0, 1, 0}, Many(kRed, 9));
    Frame();
    Touch({0, 1, 0}, Many(kRed, 9));
    Frame();
    EXPECT_EQ(Buff->SpeedMultiplier, 2.0f);

    // Off red in the air: the multiplier stays and the time is owed.
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(Buff->SpeedMultiplier, 2.0f);
    EXPECT_NEAR(Buff->SpeedDecayOwed, 6 * kFrame, 1e-5f);
    // Landing: the owed 0.1 s comes off at twice its length, then this frame's share.
    TouchGround(*Mover, {0, 1, 0});
    Frame();
    EXPECT_NEAR(Buff->SpeedMultiplier, 2.0f - 0.2f - 2.0f * kFrame, 1e-5f);
    EXPECT_EQ(Buff->SpeedDecayOwed, 0.0f);
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(Buff->SpeedMultiplier, 1.0f);
}

TEST_F(BuffTest, BlueOnAWallPullsTowardsItAndWithTheStickCameraTurnsTheMoverToStandOnIt)
{
    g_Settings.bStickCam = true;
    const Vector3 wall(1, 0, 0); // the wall's normal: it stands on the mover's -x side
    Touch(wall, Many(kBlue, 9), 5);
    Frame();
    EXPECT_TRUE(Buff->Blue);
    EXPECT_EQ(Buff->ContactObjectId, 5);
    ExpectNear(MotionOf(Mover).GetDirection(), -wall, 1e-6f);
    ExpectNear(Buff->CurrentUp, wall, 1e-6f);
    EXPECT_TRUE(Buff->Turning);
    EXPECT_NEAR(Buff->GetSpeedMultiplier(), 0.25f, 1e-6f);
    EXPECT_TRUE(ReadMovementBuffs(*Mover).Slowed);
    // A quarter turn at 2.5 radians a second: about 0.63 s.
    int frames = 1;
    while (Buff->Turning && frames < 200)
    {
        Touch(wall, Many(kBlue, 9), 5);
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, NMath::Pi / 2.0f / CPlayerBuffComponent::kTurnRate, 2 * kFrame);
    ExpectNear(Up(), wall, 1e-4f);
    EXPECT_EQ(Buff->GetSpeedMultiplier(), 1.0f);
}

TEST_F(BuffTest, BlueOnAFlatCeilingOverheadTurnsAboutTheForwardAxisInsteadOfAZeroAxis)
{
    g_Settings.bStickCam = true;
    const Vector3 ceiling(0, -1, 0);
    Touch(ceiling, Many(kBlue, 9));
    Frame();
    ExpectNear(Buff->TurnAxis, NObject::TransformHelpers::GetAxisZ(TransformOf(Mover)), 1e-6f);
    for (int frame = 0; frame < 200 && Buff->Turning; ++frame)
    {
        Touch(ceiling, Many(kBlue, 9));
        Frame();
    }
    // Turned half a revolution, still a rotation (not shrunk by a zero-axis turn).
    ExpectNear(Up(), ceiling, 1e-4f);
    const NMath::Matrix m = TransformOf(Mover).GetMatrix();
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NEAR(NMath::Length(Vector3(m.m[row][0], m.m[row][1], m.m[row][2])), 1.0f, 1e-4f);
    }
}

TEST_F(BuffTest, LettingGoOfBlueRestoresGravityAfterAFifthOfASecondAndTurnsUpright)
{
    g_Settings.bStickCam = true;
    const Vector3 wall(0, 0, -1);
    for (int frame = 0; frame < 60; ++frame)
    {
        Touch(wall, Many(kBlue, 9));
        Frame();
    }
    ExpectNear(Up(), wall, 1e-4f);
    // Within 0.2 s nothing changes.
    for (int frame = 0; frame < 12; ++frame)
    {
        Frame();
        ExpectNear(MotionOf(Mover).GetDirection(), -wall, 1e-6f);
    }
    Frame();
    Frame();
    ExpectNear(MotionOf(Mover).GetDirection(), {0, -1, 0}, 1e-6f);
    EXPECT_TRUE(Buff->Turning);
    for (int frame = 0; frame < 120 && Buff->Turning; ++frame)
    {
        Frame();
    }
    ExpectNear(Up(), {0, 1, 0}, 1e-4f);
}

TEST_F(BuffTest, WithoutTheStickCameraGravityStillFollowsEachNewSurface)
{
    // The default: nothing turns, but each surface on blue takes the gravity.
    for (const Vector3& normal : {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, -1, 0)})
    {
        for (int frame = 0; frame < 5; ++frame)
        {
            Touch(normal, Many(kBlue, 9));
            Frame();
        }
        ExpectNear(MotionOf(Mover).GetDirection(), -normal, 1e-6f);
        EXPECT_FALSE(Buff->Turning);
        ExpectNear(Up(), {0, 1, 0}, 1e-6f);
    }
}

TEST_F(BuffTest, TheStickSoundsComeEveryThreeFifthsOfASecondWhileMoving)
{
    MotionOf(Mover).SetVelocity({0, 0, 5});
    int frames = 0;
    for (; frames < 37; ++frames) // just over 0.6 s
    {
        Touch({0, 1, 0}, Many(kBlue, 9));
        Frame();
    }
    EXPECT_EQ(Sounds.Plays("stick_move1.mp3") + Sounds.Plays("stick_move2.mp3") +
                  Sounds.Plays("stick_move3.mp3"),
              1);
}

TEST_F(BuffTest, TheContactMostInclinedFromTheMoversUpWins)
{
    Touch({0, 1, 0}, Many(kBlue, 2), 1);
    Touch({1, 0, 0}, Many(kBlue, 2), 2);
    Touch({0, 1, 1}, Many(kBlue, 2), 3);
    Buff->UpdateEntries();
    CPlayerBuffComponent::FindGrabTarget(*Buff, *Mover);
    EXPECT_EQ(Buff->ContactObjectId, 2);
    ExpectNear(Buff->ContactNormal, {1, 0, 0}, 1e-6f);
    // With nothing matched: the mover's own up, id 0.
    Buff->MatchedEntries.clear();
    CPlayerBuffComponent::FindGrabTarget(*Buff, *Mover);
    EXPECT_EQ(Buff->ContactObjectId, 0);
    ExpectNear(Buff->ContactNormal, {0, 1, 0}, 1e-6f);
}

TEST_F(BuffTest, AClonedComponentStartsFreshWithThePlayersAbilities)
{
    Buff->Green = true;
    Buff->SpeedMultiplier = 1.7f;
    const NObject::ComponentPtr copy = Buff->Clone();
    auto* fresh = dynamic_cast<CPlayerBuffComponent*>(copy.get());
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->Green);
    EXPECT_EQ(fresh->SpeedMultiplier, 1.0f);
    EXPECT_EQ(fresh->UnstickTimer, 5.0f);
    EXPECT_EQ(fresh->JumpIdleTimer, 5.0f);
    EXPECT_EQ(fresh->GetType(), NObject::COMPONENT_BUFF);
}

TEST_F(BuffTest, TheDefinitionElementMakesThePlayersComponent)
{
    CDefinitionReader reader;
    NGame::RegisterBuffComponentReader(reader);
    SDefinitionContext context;
    context.Path = "test.xml";
    TiXmlDocument player, other;
    player.Parse("<BuffComponent><Type>Player</Type></BuffComponent>");
    other.Parse("<BuffComponent><Type>Enemy</Type></BuffComponent>");
    const NObject::ComponentPtr made = reader.ReadComponent(*player.RootElement(), context);
    EXPECT_TRUE(dynamic_cast<CPlayerBuffComponent*>(made.get()));
    EXPECT_FALSE(reader.ReadComponent(*other.RootElement(), context));
    EXPECT_EQ(Logs.ErrorCount("\"Type\" must be Player"), 1);
}

TEST_F(BuffTest, MovementReadsTheBuffsAndAnObjectWithoutThemMovesPlainly)
{
    Buff->Blue = true;
    Buff->JumpIdleTimer = 0.5f;
    Buff->SpeedMultiplier = 1.5f;
    const SMovementBuffs buffs = ReadMovementBuffs(*Mover);
    EXPECT_TRUE(buffs.Blue);
    EXPECT_FALSE(buffs.Green);
    EXPECT_EQ(buffs.JumpIdleTimer, 0.5f);
    EXPECT_EQ(buffs.SpeedMultiplier, 1.5f);
    const SMovementBuffs plain = ReadMovementBuffs(NObject::CGameObject());
    EXPECT_EQ(plain.SpeedMultiplier, 1.0f);
    EXPECT_EQ(plain.JumpIdleTimer, 5.0f);
}
