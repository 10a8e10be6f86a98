// The player's weapon component and the stream hose: weapons held, added and cloned, the
// definition element, and firing on a real renderer (for the camera and the bubble image):
// bullets per simulated second at one and at two physics steps a frame, the paint they
// carry, sputtering, the aim's sweep from the previous frame, and the first fire of a
// button held without a press edge.

#include "core/Color.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "game/StreamHoseWeapon.h"
#include "game/WeaponComponent.h"
#include "game/WeaponInput.h"
#include "object/DefinitionReader.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "platform/Random.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"
#include "support/RendererOnWindow.h"
#include "support/TempFolder.h"

#include <tinyxml.h>

#include <filesystem>

using namespace NObject;
using NObject::NWeapon::CStreamHoseWeapon;

namespace
{
// What the application would say about the frame.
struct SFakeInput final : NGame::IWeaponInput
{
    bool FireButtonWentDown() const override { return Pressed; }
    std::uint64_t FrameNumber() const override { return Frame; }
    bool Pressed = false;
    std::uint64_t Frame = 1;
};

ComponentPtr ReadWeapons(CDefinitionReader& reader, const char* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    SDefinitionContext context;
    context.Path = "test.xml";
    return reader.ReadComponent(*document.RootElement(), context);
}
} // namespace

TEST(WeaponComponentTest, HoldsOneHosePerTypeAndClonesFreshWeapons)
{
    CPlayerWeaponComponent component;
    EXPECT_EQ(component.GetCurrentIndex(), -1);
    EXPECT_FALSE(component.Fire({}, {0, 0, 1}, 1, 1, 1, 1, 7, false)); // nothing to fire
    component.AddWeapon(1);                                            // no such weapon
    EXPECT_EQ(component.GetWeaponCount(), 0u);
    EXPECT_EQ(component.GetCurrentIndex(), -1);
    component.AddWeapon(NWeapon::WEAPON_STREAM_HOSE);
    component.AddWeapon(NWeapon::WEAPON_STREAM_HOSE);
    EXPECT_EQ(component.GetWeaponCount(), 1u);
    EXPECT_EQ(component.GetCurrentIndex(), 0);
    ASSERT_NE(component.FindWeapon(NWeapon::WEAPON_STREAM_HOSE), nullptr);
    EXPECT_EQ(component.FindWeapon(1), nullptr);
    EXPECT_EQ(component.GetType(), COMPONENT_WEAPON);
    KovTest::ExpectNear(component.GetMuzzleOffset(), {0, 0, 0});

    // A clone owns weapons of its own, with their construction values.
    component.Fire({}, {0, 0, 1}, 1, 1, 1, 1, 7, false);
    const auto* hose = static_cast<CStreamHoseWeapon*>(component.GetCurrentWeapon());
    EXPECT_EQ(hose->GetPressure(), CStreamHoseWeapon::kMaxPressure);
    const ComponentPtr clone = component.Clone();
    const auto* copy = static_cast<CWeaponComponent*>(clone.get());
    ASSERT_EQ(copy->GetWeaponCount(), 1u);
    EXPECT_NE(copy->GetCurrentWeapon(), component.GetCurrentWeapon());
    EXPECT_EQ(static_cast<CStreamHoseWeapon*>(copy->GetCurrentWeapon())->GetPressure(), 0.0f);
}

