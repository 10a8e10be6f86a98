// The player command handlers with their numbers: ground and air acceleration, speed caps
// and friction, the ground test, look, fire through the weapon, paint keys and the wheel,
// remote bullets, and the game logic's own reading of the pause key and the cameras.

#include "GameTestSupport.h"

#include "core/NMath.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KovTest;
using KovTest::ExpectNear;
using NMath::Vector3;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

class PlayerCommandsTest : public GameTest
{
protected:
    PlayerCommandsTest()
    {
        g_Settings.PaintColors[0] = {0.0f, 1.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[1] = {1.0f, 0.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[2] = {0.0f, 0.0f, 1.0f, 0.5f};
        Player = &SpawnLocalPlayer();
    }

    void Move(float x, float z)
    {
        auto move = MakeGameMessage<SMoveMessage>();
        move->PlayerId = Player->Id;
        move->Input = {x, 0, z};
        Logic.OnPlayerMove(*move);
    }
    Vector3 Velocity() const { return MotionOf(Player->PlayerObject).GetVelocity(); }
    void SetVelocity(const Vector3& v) { MotionOf(Player->PlayerObject).SetVelocity(v); }

    void Fire(bool left)
    {
        auto fire = MakeGameMessage<SFireMessage>();
        fire->PlayerId = Player->Id;
        fire->Left = left;
        Logic.OnFire(*fire);
    }
    const std::vector<CRecordingWeapon::SShot>& Shots() const
    {
        return WeaponOf(Player->PlayerObject).Shots;
    }

    SPlayerInfo* Player = nullptr;
};
} // namespace

TEST_F(PlayerCommandsTest, StandingStillOnTheGroundFrictionTakesAThirdOrAtMostFourTenths)
{
    TouchGround(*Player->PlayerObject, {0, 1, 0});
    SetVelocity({10, 0, 0});
    g_FrameDelta = kFrame;
    Move(0, 0);
    ExpectNear(Velocity(), {10.0f * (1.0f - 1.0f / 3.0f), 0, 0}, 1e-4f);
    SetVelocity({10, 0, 0});
    g_FrameDelta = 2 * kFrame;
    Move(0, 0);
    ExpectNear(Velocity(), {6, 0, 0}, 1e-4f);
}

TEST_F(PlayerCommandsTest, GroundAccelerationIsCappedAtSeventyFive)
{
    TouchGround(*Player->PlayerObject, {0, 1, 0});
    Move(0, 1);
    ExpectNear(Velocity(), {0, 0, 700.0f * kFrame}, 1e-4f);
    Move(1, 0); // sideways adds along x, no friction while moving
    ExpectNear(Velocity(), {700.0f * kFrame, 0, 700.0f * kFrame}, 1e-4f);
    SetVelocity({0, 0, 74});
    Move(0, 1);
    ExpectNear(Velocity(), {0, 0, 75}, 1e-4f);
    // W and S together: no acceleration and, standing on the ground, friction.
    SetVelocity({0, 0, 30});
    Move(0, 0);
    ExpectNear(Velocity(), {0, 0, 20}, 1e-4f);
}

TEST_F(PlayerCommandsTest, AFallFasterThanTheAirCapIsNotCutButCannotGrow)
{
    SetVelocity({0, -50, 100});
    Move(0, 1);
    EXPECT_NEAR(Velocity().z, 100.0f, 1e-3f);
    EXPECT_NEAR(Velocity().y, -50.0f, 1e-4f);
    // Slower than the cap, the air gives 700 x 0.05 (the buffs' idle time is past a second).
    SetVelocity({0, 0, 10});
    Move(0, 1);
    EXPECT_NEAR(Velocity().z, 10.0f + 35.0f * kFrame, 1e-4f);
}

TEST_F(PlayerCommandsTest, AContactAtSixtyDegreesIsNotGround)
{
    // The normal's up component is exactly 0.5: not ground, so air control.
    TouchGround(*Player->PlayerObject, {0.8660254f, 0.5f, 0});
    EXPECT_FALSE(Logic.HasGroundContact(*Player->PlayerObject));
    Move(0, 1);
    EXPECT_NEAR(Velocity().z, 35.0f * kFrame, 1e-4f);

    Physics.GetWorld()->ClearContacts();
    TouchGround(*Player->PlayerObject, {0.8f, 0.6f, 0});
    EXPECT_TRUE(Logic.HasGroundContact(*Player->PlayerObject));
}

TEST_F(PlayerCommandsTest, GroundNormalsAreTurnedTowardsThePlayer)
{
    // The player as the contact's second object: the normal points away from it.
    Physics_::CollisionData contact;
    contact.objectIdA = 999;
    contact.collisionTypeA = NObject::ENVIRONMENT;
    contact.objectIdB = std::uint32_t(Player->PlayerObject->GetId());
    contact.collisionTypeB = NObject::PLAYER;
    contact.normal = {0, -1, 0};
    Physics.GetWorld()->AddContact(contact);
    EXPECT_TRUE(Logic.HasGroundContact(*Player->PlayerObject));
}

TEST_F(PlayerCommandsTest, OnASlopeTheInputFollowsTheGround)
{
    const Vector3 normal = NMath::Normalize({0, 1, -1}); // rising ahead
    TouchGround(*Player->PlayerObject, normal);
    Move(0, 1);
    const Vector3 along = NMath::Normalize({0, 1, 1});
    ExpectNear(Velocity(), along * (700.0f * kFrame), 1e-3f);
}

TEST_F(PlayerCommandsTest, AGroundNormalAlongTheForwardAxisFallsBackToTheObjectsAxes)
{
    // Mid stick-turn: the object's forward axis points straight up.
    TransformOf(Player->PlayerObject).SetRotationMatrix(NMath::RotationX(-NMath::Pi / 2));
    TouchGround(*Player->PlayerObject, {0, 1, 0});
    Move(0, 1);
    const Vector3 v = Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    ExpectNear(v,
               NObject::TransformHelpers::GetAxisZ(TransformOf(Player->PlayerObject)) *
                   (700.0f * kFrame),
               1e-3f);
}

TEST_F(PlayerCommandsTest, MovementDoesNothingInTheMenuOrForAnUnknownPlayer)
{
    TouchGround(*Player->PlayerObject, {0, 1, 0});
    Host.State = 1;
    Move(0, 1);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 0));
    Host.State = 3;
    auto stranger = MakeGameMessage<SMoveMessage>();
    stranger->PlayerId = 77;
    stranger->Input = {0, 0, 1};
    Logic.OnPlayerMove(*stranger);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 0));
    // The jump flag is carried and changes nothing.
    auto jump = MakeGameMessage<SMoveMessage>();
    jump->PlayerId = 1;
    jump->Input = {0, 0, 1};
    jump->Jump = true;
    Logic.OnPlayerMove(*jump);
    ExpectNear(Velocity(), {0, 0, 700.0f * kFrame}, 1e-4f);
}

