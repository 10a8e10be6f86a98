// The first-person gun and the stick arrow, driven by a local player the test sets.

#include "ai/AITestSupport.h"
#include "ai/kinds/FPSGunFSM.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// There is no real player: the tests set fields of Services, a frame carries them into the
// machines, and what the gun reports, such as its color, paint and readiness, is read back from
// the same place.
class PlayerKindsTest : public KovTest::AITest
{
protected:
    PlayerKindsTest()
    {
        g_pGraphics = &Graphics;
        const NObject::RelativeTransformComponent relative;
        NObject::CMeshComponent mesh;
        NObject::CGameObject gun;
        // One local object serves as the pattern for two prototypes: it is cloned as the gun,
        // renamed, and cloned again for the paint icons, which the gun creates itself.
        gun.SetName("gunobject");
        gun.SetComponent(relative.Clone());
        gun.SetComponent(mesh.Clone());
        Factory.AddPrototype(NObject::CGameObject::Clone(gun));
        gun.SetName("gun_can");
        Factory.AddPrototype(NObject::CGameObject::Clone(gun));
        const NObject::MotionComponent motion(0.0f, 0.0f);
        AddThing("localplayer", {&motion});
        Player = Factory.CreateObject("localplayer");
        Services.PlayerObject = Player;
    }
    // The global points at a member of this fixture and would dangle once the fixture is gone.
    ~PlayerKindsTest() override { g_pGraphics = nullptr; }

    std::string StateOf(const CGameObject* object)
    {
        std::string text;
        object->Get<NObject::CAIComponent>()->GetDebugText(text);
        // Unlike the movers' version this takes the first "Current State: " in the text and cuts
        // before the slash, so states are compared by their bare names.
        const std::size_t start = text.find("Current State: ") + 15;
        return text.substr(start, text.find('/', start) - start);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(kFrame);
        }
    }
    // Steps before it checks, so the smallest result is 1; after 600 frames, 10 s, it fails the
    // test and returns -1.
    int FramesUntil(const CGameObject* object, const std::string& state)
    {
        for (int frame = 1; frame <= 600; ++frame)
        {
            Frame(kFrame);
            if (StateOf(object) == state)
            {
                return frame;
            }
        }
        ADD_FAILURE() << "never reached " << state;
        return -1;
    }
    static bool Shown(const CGameObject* object)
    {
        return NObject::CMeshComponent::Of(*object)->IsVisible();
    }
    std::vector<CGameObject*> Icons() const
    {
        // The set is ordered by address, so the order says nothing about which paint an icon
        // belongs to. Icon therefore searches by texture.
        std::set<CGameObject*> icons;
        Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("gun_can"), icons);
        return {icons.begin(), icons.end()};
    }
    // The icons by texture name.
    const CGameObject* Icon(const std::string& texture) const
    {
        for (const CGameObject* icon : Icons())
        {
            if (NObject::CMeshComponent::Of(*icon)->GetTextureName() == texture)
            {
                return icon;
            }
        }
        // Shown uses its argument without a null check, so a test must ask for a texture that one
        // of the icons has.
        return nullptr;
    }
    CGameObject* SpawnGun()
    {
        return SpawnWithBehavior("gunobject", Behavior(Machine("FPSGunFSM", "Inactive")));
    }
    // A gun that the player has taken, up and idle.
    CGameObject* TakenGun(std::uint32_t paints = 0)
    {
        // The local player has to be set or the gun ignores HasGun. The paints are a bit mask, bit
        // 0 for paint 0, and 0 means none yet.
        Services.LocalPlayer = true;
        Services.UnlockedPaints = paints;
        CGameObject* gun = SpawnGun();
        Services.HasGun = true;
        FramesUntil(gun, "Idle");
        return gun;
    }

    NGraphics::CGraphics Graphics;
    CGameObject* Player = nullptr;
};

