// The particle system without a device: the pool (its size, reuse, nothing lost when it is
// full), ageing and recycling, the update functions over a table of start states, the
// update lists (cached, unknown names skipped), the spawn kinds (the cone of directions,
// splats, reversed ranges, no textures) and the far-to-near sort of the draw.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "graphics/Graphics.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>

namespace
{
// A texture handle that only stands for identity: nothing here draws, and a texture can
// only be made by a device. The handle owns a byte and points at it.
NPlatform::TexturePtr StandInTexture()
{
    auto byte = std::make_shared<std::max_align_t>();
    return NPlatform::TexturePtr(byte, reinterpret_cast<NPlatform::CTexture*>(byte.get()));
}

class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobalSettings();
        NPlatform::SRand(7);
        g_pParticles = &Particles;
        g_FrameDelta = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        g_pParticles = nullptr;
        g_FrameDelta = 0.0f;
    }

    // An emitter that can spawn (one stand-in texture, never drawn here).
    SParticleEmitter Emitter(int count, float life)
    {
        SParticleEmitter emitter;
        emitter.Count = count;
        emitter.LifeRange = {life, life};
        emitter.Textures.push_back(Texture);
        return emitter;
    }

    // Every particle is either active or free, exactly once.
    void ExpectPoolWhole()
    {
        EXPECT_EQ(Particles.GetActiveCount() + Particles.GetFreeCount(),
                  Particles.GetCreatedCount());
    }

    LogCapture Log;
    CParticleManager Particles;
    NPlatform::TexturePtr Texture = StandInTexture();
};
} // namespace

TEST_F(ParticleTest, ThePoolHoldsTheConfiguredCountAndRefusesMore)
{
    ASSERT_TRUE(Particles.Init(1000));
    EXPECT_EQ(Particles.GetCreatedCount(), 1000u);
    EXPECT_EQ(Particles.GetFreeCount(), 1000u);
    SParticleEmitter emitter = Emitter(1200, 1.0f);
    emitter.SpawnRandom();
    EXPECT_EQ(Particles.GetActiveCount(), 1000u);
    EXPECT_EQ(Particles.TakeParticle(), nullptr);
    emitter.SpawnCone();
    EXPECT_EQ(Particles.GetActiveCount(), 1000u);
    ExpectPoolWhole();
    // Once they die the same records come back.
    g_FrameDelta = 1.0f;
    Particles.Update();
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
    ExpectPoolWhole();
    emitter.Count = 10;
    emitter.SpawnSuckingSphere();
    EXPECT_EQ(Particles.GetActiveCount(), 10u);
    Particles.KillAll();
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
    EXPECT_EQ(Particles.GetFreeCount(), 1000u);
    // No particles at all for a limit of 0 or less.
    ASSERT_TRUE(Particles.Init(-5));
    EXPECT_EQ(Particles.GetCreatedCount(), 0u);
    EXPECT_EQ(Particles.TakeParticle(), nullptr);
}

TEST_F(ParticleTest, ATakenParticleIsTheLastFreeOneResetExceptItsRectangle)
{
    Particles.Init(3);
    SParticle* first = Particles.TakeParticle();
    first->Life = 5.0f;
    first->Age = 1.0f;
    first->K = 3.0f;
    first->Color = {0, 0, 0, 0};
    first->Texture = Texture;
    first->Rect = {1, 2, 3, 4};
    first->UpdateList = Particles.GetUpdateFunctionList("gravity");
    Particles.KillAll();
    EXPECT_EQ(first->Texture, nullptr); // let go with the kill
    SParticle* again = Particles.TakeParticle();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Life, 0.0f);
    EXPECT_EQ(again->Age, 0.0f);
    EXPECT_EQ(again->K, 1.0f);
    EXPECT_EQ(again->Color, NMath::ColorF(1, 1, 1, 1));
    EXPECT_EQ(again->UpdateList, nullptr);
    EXPECT_EQ(again->Width, 1.0f);
    EXPECT_EQ(again->Rect, (NPlatform::IntRect{1, 2, 3, 4}));
}

TEST_F(ParticleTest, ParticlesDieOnceTheirAgeReachesTheirLife)
{
    Particles.Init(10);
    SParticle* zero = Particles.TakeParticle(); // life 0: gone at the first update
    SParticle* exact = Particles.TakeParticle();
    exact->Life = 0.5f;
    SParticle* longer = Particles.TakeParticle();
    longer->Life = 0.75f;
    g_FrameDelta = 0.25f;
    Particles.Update();
    EXPECT_EQ(Particles.GetActiveCount(), 2u);
    Particles.Update(); // age 0.5 = life: dead
    ASSERT_EQ(Particles.GetActiveCount(), 1u);
    EXPECT_EQ(Particles.GetActive()[0], longer);
    EXPECT_NE(zero, exact);
    // A paused frame ages nobody.
    g_FrameDelta = 0.0f;
    Particles.Update();
    EXPECT_EQ(Particles.GetActiveCount(), 1u);
    ExpectPoolWhole();
}