TEST_F(PlayerCommandsTest, LookTurnsThePlayerAndTheCameraFollows)
{
    auto look = MakeGameMessage<SLookMessage>();
    look->PlayerId = 1;
    look->DeltaX = 30.0f;   // x 1/60 s = 0.5 rad
    look->DeltaY = 1000.0f; // not used here
    Logic.OnPlayerLook(*look);
    const Vector3 forward = {std::sin(0.5f), 0, std::cos(0.5f)};
    ExpectNear(NObject::TransformHelpers::GetAxisZ(TransformOf(Player->PlayerObject)), forward);
    ExpectNear(Graphics.GetCamera().Look, forward);
    EXPECT_EQ(Graphics.GetCamera().Pitch, 0.0f);

    // Not while a transition runs, nor outside the playing state.
    Host.Transition = true;
    Logic.OnPlayerLook(*look);
    Host.Transition = false;
    Host.State = 2;
    Logic.OnPlayerLook(*look);
    ExpectNear(NObject::TransformHelpers::GetAxisZ(TransformOf(Player->PlayerObject)), forward);
}

TEST_F(PlayerCommandsTest, FireHandsTheWeaponTheCamerasShot)
{
    Fire(true); // no gun yet
    EXPECT_TRUE(Shots().empty());
    Player->HasGun = true;
    Session.SetLocalPlayerColor(0xFF00FF00);
    Graphics.GetCamera().AddPitch(0.3f);
    Graphics.GetCamera().UpdateView();

    Fire(true); // left, nothing unlocked: the player's colour, sputtering
    ASSERT_EQ(Shots().size(), 1u);
    const CRecordingWeapon::SShot& sputter = Shots()[0];
    ExpectNear(sputter.Direction, NMath::Normalize(Graphics.GetCamera().Look));
    ExpectNear(sputter.Position, Graphics.GetCamera().GetPosition());
    EXPECT_EQ(sputter.Red, 0.0f);
    EXPECT_EQ(sputter.Green, 1.0f);
    EXPECT_EQ(sputter.Blue, 0.0f);
    EXPECT_GE(sputter.Alpha, 0.6f);
    EXPECT_LT(sputter.Alpha, 0.8f);
    EXPECT_TRUE(sputter.Sputter);
    EXPECT_EQ(sputter.Owner, Player->PlayerObject->GetId());

    Player->UnlockedPaints = 0x1;
    Fire(true);
    Fire(false); // right: always white
    ASSERT_EQ(Shots().size(), 3u);
    EXPECT_FALSE(Shots()[1].Sputter);
    EXPECT_EQ(Shots()[2].Red, 1.0f);
    EXPECT_EQ(Shots()[2].Green, 1.0f);
    EXPECT_EQ(Shots()[2].Blue, 1.0f);
    EXPECT_FALSE(Shots()[2].Sputter);

    // Not while the camera flies free.
    g_Settings.bPlayCamera = false;
    Fire(true);
    EXPECT_EQ(Shots().size(), 3u);
}