TEST(WeaponComponentTest, TheDefinitionElementAddsAHosePerStreamHose)
{
    LogCapture log;
    CDefinitionReader reader;
    NGame::RegisterWeaponComponentReader(reader);
    const ComponentPtr two = ReadWeapons(reader, "<WeaponComponent><Type>PLAYER</Type>"
                                                 "<Weapon>STREAM_HOSE</Weapon>"
                                                 "<Weapon>ROCKETS</Weapon></WeaponComponent>");
    ASSERT_TRUE(dynamic_cast<CPlayerWeaponComponent*>(two.get()));
    EXPECT_EQ(static_cast<CWeaponComponent*>(two.get())->GetWeaponCount(), 1u);
    const ComponentPtr none =
        ReadWeapons(reader, "<WeaponComponent><Type>PLAYER</Type></WeaponComponent>");
    ASSERT_TRUE(none);
    EXPECT_EQ(static_cast<CWeaponComponent*>(none.get())->GetCurrentWeapon(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(ReadWeapons(reader, "<WeaponComponent><Type>ENEMY</Type></WeaponComponent>"));
    EXPECT_TRUE(log.Contains("WeaponComponent: \"Type\" must be PLAYER"));
}

namespace
{
class HoseTest : public KovTest::FactoryTest
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(KOV_SOURCE_DIR) / "data" / "Assets",
                                     Folder.Path() / "Assets");
        std::string error;
        const KovTest::RendererStart started = Renderer.Start("hose test", 64, 48, error);
        if (started == KovTest::RendererStart::NoDisplay)
        {
            GTEST_SKIP() << "no display: " << error;
        }
        ASSERT_EQ(started, KovTest::RendererStart::Ok) << error;
        Renderer.Graphics()->GetCamera().Init(); // at the origin, looking along +z
        Physics.Init();
        g_pPhysics = &Physics;
        Particles.Init(5000);
        g_pParticles = &Particles;
        NGame::SetWeaponInput(&Input);
        g_FrameDelta = 1.0f / 60.0f;
        NPlatform::SRand(99);
        const TransformComponent transform;
        const MotionComponent motion(0.0f, 0.0f);
        const KovTest::CFakeGraphics graphics;
        const CPlayerTeamComponent team;
        AddPrototype("HoseBullet", {&transform, &motion, &graphics, &team});
        Weapon.AddWeapon(NWeapon::WEAPON_STREAM_HOSE);
    }

    void TearDown() override
    {
        NGame::SetWeaponInput(nullptr);
        g_pParticles = nullptr;
        g_pPhysics = nullptr;
        g_FrameDelta = 0.0f;
        Factory.Shutdown();
        Renderer.Stop();
    }

    // One frame: physics simulates `steps` steps, then the hose fires once.
    std::size_t FireFrame(int steps, const NMath::Vector3& direction, float r, float g, float b,
                          float a, bool sputter = false)
    {
        const std::size_t before = Factory.GetDynamicObjects().size();
        g_FrameDelta = float(steps) / 60.0f;
        Physics.Update(float(steps) * CPhysicsEngine::kStep + 1e-5f);
        EXPECT_NEAR(Physics.GetSteppedTime(), float(steps) * CPhysicsEngine::kStep, 1e-6f);
        Weapon.Fire({100, 100, 100}, direction, r, g, b, a, 42, sputter);
        ++Input.Frame;
        Input.Pressed = false;
        return Factory.GetDynamicObjects().size() - before;
    }

    std::vector<CGameObject*> Bullets() const
    {
        return {Factory.GetDynamicObjects().begin(), Factory.GetDynamicObjects().end()};
    }

    static std::uint32_t ColourOf(const CGameObject* bullet)
    {
        return static_cast<const KovTest::CFakeGraphics*>(bullet->Get<CGraphicsComponent>())->Color;
    }

    KovTest::CTempFolder Folder{true};
    KovTest::CRendererOnWindow Renderer;
    CPhysicsEngine Physics;
    CParticleManager Particles;
    SFakeInput Input;
    CPlayerWeaponComponent Weapon;
};
} // namespace