TEST_F(PlayerKindsTest, AGunNotTakenStaysHiddenWithoutIcons)
{
    Services.LocalPlayer = true;
    CGameObject* gun = SpawnGun();
    Frames(30);
    EXPECT_EQ(StateOf(gun), "Inactive");
    EXPECT_FALSE(Shown(gun));
    // Icons come with taking the gun, not with spawning it.
    EXPECT_TRUE(Icons().empty());
}

TEST_F(PlayerKindsTest, WithoutALocalPlayerTheGunDoesNothing)
{
    CGameObject* gun = SpawnGun();
    Services.HasGun = true;
    Frames(30);
    EXPECT_EQ(StateOf(gun), "Inactive");
    EXPECT_TRUE(Icons().empty());
}

TEST_F(PlayerKindsTest, TakingTheGunWithNoPaintRaisesItWhiteWithNoIcon)
{
    Services.LocalPlayer = true;
    CGameObject* gun = SpawnGun();
    Services.HasGun = true;
    Frame(kFrame);
    EXPECT_EQ(StateOf(gun), "Up");
    EXPECT_TRUE(Shown(gun));
    EXPECT_EQ(Services.Color, 0xFFFFFFFFu);
    // It starts 2.5 units below the view and rises over 0.2 s.
    ExpectNear(PositionOf(gun), {0, -2.5f, 0}, 1e-4f);
    // Six frames are 0.1 s, half of the rise, so the gun is at -1.25.
    Frames(6);
    ExpectNear(PositionOf(gun), {0, -2.5f * (1.0f - 6.0f * kFrame / 0.2f), 0}, 1e-3f);
    EXPECT_FALSE(Services.GunReady);
    // The whole rise takes 0.2 s, 12 frames, of which six are done.
    EXPECT_EQ(FramesUntil(gun, "Idle"), 6);
    EXPECT_TRUE(Services.GunReady);
    ExpectNear(PositionOf(gun), {0, 0, 0}, 1e-4f);
    // All three icons are there from the start and stay hidden until their paint is unlocked.
    ASSERT_EQ(Icons().size(), 3u);
    for (const CGameObject* icon : Icons())
    {
        EXPECT_FALSE(Shown(icon));
    }
}

TEST_F(PlayerKindsTest, EachPickUpLowersSwitchesPaintAndRaisesTheGun)
{
    CGameObject* gun = TakenGun();
    // The colors are given as red, green, blue, alpha, while the packed value checked below has
    // alpha on top: this green becomes 0xFF00FF00.
    g_Settings.PaintColors[0] = {0, 1, 0, 1};
    g_Settings.PaintColors[1] = {1, 0, 0, 1};
    Services.UnlockedPaints = 1;
    Frame(kFrame);
    EXPECT_EQ(StateOf(gun), "Pickup");
    EXPECT_FALSE(Services.GunReady);
    EXPECT_EQ(FramesUntil(gun, "Down"), 1);
    // Lowering 2.5 units in 0.2 s.
    Frames(6);
    ExpectNear(PositionOf(gun), {0, -2.5f * 6.0f * kFrame / 0.2f, 0}, 1e-3f);
    FramesUntil(gun, "Up");
    // The paint changes while the gun is down, out of view, so it is already the new one when the
    // gun comes up.
    EXPECT_EQ(Services.CurrentPaint, 0);
    EXPECT_EQ(Services.Color, 0xFF00FF00u);
    FramesUntil(gun, "Idle");
    EXPECT_TRUE(Services.GunReady);
    EXPECT_TRUE(Shown(Icon("obj_can_jump.png")));
    EXPECT_FALSE(Shown(Icon("obj_can_speed.png")));

    // 3 keeps bit 0 and adds bit 1. Only the new bit counts as a pick-up, so the gun switches to
    // paint 1 while the first icon stays shown.
    Services.UnlockedPaints = 3;
    FramesUntil(gun, "Up");
    EXPECT_EQ(Services.CurrentPaint, 1);
    EXPECT_EQ(Services.Color, 0xFFFF0000u);
    FramesUntil(gun, "Idle");
    EXPECT_TRUE(Shown(Icon("obj_can_jump.png")));
    EXPECT_TRUE(Shown(Icon("obj_can_speed.png")));
    EXPECT_FALSE(Shown(Icon("obj_can_stick.png")));
}

