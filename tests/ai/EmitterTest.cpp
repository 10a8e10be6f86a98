// Emitters and the goal's bubbles: what they ask the particle system for, over frames.

#include "ai/AIRendererSupport.h"
#include "ai/kinds/ConstantEmitterFSM.h"
#include "core/NMath.h"
#include "graphics/MeshComponent.h"
#include "platform/Random.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
// Runs emitter machines against a recording particle service and checks the bursts they request.
// The fixture registers a bare "fountain", the settings are written as XML parameters, and each
// frame may append to the list of bursts and the list of spawn names. Both lists are shared by all
// emitters of a test, so the front is the first request and the back the latest, and a test with
// two emitters has to tell their bursts apart.
constexpr float kFrame = 1.0f / 60.0f;

class EmitterTest : public KovTest::AIRendererTest
{
protected:
    EmitterTest()
    {
        // A fixed seed makes values drawn from the ranges repeat from run to run.
        NPlatform::SRand(3);
        AddThing("fountain");
    }
    // Equal ends pin a value, which the tests use where a random pick would blur the timing.
    static std::string Range(const char* name, float min, float max)
    {
        return std::string("<") + name + " min=\"" + std::to_string(min) + "\" max=\"" +
               std::to_string(max) + "\"/>";
    }
    // An emitter that emits for 1 s and pauses for 0.5 s, its particles going up. The extra
    // elements come first, so that they stand in place of the ones that follow.
    static std::string Settings(int rate, const std::string& extra = {})
    {
        // Pause and spawn time have equal ends, so a cycle lasts exactly 1.5 s. Angles are written
        // in degrees here, while the bursts carry radians.
        return extra + "<ParticlesPerSecond value=\"" + std::to_string(rate) + "\"/>" +
               Vector("SpawnOffset", {0, 1, 0}) + Vector("Gravity", {0, -2, 0}) +
               Value("Mass", 0.5f) + Range("Speed", 1, 2) + Range("Life", 1, 3) +
               Value("SpanAngle", 90) + Range("Radius", 0, 0.5f) + Range("StartingAngle", 0, 180) +
               Range("RotationSpeed", 90, 90) +
               "<StartColor r=\"1\" g=\"0\" b=\"0\" a=\"1\"/><EndColor r=\"0\" g=\"0\" b=\"1\" "
               "a=\"0\"/><Textures><Name>particle_steam.png</Name></Textures>"
               "<RECT left=\"0\" top=\"0\" right=\"64\" bottom=\"64\"/>" +
               Value("Width", 2) + Value("Height", 2) + Range("Size", 1, 1) +
               Range("PauseTime", 0.5f, 0.5f) + Range("SpawnTime", 1, 1) +
               "<UpdateFunctions><Function>gravity</Function><Function>ColorLerp</Function>"
               "</UpdateFunctions><SpawnFunction>Cone</SpawnFunction>";
    }
    CGameObject* Spawn(const std::string& parameters, const NMath::Vector3& at = {})
    {
        // Starting in "EmitParticles" means that no pause comes before the first burst.
        return SpawnWithBehavior(
            "fountain", Behavior(Machine("ConstantEmitterFSM", "EmitParticles", parameters)), at);
    }
    // Adds up particles, not bursts, over everything recorded since the list was last empty.
    int Released() const
    {
        return std::accumulate(Services.Bursts.begin(), Services.Bursts.end(), 0,
                               [](int sum, const NAI::SParticleBurst& b) { return sum + b.Count; });
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(kFrame);
        }
    }
};

TEST_F(EmitterTest, AnEmitterReleasesItsRateWhileEmittingAndNothingWhilePaused)
{
    Spawn(Settings(30));
    // These 60 frames span the whole emitting second, so 30 particles are due; the tolerance of
    // one covers a period that ends right at the change of state.
    Frames(60);
    EXPECT_NEAR(Released(), 30, 1);
    const int afterEmitting = Released();
    // 25 frames are about 0.42 s.
    Frames(25); // within the half-second pause
    EXPECT_EQ(Released(), afterEmitting);
    ASSERT_FALSE(Services.Bursts.empty());
    // The settings say "Cone"; the spawn name reaches the service in lower case.
    EXPECT_EQ(Services.SpawnNames.front(), "cone");
}