TEST_F(HoseTest, ThreeBulletsAFrameAtOneStepAndSixAtTwo)
{
    const NMath::Vector3 ahead(0, 0, 1);
    Input.Pressed = true;
    EXPECT_EQ(FireFrame(1, ahead, 1, 1, 1, 0.7f), 3u); // 175 / 60 = 2.92, rounded up
    EXPECT_EQ(FireFrame(2, ahead, 1, 1, 1, 0.7f), 6u); // 175 / 30 = 5.83
    EXPECT_EQ(FireFrame(0, ahead, 1, 1, 1, 0.7f), 0u); // no step, no bullet
    // Bullets per simulated second, at 60 and at 30 frames a second: each frame rounds up.
    std::size_t at60 = 0, at30 = 0;
    for (int i = 0; i < 60; ++i)
    {
        at60 += FireFrame(1, ahead, 1, 1, 1, 0.7f);
    }
    for (int i = 0; i < 30; ++i)
    {
        at30 += FireFrame(2, ahead, 1, 1, 1, 0.7f);
    }
    EXPECT_EQ(at60, 180u);
    EXPECT_EQ(at30, 180u);
    // Every bullet belongs to the shooter and flies at the full pressure.
    for (const CGameObject* bullet : Bullets())
    {
        EXPECT_EQ(bullet->Get<CTeamComponent>()->GetTeam(), 42);
        EXPECT_NEAR(NMath::Length(bullet->Get<MotionComponent>()->GetVelocity()),
                    CStreamHoseWeapon::kMaxPressure, 0.01f);
    }
}

TEST_F(HoseTest, WhiteKeepsTheShotsAlphaAndPaintTremblesAtFullAlpha)
{
    Input.Pressed = true;
    FireFrame(1, {0, 0, 1}, 1, 1, 1, 0.7f);
    for (const CGameObject* bullet : Bullets())
    {
        EXPECT_EQ(ColourOf(bullet), 0xB3FFFFFFu); // 0.7 x 255 + 0.5 = 179
    }
    Factory.DestroyDynamicObjects();
    Factory.PurgeDeadObjects();
    // Green: exact until the first jitter, then within 0.1 of it, always at alpha 255.
    FireFrame(1, {0, 0, 1}, 0, 1, 0, 0.7f);
    for (const CGameObject* bullet : Bullets())
    {
        EXPECT_EQ(ColourOf(bullet), 0xFF00FF00u);
    }
    bool trembled = false;
    for (int i = 0; i < 150; ++i)
    {
        Factory.DestroyDynamicObjects();
        Factory.PurgeDeadObjects();
        FireFrame(1, {0, 0, 1}, 0, 1, 0, 0.7f);
        for (const CGameObject* bullet : Bullets())
        {
            const std::uint32_t c = ColourOf(bullet);
            ASSERT_EQ(c >> 24, 255u);
            ASSERT_LE((c >> 16) & 0xFF, 26u);
            ASSERT_GE((c >> 8) & 0xFF, 229u);
            ASSERT_LE(c & 0xFF, 26u);
            trembled |= c != 0xFF00FF00u;
        }
    }
    EXPECT_TRUE(trembled);
}

TEST_F(HoseTest, SputteringMakesBubblesButNoBullets)
{
    Input.Pressed = true;
    EXPECT_EQ(FireFrame(1, {0, 0, 1}, 0, 1, 0, 0.7f, true), 0u);
    ASSERT_EQ(Particles.GetActiveCount(), 6u); // two a bullet that was not made
    for (const SParticle* bubble : Particles.GetActive())
    {
        // From the muzzle (8 ahead, 1.5 down, 0.5 right of the camera), one unit out.
        const NMath::Vector3 out = bubble->Position - NMath::Vector3(0.5f, -1.5f, 8.0f);
        EXPECT_NEAR(NMath::Length(out), 1.0f, 1e-4f);
        EXPECT_LE(NMath::AngleBetween(out, {0, 0, 1}), 0.1746f);
        EXPECT_EQ(bubble->Color, NMath::ColorF(0, 1, 0, 1));
        EXPECT_EQ(bubble->EndColor, NMath::ColorF(0, 1, 0, 0));
        EXPECT_GT(bubble->Rect.right, 0);
        ASSERT_TRUE(bubble->Texture);
    }
}

