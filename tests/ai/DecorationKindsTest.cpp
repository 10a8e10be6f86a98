// Fireworks, drips and the empty emitter over simulated frames.

#include "ai/AITestSupport.h"
#include "ai/kinds/DripFSM.h"
#include "core/NMath.h"
#include "graphics/MeshComponent.h"
#include "object/HealthComponent.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <set>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
// Spawns one object with a single state machine per case, steps it through frames of 1/60 s and
// reads the outcome from the object or from the log. The fixture constructors register the
// definitions, which has to happen before a spawn refers to them. State names come out of the AI
// component's debug text, drops are found through the factory by their definition, and velocities,
// colours and positions are read from the components. Rates and times in the expectations assume
// this frame length.
constexpr float kFrame = 1.0f / 60.0f;

class DecorationKindsTest : public KovTest::AITest
{
protected:
    // The object must have an AI component and a machine of the given kind. The search starts at
    // that machine's heading, so another machine's state earlier in the text is not picked up.
    std::string StateOf(const CGameObject* object, const std::string& kind)
    {
        std::string text;
        object->Get<NObject::CAIComponent>()->GetDebugText(text);
        // The slash ends the kind's name, so a kind whose name merely begins the same way does not
        // match.
        const std::size_t at = text.find("State Machine: " + kind + "/");
        // 15 is the length of the label "Current State: "; the state's name runs from there to the
        // next slash.
        const std::size_t start = text.find("Current State: ", at) + 15;
        return text.substr(start, text.find('/', start) - start);
    }
    void Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(dt);
        }
    }
};

class FireworkTest : public DecorationKindsTest
{
protected:
    FireworkTest()
    {
        // The second argument is the drag. At zero, gravity alone slows the ascent, which the 80 /
        // 9.81 expectation relies on.
        const NObject::MotionComponent motion(1.0f, 0.0f);
        const NObject::PhysicalProperties properties({1, 1, 1}, 1.0f, 0.0f, 0.0f, 0.0f);
        const NObject::CBasicHealthComponent health(10);
        AddThing("rocket", {&motion, &properties, &health});
    }
    CGameObject* Spawn()
    {
        return SpawnWithBehavior("rocket", Behavior(Machine("FireworkFSM", "StartNoRotate")),
                                 {0, 5, 0});
    }
};

TEST_F(FireworkTest, AFireworkHangsWhereItWasPlacedUntilItsHealthIsGone)
{
    CGameObject* rocket = Spawn();
    // Two seconds, in which a free fall would cover about 19.6 units, so a rocket that gravity
    // reached would be far from its place.
    Frames(120);
    EXPECT_EQ(StateOf(rocket, "FireworkFSM"), "Idle");
    ExpectNear(PositionOf(rocket), {0, 5, 0});
}

TEST_F(FireworkTest, ShotToZeroItRisesSlowsAndExplodesOnceItFalls)
{
    CGameObject* rocket = Spawn();
    // The machine runs from its starting state with health left before the health drops.
    Frame(kFrame);
    rocket->Get<NObject::CHealthComponent>()->SetHealth(0);
    Frame(kFrame);
    EXPECT_EQ(StateOf(rocket, "FireworkFSM"), "Ascend");
    // Exact equality holds because gravity has not yet taken anything off the launch speed when
    // this frame ends.
    EXPECT_EQ(rocket->Get<NObject::MotionComponent>()->GetVelocity(), NMath::Vector3(0, 80, 0));
    // 80 up under 9.81 down: the vertical speed turns negative after about 8.15 s.
    int frames = 0;
    // The limit of 1000 frames, about 16.7 s, ends the loop if the rocket never leaves "Ascend";
    // the state check below then fails.
    while (StateOf(rocket, "FireworkFSM") == "Ascend" && frames < 1000)
    {
        Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(StateOf(rocket, "FireworkFSM"), "Explode");
    EXPECT_NEAR(frames * kFrame, 80.0f / 9.81f, 2.0f * kFrame);
    // The climb is 80 x 80 / (2 x 9.81), about 326 units, so 300 leaves room for the error of
    // stepping.
    EXPECT_GT(PositionOf(rocket).y, 5.0f + 300.0f);
    EXPECT_LT(rocket->Get<NObject::MotionComponent>()->GetVelocity().y, 0.0f);
}

class DripTest : public DecorationKindsTest
{
protected:
    DripTest()
    {
        const NObject::MotionComponent motion(0.0f, 0.0f);
        const KovTest::CFakeGraphics graphics(NObject::CGraphicsComponent::GRAPHICS_2D);
        AddThing("drop", {&motion, &graphics});
        NObject::CMeshComponent mesh;
        // This is the colour that drops take over under "ParentColor" until a test changes the
        // tap's mesh.
        mesh.SetColor(0xFF336699u);
        AddThing("tap", {&mesh});
    }
    CGameObject* Spawn(const std::string& parameters)
    {
        return SpawnWithBehavior("tap", Behavior(Machine("DripFSM", "Idle", parameters)),
                                 {1, 2, 3});
    }
    // Selecting by definition leaves the tap itself out. The pointers let a test tell drops of an
    // earlier call from new ones.
    std::set<CGameObject*> Drops() const
    {
        std::set<CGameObject*> drops;
        Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("drop"), drops);
        return drops;
    }
};