TEST_F(ParticleTest, UpdateFunctionsOverATableOfStartStates)
{
    Particles.Init(1);
    struct SCase
    {
        const char* list;
        float dt;
        SParticle start;
        NMath::Vector3 position, velocity;
        float angle;
        NMath::ColorF colour;
    };
    SParticle rest;
    rest.Life = 10.0f;
    rest.K = 2.0f;
    rest.Acceleration = {0, -10, 0};
    SParticle moving = rest;
    moving.Velocity = {1, 0, 0};
    moving.K = 1.5707964f; // a quarter turn per second
    moving.Acceleration = {0, 1, 0};
    SParticle fading;
    fading.Life = 2.0f;
    fading.Age = 0.0f;
    fading.StartColor = {1, 0, 0.5f, 1};
    fading.EndColor = {0, 1, 0.5f, 0};
    SParticle turning;
    turning.Life = 10.0f;
    turning.Angle = 6.0f;
    turning.Spin = 1.0f;
    SParticle backwards = turning;
    backwards.Angle = 0.1f;
    backwards.Spin = -1.0f;
    const SCase cases[] = {
        // From rest with k 2 and a = (0, -10, 0): v (0, -2, 0), the position 0.1 lower.
        {"gravity", 0.1f, rest, {0, -0.1f, 0}, {0, -2, 0}, 0, {1, 1, 1, 1}},
        // (1, 0, 0) turned a quarter about +y is (0, 0, -1); the position moves by the mean.
        {"spiral", 1.0f, moving, {0.5f, 0, -0.5f}, {0, 0, -1}, 0, {1, 1, 1, 1}},
        // At half of the life: the mean of the two colours (the age is counted first).
        {"colorlerp", 1.0f, fading, {}, {}, 0, {0.5f, 0.5f, 0.5f, 0.5f}},
        // 6 + 0.5 wraps past 2 pi; 0.1 - 0.5 wraps below 0.
        {"rotate", 0.5f, turning, {}, {}, 6.5f - 6.2831855f, {1, 1, 1, 1}},
        {"Rotate", 0.5f, backwards, {}, {}, 6.2831855f - 0.4f, {1, 1, 1, 1}},
        // Two functions in order.
        {"gravity,rotate", 0.5f, turning, {}, {}, 6.5f - 6.2831855f, {1, 1, 1, 1}},
    };
    for (const SCase& c : cases)
    {
        Particles.KillAll();
        SParticle* p = Particles.TakeParticle();
        const NPlatform::IntRect rect = p->Rect;
        *p = c.start;
        p->Rect = rect;
        p->UpdateList = Particles.GetUpdateFunctionList(c.list);
        g_FrameDelta = c.dt;
        Particles.Update();
        ASSERT_EQ(Particles.GetActiveCount(), 1u) << c.list;
        KovTest::ExpectNear(p->Position, c.position, 1e-5f);
        KovTest::ExpectNear(p->Velocity, c.velocity, 1e-5f);
        EXPECT_NEAR(p->Angle, c.angle, 1e-5f) << c.list;
        EXPECT_NEAR(p->Color.r, c.colour.r, 1e-6f) << c.list;
        EXPECT_NEAR(p->Color.g, c.colour.g, 1e-6f) << c.list;
        EXPECT_NEAR(p->Color.b, c.colour.b, 1e-6f) << c.list;
        EXPECT_NEAR(p->Color.a, c.colour.a, 1e-6f) << c.list;
    }
    EXPECT_EQ(Log.ErrorCount(), 0);
}

TEST_F(ParticleTest, UpdateListsAreCachedByLowerCaseTextAndSkipUnknownNames)
{
    Particles.Init(1);
    const ParticleUpdateList* a = Particles.GetUpdateFunctionList("gravity,ColorLerp");
    const ParticleUpdateList* b = Particles.GetUpdateFunctionList("GRAVITY,colorlerp");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->size(), 2u);
    // A misspelt name and a name after a space are skipped, each with one line, once.
    const ParticleUpdateList* c = Particles.GetUpdateFunctionList("gravty, colorlerp,rotate");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->size(), 1u);
    EXPECT_EQ((*c)[0], &SParticle::UpdateRotate);
    EXPECT_EQ(Log.ErrorCount("\"gravty\" is not known"), 1);
    EXPECT_EQ(Log.ErrorCount("\" colorlerp\" is not known"), 1);
    Particles.GetUpdateFunctionList("Gravty, ColorLerp,Rotate");
    EXPECT_EQ(Log.ErrorCount("is not known"), 2);
    // The unknown names did not enter the function table: a later list still skips them.
    EXPECT_TRUE(Particles.GetUpdateFunctionList("gravty")->empty());
    // A particle on such a list just ages.
    SParticle* p = Particles.TakeParticle();
    p->Life = 1.0f;
    p->UpdateList = Particles.GetUpdateFunctionList("gravty");
    Particles.Update();
    EXPECT_EQ(Particles.GetActiveCount(), 1u);
}