TEST_F(PlayerKindsTest, TwoPaintsInOneFrameSwitchToTheHigherBit)
{
    CGameObject* gun = TakenGun();
    // Bits 0 and 2 are set together; a single switch follows, to paint 2.
    Services.UnlockedPaints = 1 | 4;
    FramesUntil(gun, "Up");
    EXPECT_EQ(Services.CurrentPaint, 2);
}

TEST_F(PlayerKindsTest, TheGunSwaysOnlyWhileThePlayerWalksOnTheGround)
{
    CGameObject* gun = TakenGun();
    Player->Get<NObject::MotionComponent>()->SetVelocity({75, 0, 0});
    Frames(10);
    // In the air: the phase stands still.
    ExpectNear(PositionOf(gun), {0, 0, 0}, 1e-5f);
    // A contact that names the player is enough to count as standing on the ground; the other
    // fields play no part here.
    Physics_::CollisionData contact;
    contact.objectIdA = std::uint32_t(Player->GetId());
    Services.Contacts.push_back(contact);
    // At 75 units per second the phase runs one unit per second: a quarter period is 0.375 s.
    Player->Get<NObject::MotionComponent>()->SetVelocity({75, 0, 0});
    // The update is called directly with one long step, and the clock is advanced by the same
    // amount to agree with it. The full period is 1.5 s, so after 0.375 s the sideways swing is at
    // its peak of 0.15.
    g_FrameDelta = 0.375f;
    AdvanceClock(0.375);
    Engine.Update();
    ExpectNear(PositionOf(gun), {0.15f, 0.0f, 0}, 1e-4f);
    // Standing still: no bob.
    Player->Get<NObject::MotionComponent>()->SetVelocity({0, 0, 0});
    // The frame time is still 0.375 s, so a running phase would show. The gun stays at 0.15 rather
    // than swinging back to the middle.
    Engine.Update();
    ExpectNear(PositionOf(gun), {0.15f, 0.0f, 0}, 1e-4f);
}

TEST_F(PlayerKindsTest, TheGunFollowsTheCameraAndItsView)
{
    Graphics.GetCamera().SetPosition({1, 2, 3});
    Graphics.GetCamera().Look = {1, 0, 0};
    Graphics.GetCamera().Up = {0, 1, 0};
    // Looking along x with y up, the camera's right is up cross look, which is (0, 0, -1).
    ExpectNear(FPSGunFSM::CameraToWorld({1, 0, 0}), {0, 0, -1}, 1e-5f);
    Services.LocalPlayer = true;
    CGameObject* gun = SpawnGun();
    Services.HasGun = true;
    Frame(kFrame);
    ExpectNear(PositionOf(gun), Graphics.GetCamera().GetPosition() + NMath::Vector3(0, -2.5f, 0),
               1e-4f);
}

TEST_F(PlayerKindsTest, DestroyingTheGunTakesItsIconsWithIt)
{
    CGameObject* gun = TakenGun();
    ASSERT_EQ(Icons().size(), 3u);
    Factory.DestroyObject(gun);
    // One purge takes the gun, and with it the icons are given up; the second purge collects
    // those.
    Factory.PurgeDeadObjects();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Icons().empty());
}