TEST_F(DripTest, ADripReleasesHalfItsRateAtASteadyFrameRate)
{
    Spawn(Value("Rate", 10) + Value("SpawnRadius", 0) + "<DripObject>drop</DripObject>" +
          Vector("Velocity", {0, -3, 0}));
    // One second: 30 of the 60 steps drip and collect 30 x 1/60 = 0.5 s, which at 10 a second
    // gives 5 drops.
    Frames(60);
    // Drip runs in every other step and collects only those frames' physics time.
    EXPECT_EQ(Drops().size(), 5u);
}

TEST_F(DripTest, WithoutVariationEveryDripHasTheVelocityAndTheColour)
{
    Spawn(Value("Rate", 120) + Value("SpawnRadius", 0) + "<DripObject>drop</DripObject>" +
          Vector("Velocity", {0, 1, 0}) + Vector("Offset", {0, -1, 0}) +
          "<Color r=\"1\" g=\"0.5\" b=\"0\" a=\"1\"/>");
    // Two frames hold one dripping step, and its 1/60 s at 120 a second is worth two drops.
    Frames(2);
    const auto drops = Drops();
    // An empty set would let the loop below pass without checking anything.
    ASSERT_FALSE(drops.empty());
    for (CGameObject* drop : drops)
    {
        // Straight up gets its nudge.
        EXPECT_EQ(drop->Get<NObject::MotionComponent>()->GetVelocity(),
                  NMath::Vector3(0.0001f, 1, 0));
        // The tap's (1, 2, 3) plus the offset (0, -1, 0).
        EXPECT_EQ(PositionOf(drop), NMath::Vector3(1, 1, 3));
        // The channels are packed as alpha, red, green, blue; 0.5 x 255 = 127.5 is rounded up to
        // 0x80.
        EXPECT_EQ(
            static_cast<KovTest::CFakeGraphics*>(drop->Get<NObject::CGraphicsComponent>())->Color,
            0xFFFF8000u);
    }
}

TEST_F(DripTest, ParentColourFollowsTheOwnersColourAtEachDrip)
{
    CGameObject* tap = Spawn(Value("Rate", 30) + "<DripObject>drop</DripObject><ParentColor/>" +
                             Value("SpawnRadius", 2) + Value("VelocityVariation", 0.5f) +
                             Vector("Velocity", {0, -4, 0}));
    Frames(2);
    // Recolouring the live tap between drips tells a colour read at release from one kept since
    // the machine was set up.
    NObject::CMeshComponent::Of(*tap)->SetColor(0xFF00FF00u);
    const auto before = Drops();
    Frames(2);
    for (CGameObject* drop : Drops())
    {
        const uint32_t color =
            static_cast<KovTest::CFakeGraphics*>(drop->Get<NObject::CGraphicsComponent>())->Color;
        // A drop keeps the colour it was released with, so those already in the earlier set stay
        // at the old one.
        EXPECT_EQ(color, before.count(drop) ? 0xFF336699u : 0xFF00FF00u);
        // Within the spawn radius, and the speed within half again of 4.
        EXPECT_LE(NMath::Length(PositionOf(drop) - NMath::Vector3(1, 2, 3)), 2.0f + 1e-4f);
        const float speed = NMath::Length(drop->Get<NObject::MotionComponent>()->GetVelocity());
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 6.0f + 1e-4f);
    }
}

TEST_F(DripTest, ARateThatIsMissingZeroOrNegativeNeverDrips)
{
    // The empty string leaves the "Rate" element out altogether.
    for (const std::string& rate : {std::string(), Value("Rate", 0), Value("Rate", -5)})
    {
        Spawn(rate + "<DripObject>drop</DripObject>");
    }
    Frames(30);
    EXPECT_TRUE(Drops().empty());
    // One message per tap, although 30 frames have passed.
    EXPECT_EQ(Logs.ErrorCount("it never drips"), 3);
}

TEST_F(DripTest, ADripObjectThatNamesNoDefinitionIsSaidOnce)
{
    Spawn(Value("Rate", 60) + "<DripObject>nosuchthing</DripObject>");
    // Half a second at this rate brings several drips due, each of which would look the name up,
    // yet the log may hold one message.
    Frames(30);
    EXPECT_EQ(Logs.ErrorCount("no definition \"nosuchthing\""), 1);
    EXPECT_EQ(Logs.ErrorCount("Learn to type"), 0);
}

TEST_F(DecorationKindsTest, TheEmptyEmitterStaysInItsOnlyState)
{
    AddThing("thing");
    const CGameObject* object =
        SpawnWithBehavior("thing", Behavior(Machine("EmitterFSM", "InitEmitter")));
    Frames(3);
    EXPECT_EQ(StateOf(object, "EmitterFSM"), "InitEmitter");
}
} // namespace