TEST_F(ParticleTest, SpawnFunctionsAreFoundByNameInAnyCase)
{
    Particles.Init(4);
    for (const char* name : {"random", "Cone", "SUCKINGSPHERE", "splat"})
    {
        EXPECT_NE(Particles.GetSpawnFunction(name), nullptr) << name;
    }
    EXPECT_EQ(Particles.GetSpawnFunction("fountain"), nullptr);
    SParticleEmitter emitter = Emitter(2, 1.0f);
    Particles.GetSpawnFunction("cone")(emitter);
    EXPECT_EQ(Particles.GetActiveCount(), 2u);
}

TEST_F(ParticleTest, ConeDirectionsStayInsideTheConeAndAreNeverZero)
{
    Particles.Init(2000);
    SParticleEmitter emitter = Emitter(2000, 1.0f);
    const NMath::Vector3 axis = NMath::Normalize(NMath::Vector3(1, 2, -3));
    emitter.Direction = axis;
    emitter.SpanAngle = 0.17453292f; // 10 degrees
    emitter.SpeedRange = {20, 30};
    emitter.RadiusRange = {1, 1};
    emitter.Origin = {5, 5, 5};
    emitter.SpawnCone();
    ASSERT_EQ(Particles.GetActiveCount(), 2000u);
    float widest = 0.0f;
    for (const SParticle* p : Particles.GetActive())
    {
        const float speed = NMath::Length(p->Velocity);
        ASSERT_GE(speed, 20.0f);
        ASSERT_LT(speed, 30.0f);
        const float angle = NMath::AngleBetween(p->Velocity, axis);
        ASSERT_LE(angle, emitter.SpanAngle + 1e-4f);
        widest = std::max(widest, angle);
        // Started one unit out along its own direction.
        KovTest::ExpectNear(p->Position, emitter.Origin + p->Velocity * (1.0f / speed), 1e-4f);
    }
    EXPECT_GT(widest, emitter.SpanAngle * 0.8f); // the cone is filled, not just its axis
}

TEST_F(ParticleTest, CommonValuesComeFromTheEmitterAndReversedRangesDrawWithinThem)
{
    Particles.Init(500);
    SParticleEmitter emitter = Emitter(500, 0.0f);
    emitter.LifeRange = {0.3f, 0.1f}; // reversed
    emitter.SizeRange = {0.6f, 0.4f};
    emitter.Width = 2.0f;
    emitter.Height = 4.0f;
    emitter.K = 20.0f;
    emitter.StartColor = {1, 0, 0, 1};
    emitter.EndColor = {1, 0, 0, 0};
    emitter.Rect = {0, 0, 64, 64};
    emitter.Acceleration = {0, -1, 0};
    NPlatform::TexturePtr other = StandInTexture();
    emitter.Textures.push_back(other);
    emitter.UpdateList = Particles.GetUpdateFunctionList("gravity,ColorLerp");
    emitter.SpawnRandom();
    int withOther = 0;
    for (const SParticle* p : Particles.GetActive())
    {
        ASSERT_GE(p->Life, 0.1f);
        ASSERT_LT(p->Life, 0.3f);
        const float size = p->Width / 2.0f;
        ASSERT_GE(size, 0.4f);
        ASSERT_LT(size, 0.6f);
        EXPECT_FLOAT_EQ(p->Height, 4.0f * size);
        EXPECT_EQ(p->K, 20.0f);
        EXPECT_EQ(p->Color, emitter.StartColor);
        EXPECT_EQ(p->StartColor, emitter.StartColor);
        EXPECT_EQ(p->EndColor, emitter.EndColor);
        EXPECT_EQ(p->Rect, emitter.Rect);
        EXPECT_EQ(p->UpdateList, emitter.UpdateList);
        KovTest::ExpectNear(p->Acceleration, {0, -1, 0});
        withOther += p->Texture == other;
    }
    // Both textures are used.
    EXPECT_GT(withOther, 150);
    EXPECT_LT(withOther, 350);
}