TEST_F(PlayerCommandsTest, PaintKeysChooseAmongTheUnlockedPaints)
{
    Player->UnlockedPaints = 0x5; // green and blue
    auto keys = MakeGameMessage<SPaintKeysMessage>();
    keys->Keys = 0x5; // 1 and 3 in one frame: blue wins
    Logic.OnPaintKeys(*keys);
    EXPECT_EQ(Player->CurrentPaint, 2);
    EXPECT_EQ(Player->Color, 0x800000FFu);
    keys->Keys = 0x2; // red is not unlocked: the colour stays
    Logic.OnPaintKeys(*keys);
    EXPECT_EQ(Player->CurrentPaint, 2);
    EXPECT_EQ(Player->Color, 0x800000FFu);
    keys->Keys = 0x1;
    Logic.OnPaintKeys(*keys);
    EXPECT_EQ(Player->CurrentPaint, 0);
    EXPECT_EQ(Player->Color, 0x8000FF00u);
}

TEST_F(PlayerCommandsTest, TheWheelStepsToTheNextUnlockedPaint)
{
    auto wheel = MakeGameMessage<SWheelMessage>();
    wheel->Up = 1;
    Logic.OnWheel(*wheel); // nothing unlocked: nothing changes
    EXPECT_EQ(Player->Color, 0xFFFFFFFFu);

    Player->UnlockedPaints = 0x2; // only red: every step lands on red
    for (int start : {0, 1, 2})
    {
        for (int up : {0, 1})
        {
            Player->CurrentPaint = start;
            wheel->Up = up;
            Logic.OnWheel(*wheel);
            EXPECT_EQ(Player->CurrentPaint, 1) << start << " " << up;
        }
    }
    EXPECT_EQ(Player->Color, 0x80FF0000u);
    Player->UnlockedPaints = 0x7;
    Player->CurrentPaint = 2;
    wheel->Up = 1;
    Logic.OnWheel(*wheel);
    EXPECT_EQ(Player->CurrentPaint, 0); // 3 wraps to 0
    wheel->Up = 0;
    Logic.OnWheel(*wheel);
    EXPECT_EQ(Player->CurrentPaint, 2); // -1 wraps to 2
}