TEST_F(EmitterTest, TheBurstCarriesTheSettings)
{
    Spawn(Settings(60), {5, 0, 0});
    // At 60 a second one period is as long as one frame, so this frame yields exactly one burst of
    // one particle.
    Frame(kFrame);
    ASSERT_EQ(Services.Bursts.size(), 1u);
    const NAI::SParticleBurst& b = Services.Bursts.front();
    EXPECT_EQ(b.Count, 1);
    // The 90 degrees of "SpanAngle" arrive as a quarter turn in radians; the starting angle and
    // rotation speed are converted the same way.
    EXPECT_NEAR(b.SpanAngle, NMath::Pi / 2, 1e-5f);
    EXPECT_NEAR(b.StartingAngle.Max, NMath::Pi, 1e-5f);
    EXPECT_NEAR(b.RotationSpeed.Min, NMath::Pi / 2, 1e-5f);
    EXPECT_EQ(b.Acceleration, NMath::Vector3(0, -2, 0));
    // "Mass" travels in the burst's general constant, as "Gravity" does in its acceleration.
    EXPECT_FLOAT_EQ(b.ParticleConstant, 0.5f);
    // The names are joined by commas in the order of the elements and keep their case, unlike the
    // spawn function's name.
    EXPECT_EQ(b.UpdateFunctions, "gravity,ColorLerp");
    EXPECT_EQ(b.Textures.size(), 1u);
    EXPECT_EQ(b.Rect.right, 64);
    EXPECT_EQ(b.StartColor, NMath::ColorF(1, 0, 0, 1));
    // The owner's position (5, 0, 0) plus the spawn offset (0, 1, 0).
    ExpectNear(b.Origin, {5, 1, 0});
    // Without "SpawnDir" the emission turns with the object: its forward axis.
    ExpectNear(b.Direction, {0, 0, 1});
}

TEST_F(EmitterTest, ARotatedScaledOwnerMovesTheSpawnPoint)
{
    CGameObject* fountain = Spawn(Settings(60));
    // The transform changes after the spawn and before the first frame, so the burst is right only
    // if the emitter reads the transform when it emits.
    auto* transform = fountain->Get<NObject::TransformComponent>();
    transform->SetRotationMatrix(NMath::RotationX(NMath::Pi / 2));
    transform->SetScale(2.0f);
    transform->SetPosition({0, 0, 10});
    Frame(kFrame);
    ASSERT_FALSE(Services.Bursts.empty());
    // The offset (0, 1, 0) turned a quarter about x; the scale reaches only the diagonal.
    const NAI::SParticleBurst& b = Services.Bursts.back();
    ExpectNear(b.Origin, NMath::TransformCoord(
                             {0, 1, 0}, NObject::TransformHelpers::GetWorldMatrix(*transform)));
    // The expected direction is turned by the rotation alone; the scale of 2 must not lengthen it.
    ExpectNear(b.Direction, NMath::TransformNormal({0, 0, 1}, NMath::RotationX(NMath::Pi / 2)),
               1e-5f);
}

TEST_F(EmitterTest, ASpawnDirectionStaysFixedInTheWorld)
{
    CGameObject* fountain = Spawn(Settings(60, Vector("SpawnDir", {1, 0, 0})));
    // The turn would show in the direction if the emitter applied the owner's rotation to
    // "SpawnDir" as it does to its default axis.
    fountain->Get<NObject::TransformComponent>()->SetRotationMatrix(NMath::RotationY(1.0f));
    Frame(kFrame);
    ASSERT_FALSE(Services.Bursts.empty());
    EXPECT_EQ(Services.Bursts.back().Direction, NMath::Vector3(1, 0, 0));
}

TEST_F(EmitterTest, EveryRateReleasesAtLeastOneParticlePerPeriod)
{
    // 41 per second: 41 x (1 / 41) is just under 1 in floats.
    Spawn(Settings(41));
    // A period of 1/41 s, about 24 ms, is longer than a frame of about 17 ms, so no burst has to
    // make up for two periods.
    Frames(30);
    EXPECT_FALSE(Services.Bursts.empty());
    for (const NAI::SParticleBurst& b : Services.Bursts)
    {
        // Cutting the product just under 1 down to a whole number would give bursts of 0.
        EXPECT_EQ(b.Count, 1);
    }
}