TEST_F(ParticleTest, SuckingSphereParticlesFallTowardsTheOrigin)
{
    Particles.Init(50);
    SParticleEmitter emitter = Emitter(50, 1.0f);
    emitter.Origin = {1, 2, 3};
    emitter.RadiusRange = {4, 4};
    emitter.SpeedRange = {2, 2};
    emitter.SpawnSuckingSphere();
    for (const SParticle* p : Particles.GetActive())
    {
        const NMath::Vector3 out = p->Position - emitter.Origin;
        EXPECT_NEAR(NMath::Length(out), 4.0f, 1e-4f);
        KovTest::ExpectNear(p->Velocity, out * (-2.0f / 4.0f), 1e-4f);
        KovTest::ExpectNear(p->Acceleration, out * (-1.0f / 4.0f), 1e-4f);
    }
}

TEST_F(ParticleTest, SplatsSpreadOverTheSurfaceAndTiltTowardsItsNormal)
{
    Particles.Init(300);
    SParticleEmitter emitter = Emitter(300, 1.0f);
    const NMath::Vector3 n(0, 1, 0);
    emitter.Direction = n;
    emitter.Origin = {10, 0, 0};
    emitter.SpanAngle = 0.5f;
    emitter.RadiusRange = {0.5f, 0.5f};
    emitter.SpeedRange = {3, 3};
    // Along the normal: the tangent comes from the random retry.
    emitter.Acceleration = {0, -9.81f, 0};
    emitter.SpawnSplat();
    ASSERT_EQ(Particles.GetActiveCount(), 300u);
    for (const SParticle* p : Particles.GetActive())
    {
        // origin + n + radius t', with t' in the surface.
        const NMath::Vector3 offset = p->Position - emitter.Origin - n;
        EXPECT_NEAR(NMath::Dot(offset, n), 0.0f, 1e-4f);
        EXPECT_NEAR(NMath::Length(offset), 0.5f, 1e-4f);
        // The velocity is t' tilted up towards n by at most the span.
        EXPECT_NEAR(NMath::Length(p->Velocity), 3.0f, 1e-3f);
        const float elevation = std::asin(NMath::Dot(p->Velocity, n) / 3.0f);
        EXPECT_GE(elevation, -1e-4f);
        EXPECT_LE(elevation, 0.5f + 1e-4f);
        EXPECT_NEAR(NMath::Dot(NMath::Normalize(p->Velocity - n * NMath::Dot(p->Velocity, n)),
                               NMath::Normalize(offset)),
                    1.0f, 1e-3f);
        KovTest::ExpectNear(p->Acceleration, emitter.Acceleration);
    }
    // A surface without a normal spawns nothing (and does not spin looking for a tangent).
    Particles.KillAll();
    emitter.Direction = {};
    emitter.SpawnSplat();
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
    EXPECT_TRUE(Log.Contains("splat particle emitter without a direction"));
}

TEST_F(ParticleTest, AnEmitterWithoutTexturesSpawnsNothing)
{
    Particles.Init(10);
    SParticleEmitter emitter;
    emitter.Count = 5;
    emitter.LifeRange = {1, 1};
    emitter.SpawnRandom();
    emitter.SpawnCone();
    emitter.Direction = {0, 1, 0};
    emitter.SpawnSplat();
    emitter.SpawnSuckingSphere();
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
    EXPECT_EQ(Log.ErrorCount("without textures spawns nothing"), 4);
    // Without a particle system nothing happens at all.
    g_pParticles = nullptr;
    Emitter(5, 1.0f).SpawnRandom();
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
}

TEST_F(ParticleTest, TheDrawGoesFarToNearAlongTheViewKeepingTheOrderOfEqualDepths)
{
    NGraphics::CGraphics renderer; // no device: the sort runs, the draws do nothing
    g_pGraphics = &renderer;
    Particles.Init(5);
    EXPECT_EQ(renderer.GetParticleRenderer(), &Particles);
    renderer.GetCamera().Init(); // at the origin, looking along +z
    const float depths[] = {5, 20, 10, 20, -3};
    std::vector<SParticle*> taken;
    for (float z : depths)
    {
        SParticle* p = Particles.TakeParticle();
        p->Position = {z * 0.5f, 7.0f, z}; // sideways offsets do not count
        p->Life = 1.0f;
        taken.push_back(p);
    }
    Particles.Render();
    const std::vector<SParticle*> expected = {taken[1], taken[3], taken[2], taken[0], taken[4]};
    EXPECT_EQ(Particles.GetActive(), expected);
    g_pGraphics = nullptr;
    {
        // A particle system that goes takes itself back from the renderer.
        CParticleManager other;
        g_pGraphics = &renderer;
        other.Init(1);
        EXPECT_EQ(renderer.GetParticleRenderer(), &other);
    }
    EXPECT_EQ(renderer.GetParticleRenderer(), nullptr);
    g_pGraphics = nullptr;
}