class StickArrowTest : public PlayerKindsTest
{
protected:
    StickArrowTest()
    {
        AddThing("CameraObject");
        Camera = Factory.CreateObject("CameraObject");
        // Away from the origin, so an arrow placed without regard to the camera object would show
        // up in the positions.
        Camera->Get<NObject::TransformComponent>()->SetPosition({10, 0, 0});
        const NObject::RelativeTransformComponent relative;
        const KovTest::CFakeGraphics graphics(NObject::CGraphicsComponent::GRAPHICS_2D);
        NObject::CGameObject arrow;
        arrow.SetName("stickarrow");
        arrow.SetComponent(relative.Clone());
        arrow.SetComponent(graphics.Clone());
        Factory.AddPrototype(NObject::CGameObject::Clone(arrow));
        Services.LocalPlayer = true;
        // With this default entry the player does not count as stuck: the arrow stays hidden until
        // Stuck sets a time.
        Services.Stick[Player->GetId()] = NAI::SStickState{};
    }
    CGameObject* SpawnArrow()
    {
        return SpawnWithBehavior("stickarrow", Behavior(Machine("StickArrowFSM", "Invisible")));
    }
    static bool Visible(const CGameObject* arrow)
    {
        // The unchecked cast holds only because the prototype above was given the fake graphics.
        return static_cast<const KovTest::CFakeGraphics*>(arrow->Get<NObject::CGraphicsComponent>())
            ->Visible;
    }
    void Stuck(float seconds) { Services.Stick[Player->GetId()].SecondsSinceStuck = seconds; }

    CGameObject* Camera = nullptr;
};

TEST_F(StickArrowTest, TheArrowRidesTheCameraObject)
{
    CGameObject* arrow = SpawnArrow();
    ExpectNear(PositionOf(arrow), {10 - 2.38f, 0, 6}, 1e-4f);
    // Set between the two spawns: each arrow is placed when it is spawned, with no frame run, and
    // the wide one sits at 6.5 instead of 7.62.
    g_Settings.bWidescreen = true;
    CGameObject* wide = SpawnArrow();
    ExpectNear(PositionOf(wide), {10 - 3.5f, 0, 6}, 1e-4f);
}

TEST_F(StickArrowTest, TheArrowShowsWhileThePlayerSticks)
{
    CGameObject* arrow = SpawnArrow();
    Frame(kFrame);
    EXPECT_FALSE(Visible(arrow));
    Stuck(0.1f);
    Frame(kFrame);
    EXPECT_TRUE(Visible(arrow));
    EXPECT_EQ(StateOf(arrow), "Visible");
    // 0.1 s after sticking the arrow shows and at 0.3 s it is gone, so the limit lies between the
    // two.
    Stuck(0.3f);
    Frame(kFrame);
    EXPECT_FALSE(Visible(arrow));
}

TEST_F(StickArrowTest, WithTheDisplayHiddenTheArrowStaysHiddenWithoutFlicker)
{
    CGameObject* arrow = SpawnArrow();
    // Just stuck, so the hidden display alone keeps the arrow away. State and visibility are
    // checked after each frame because a flicker could last for a single one.
    Stuck(0.0f);
    Services.HudVisible = false;
    for (int i = 0; i < 10; ++i)
    {
        Frame(kFrame);
        EXPECT_EQ(StateOf(arrow), "Invisible");
        EXPECT_FALSE(Visible(arrow));
    }
    Services.HudVisible = true;
    Frame(kFrame);
    EXPECT_TRUE(Visible(arrow));
}

TEST_F(StickArrowTest, WithoutACameraObjectTheArrowIsLoggedAndStays)
{
    // The camera object has to be gone before the spawn, which is when the arrow looks for it and
    // logs.
    Factory.DestroyObject(Camera);
    Factory.PurgeDeadObjects();
    SpawnArrow();
    EXPECT_TRUE(Logs.Contains("no \"CameraObject\" object"));
}
} // namespace

namespace
{
TEST_F(PlayerKindsTest, DataThatOutlivesTheFactoryMarksNothingDead)
{
    // At exit the factory goes first and frees the gun; its data then lets go of icons the
    // factory no longer has. Nothing may reach the freed objects.
    TakenGun(1);
    // Without icons the data would have nothing to let go of and the shutdown below would prove
    // nothing.
    ASSERT_EQ(Icons().size(), 3u);
    Engine.Shutdown();
    Factory.Shutdown();
    EXPECT_EQ(FPSGunFSM::GetInstance()->GetClientCount(), 0u);
}
} // namespace