TEST_F(PlayerCommandsTest, ARemotePlayersShotBecomesABullet)
{
    auto shot = MakeGameMessage<SFireBulletMessage>();
    shot->PlayerId = 1;
    shot->Position = {1, 2, 3};
    shot->Direction = {0, 0.6f, 0.8f};
    Post(std::move(shot));
    Logic.DrainQueue();
    std::set<NObject::CGameObject*> bullets;
    Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("TestBullet"), bullets);
    ASSERT_EQ(bullets.size(), 1u);
    NObject::CGameObject* bullet = *bullets.begin();
    EXPECT_EQ(TransformOf(bullet).GetPosition(), Vector3(1, 2, 3));
    ExpectNear(MotionOf(bullet).GetVelocity(), {0, 300, 400}, 1e-3f);
    EXPECT_EQ(bullet->Get<NObject::CTeamComponent>()->GetTeam(), 1);

    // From a player the session does not know: no bullet.
    auto stray = MakeGameMessage<SFireBulletMessage>();
    stray->PlayerId = 5;
    Post(std::move(stray));
    // A client shows the host's bullets as proxies.
    Session.Role = CSession::kRoleClient;
    auto proxied = MakeGameMessage<SFireBulletMessage>();
    proxied->PlayerId = 1;
    Post(std::move(proxied));
    Logic.DrainQueue();
    bullets.clear();
    Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("TestBullet"), bullets);
    EXPECT_EQ(bullets.size(), 1u);
    bullets.clear();
    Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("ProxyBullet"), bullets);
    EXPECT_EQ(bullets.size(), 1u);
}

TEST_F(PlayerCommandsTest, ThePauseKeyEndsTheMenuAndPausesPlay)
{
    Host.Hold({NKey::Escape});
    Logic.HandlePlayerInput();
    EXPECT_EQ(Host.Pauses, 1);
    Host.Hold({NKey::Escape}); // the next frame, still held: no new press
    Logic.HandlePlayerInput();
    EXPECT_EQ(Host.Pauses, 1);
    Host.Hold({});
    Host.Hold({NKey::Escape});
    Host.Transition = true; // not during a level transition
    Logic.HandlePlayerInput();
    EXPECT_EQ(Host.Pauses, 1);
    Host.Transition = false;
    Host.State = 1;
    Logic.HandlePlayerInput();
    EXPECT_TRUE(Host.Ended);
    // While the console is open the game logic reads no input at all.
    Host.State = 3;
    Host.ConsoleOpen = true;
    Host.Hold({});
    Host.Hold({NKey::Escape});
    Logic.Update();
    EXPECT_EQ(Host.Pauses, 1);
}

TEST_F(PlayerCommandsTest, ThePlayCameraPitchesByTheLookDelta)
{
    Host.Look = {0, 6.0f};
    Logic.HandlePlayerInput();
    EXPECT_NEAR(Graphics.GetCamera().Pitch, 0.1f, 1e-6f);
    // A modal window keeps the view still.
    Host.Modal = true;
    Logic.HandlePlayerInput();
    EXPECT_NEAR(Graphics.GetCamera().Pitch, 0.1f, 1e-6f);
}

TEST_F(PlayerCommandsTest, TheFreeCameraFliesWithTheKeysAndTurnsWithTheRightButton)
{
    NGraphics::CCamera& camera = Graphics.GetCamera();
    g_Settings.bPlayCamera = false;
    camera.SetFreeMode(1);
    const Vector3 start = camera.GetPosition();
    g_Settings.fCameraSpeed = 60.0f; // one unit a frame
    Host.State = 2;
    Host.Hold({NKey::W, NKey::Q});
    Logic.HandlePlayerInput();
    ExpectNear(camera.GetPosition(), start + camera.Look + Vector3(0, 1, 0), 1e-4f);
    Host.Hold({NKey::S, NKey::A, NKey::D});
    Logic.HandlePlayerInput(); // back, and A wins over D
    ExpectNear(camera.GetPosition(), start + Vector3(0, 1, 0) - camera.Right, 1e-4f);

    g_Settings.fCamRotationSpeed = 12.0f;
    Host.Look = {10.0f, 0};
    Host.Hold({}, {NPlatform::MOUSE_RIGHT});
    Logic.HandlePlayerInput();
    EXPECT_NEAR(camera.Yaw, 10.0f * 12.0f * kFrame * 0.017453292f, 1e-6f);
}