TEST_F(HoseTest, ThePressedFrameSpraysAlongTheAimAndLaterFramesSweep)
{
    const NMath::Vector3 first = NMath::Normalize(NMath::Vector3(0, 0, 1));
    const NMath::Vector3 second = NMath::Normalize(NMath::Vector3(1, 0, 1));
    Input.Pressed = true;
    FireFrame(1, first, 1, 1, 1, 1);
    for (const CGameObject* bullet : Bullets())
    {
        // Within the 1 degree cone of the aim (D = 0).
        EXPECT_LE(NMath::AngleBetween(bullet->Get<MotionComponent>()->GetVelocity(), first),
                  0.0175f);
    }
    // The next frame, held: its bullets sweep from the last aim towards the new one.
    Factory.DestroyDynamicObjects();
    Factory.PurgeDeadObjects();
    FireFrame(2, second, 1, 1, 1, 1);
    const std::vector<CGameObject*> swept = Bullets();
    ASSERT_EQ(swept.size(), 6u);
    EXPECT_LE(NMath::AngleBetween(swept.front()->Get<MotionComponent>()->GetVelocity(), first),
              0.0175f);
    float previous = -1.0f;
    for (const CGameObject* bullet : swept)
    {
        const float turned =
            NMath::AngleBetween(bullet->Get<MotionComponent>()->GetVelocity(), first);
        EXPECT_GT(turned, previous - 0.035f); // growing, give or take the cone
        previous = turned;
    }
    EXPECT_GT(previous, 0.4f); // most of the way to 45 degrees
    // A new press starts at the aim again.
    Factory.DestroyDynamicObjects();
    Factory.PurgeDeadObjects();
    Input.Pressed = true;
    FireFrame(1, first, 1, 1, 1, 1);
    for (const CGameObject* bullet : Bullets())
    {
        EXPECT_LE(NMath::AngleBetween(bullet->Get<MotionComponent>()->GetVelocity(), first),
                  0.0175f);
    }
}

TEST_F(HoseTest, AButtonHeldWithoutAPressStillFiresAlongTheAim)
{
    // Held through the pick-up: the first fire ever sees no press edge. Its bullets must
    // not come from a zero direction.
    const NMath::Vector3 aim = NMath::Normalize(NMath::Vector3(0, 1, 1));
    Input.Pressed = false;
    ASSERT_EQ(FireFrame(1, aim, 1, 1, 1, 1), 3u);
    for (const CGameObject* bullet : Bullets())
    {
        const NMath::Vector3 v = bullet->Get<MotionComponent>()->GetVelocity();
        EXPECT_NEAR(NMath::Length(v), CStreamHoseWeapon::kMaxPressure, 0.01f);
        EXPECT_LE(NMath::AngleBetween(v, aim), 0.0175f);
    }
    // The same after frames without fire (a transition): no sweep from the old aim.
    Factory.DestroyDynamicObjects();
    Factory.PurgeDeadObjects();
    Input.Frame += 30;
    const NMath::Vector3 turned(1, 0, 0);
    FireFrame(1, turned, 1, 1, 1, 1);
    for (const CGameObject* bullet : Bullets())
    {
        EXPECT_LE(NMath::AngleBetween(bullet->Get<MotionComponent>()->GetVelocity(), turned),
                  0.0175f);
    }
}

TEST_F(HoseTest, BulletsLeadTheMuzzleByThePlayersMotion)
{
    CSession session;
    auto player = std::make_unique<SPlayerInfo>();
    const MotionComponent motion(0.0f, 0.0f);
    CGameObject* body =
        AddPrototype("Body", {&motion}) >= 0 ? Factory.CreateObject("Body") : nullptr;
    ASSERT_TRUE(body);
    body->Get<MotionComponent>()->SetVelocity({60, 0, 0});
    player->PlayerObject = body;
    session.LocalPlayer = player.get();
    session.Players.push_back(std::move(player));
    g_pSession = &session;
    Input.Pressed = true;
    FireFrame(1, {0, 0, 1}, 1, 1, 1, 1);
    g_pSession = nullptr;
    // The first bullet (f = 0) starts at the muzzle + velocity x frame time: 1 to the right.
    KovTest::ExpectNear(Bullets().front()->Get<TransformComponent>()->GetPosition(),
                        {1.5f, -1.5f, 8.0f}, 1e-4f);
}