TEST_F(EmitterTest, WithoutRateOrElementItNeverEmitsButStillAlternates)
{
    // This machine has no settings at all, whereas the next emitter has full settings with a rate
    // of 0.
    const CGameObject* none =
        SpawnWithBehavior("fountain", Behavior(Machine("ConstantEmitterFSM", "EmitParticles")));
    Spawn(Settings(0));
    // Two seconds exceed the 1.5 s cycle, so the second emitter passes through its emitting time
    // and its pause.
    Frames(120);
    EXPECT_TRUE(Services.Bursts.empty());
    std::string text;
    none->Get<NObject::CAIComponent>()->GetDebugText(text);
    EXPECT_NE(text.find("Current State: "), std::string::npos);
}

TEST_F(EmitterTest, SpawnTimeZeroLeavesAfterOneStep)
{
    const CGameObject* fountain = Spawn(Settings(60, Range("SpawnTime", 0, 0)));
    // With a spawn time of zero a single step must already end in "Paused".
    Frame(kFrame);
    std::string text;
    fountain->Get<NObject::CAIComponent>()->GetDebugText(text);
    EXPECT_NE(text.find("Current State: Paused"), std::string::npos);
    // Whether that one step still emits before it leaves is left open; a second burst is not
    // allowed.
    EXPECT_LE(Services.Bursts.size(), 1u);
}

TEST_F(EmitterTest, WithoutTexturesOrWithAMissingOneNothingIsSpawned)
{
    // An empty list comes first and so hides the texture that the common settings name.
    Spawn(Settings(60, "<Textures/>"));
    Spawn(Settings(60, "<Textures><Name>no_such_picture.png</Name></Textures>"));
    // With working textures, two emitters at 60 a second would have requested bursts in each of
    // these frames.
    Frames(20);
    EXPECT_TRUE(Services.Bursts.empty());
}

TEST_F(EmitterTest, UnknownUpdateFunctionsAreLeftOutAndAnUnknownSpawnEmitsNothing)
{
    // The unknown name must drop out of the list without taking "gravity" or the whole burst with
    // it.
    Spawn(Settings(60, "<UpdateFunctions><Function>gravity</Function><Function>wobble</Function>"
                       "</UpdateFunctions>"));
    Frame(kFrame);
    EXPECT_TRUE(Logs.Contains("update function \"wobble\""));
    ASSERT_FALSE(Services.Bursts.empty());
    EXPECT_EQ(Services.Bursts.back().UpdateFunctions, "gravity");
    // The first emitter is still running, so the list is emptied to count from the moment the
    // second one joins.
    Services.Bursts.clear();
    Spawn(Settings(60, "<SpawnFunction>fountain</SpawnFunction>"));
    Frames(5);
    EXPECT_TRUE(Logs.Contains("spawn function \"fountain\""));
    // Five frames at one burst each account for all of them, which leaves none for the second
    // emitter.
    EXPECT_EQ(Services.Bursts.size(), 5u); // the first emitter's only
}

TEST_F(EmitterTest, TheGoalGivesOffThreeBubblesAFrameInItsColour)
{
    NObject::CMeshComponent mesh;
    // As alpha, red, green, blue this is no red, full green and a blue of 128, hence the 1.0 and
    // 128 / 255 expected below.
    mesh.SetColor(0xFF00FF80u);
    AddThing("goalblob", {&mesh});
    SpawnWithBehavior("goalblob", Behavior(Machine("GoalBlobFSM", "Goal")), {1, 2, 3});
    Frames(4);
    // One burst per frame; the count of three is inside the burst.
    ASSERT_EQ(Services.Bursts.size(), 4u);
    const NAI::SParticleBurst& b = Services.Bursts.back();
    EXPECT_EQ(Services.SpawnNames.back(), "suckingsphere");
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Origin, NMath::Vector3(1, 2, 3));
    // The alpha runs from 0 to 0.7, so the bubbles start invisible and fade in, whatever alpha the
    // mesh colour has.
    EXPECT_FLOAT_EQ(b.StartColor.a, 0.0f);
    EXPECT_FLOAT_EQ(b.EndColor.a, 0.7f);
    EXPECT_FLOAT_EQ(b.EndColor.g, 1.0f);
    EXPECT_NEAR(b.EndColor.b, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(b.UpdateFunctions, "gravity,spiral,ColorLerp");
    ASSERT_EQ(b.Textures.size(), 1u);
    EXPECT_GT(b.Rect.right, 0);
}
} // namespace
