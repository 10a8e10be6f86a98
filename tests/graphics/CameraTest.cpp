// The camera: its "CameraObject" object made through the factory, the angle rules, and the
// view taken from the camera object's world pose while it follows moving, turning and
// parented objects.

#include "graphics/Camera.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "object/TransformComponent.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using KovTest::ExpectNear;
using NGraphics::CCamera;
using NMath::Vector3;
using NObject::CGameObject;
using NObject::RelativeTransformComponent;
using NObject::TransformComponent;

namespace
{
constexpr float kHalfTurn = 3.14159265f;

class CameraTest : public KovTest::FactoryTest
{
protected:
    CameraTest()
    {
        g_Settings.fAspectRatio = 1.6f;
        g_FrameDelta = 0.0f;
        const RelativeTransformComponent relative;
        const TransformComponent plain;
        AddPrototype("CameraObject", {&relative});
        AddPrototype("mover", {&plain});
        AddPrototype("rider", {&relative});
        Camera.Init();
    }
    ~CameraTest() override { g_FrameDelta = 0.0f; }

    static TransformComponent& TransformOf(CGameObject* object)
    {
        return *object->Get<TransformComponent>();
    }
    static RelativeTransformComponent& RelativeOf(CGameObject* object)
    {
        return dynamic_cast<RelativeTransformComponent&>(TransformOf(object));
    }

    // The view maps the camera to the origin and its look, right and up axes to z, x, y.
    void ExpectViewMatchesTheBasis()
    {
        ExpectNear(NMath::TransformCoord(Camera.GetPosition(), Camera.View), {0, 0, 0}, 1e-4f);
        ExpectNear(NMath::TransformNormal(Camera.Look, Camera.View), {0, 0, 1});
        ExpectNear(NMath::TransformNormal(Camera.Right, Camera.View), {1, 0, 0});
        ExpectNear(NMath::TransformNormal(Camera.Up, Camera.View), {0, 1, 0});
    }

    CCamera Camera;
};
} // namespace

TEST(CameraConstructionTest, StartValues)
{
    const CCamera camera;
    EXPECT_EQ(camera.Mode, 1);
    EXPECT_EQ(camera.Look, NMath::Vector3(0, 0, 1));
    EXPECT_EQ(camera.Right, NMath::Vector3(1, 0, 0));
    EXPECT_EQ(camera.Aspect, 1.3333334f);
    EXPECT_EQ(camera.Object, nullptr);
}

TEST_F(CameraTest, InitMakesTheCameraObjectAndTheDestructorKillsIt)
{
    ASSERT_NE(Camera.Object, nullptr);
    EXPECT_EQ(CGameObject::GetBaseName(*Camera.Object), "cameraobject");
    EXPECT_EQ(Factory.GetObjectByID(Camera.Object->GetId()), Camera.Object);
    // The pose is the object's: moving the camera moves the object.
    Camera.SetPosition({1, 2, 3});
    ExpectNear(TransformOf(Camera.Object).GetPosition(), {1, 2, 3});
    std::optional<CCamera> second(std::in_place);
    second->Init();
    CGameObject* object = second->Object;
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object, Camera.Object);
    second.reset();
    // Marked dead; the end-of-frame purge frees it.
    EXPECT_TRUE(object->IsDead());
    EXPECT_EQ(Camera.Aspect, 1.6f);
}

TEST_F(CameraTest, WithoutTheDefinitionTheCameraKeepsItsOwnPose)
{
    g_pObjectFactory = nullptr;
    CCamera camera;
    camera.Init();
    EXPECT_EQ(camera.Object, nullptr);
    camera.SetPosition({4, 5, 6});
    ExpectNear(camera.GetPosition(), {4, 5, 6});
    camera.UpdateView();
    ExpectNear(NMath::TransformCoord(camera.GetPosition(), camera.View), {0, 0, 0});
}

TEST_F(CameraTest, ProjectionUsesTheSettings)
{
    NMath::Matrix projection;
    Camera.SetProjection(projection);
    const NMath::Matrix expected = NMath::PerspectiveFovLH(g_Settings.fFOV, 1.6f, 1.6f, 1350.0f);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(projection.m[r][c], expected.m[r][c]);
        }
    }
}

TEST_F(CameraTest, AddPitchInAttachedMode)
{
    struct Case
    {
        float start, delta, expected;
    };
    const Case cases[] = {
        {0.0f, 2.0f, 1.4959966f},           // clamped to the limit
        {1.45f, 0.1f, 1.45f},               // 1.55 lies in the forbidden band
        {0.05f, -0.1f, 6.2831855f - 0.05f}, // accepted, then wrapped
        {0.0f, -2.0f, 6.2831855f - 1.4959966f},
        {5.0f, -0.5f, 5.0f}, // 4.5 lies in the band below 4.787189
        {0.2f, 0.3f, 0.5f},
    };
    for (const Case& c : cases)
    {
        Camera.SetFreeMode(0);
        Camera.Pitch = c.start;
        Camera.AddPitch(c.delta);
        EXPECT_NEAR(Camera.Pitch, c.expected, 1e-6f) << c.start << " + " << c.delta;
    }
}

TEST_F(CameraTest, AddPitchInFreeModeTakesAnyDelta)
{
    Camera.Pitch = 1.45f;
    Camera.AddPitch(0.3f);
    EXPECT_NEAR(Camera.Pitch, 1.75f, 1e-6f);
    Camera.AddPitch(3.0f);
    EXPECT_NEAR(Camera.Pitch, 4.75f, 1e-6f);
    Camera.Mode = 7; // any other mode only wraps
    Camera.Pitch = 7.0f;
    Camera.AddPitch(1.0f);
    EXPECT_NEAR(Camera.Pitch, 7.0f - 6.2831855f, 1e-6f);
}

TEST_F(CameraTest, MouseLookScalesByRotationSpeedAndFrameTime)
{
    g_Settings.fCamRotationSpeed = 12.0f;
    g_FrameDelta = 0.0f; // paused: no turn
    Camera.MouseLook(30.0f, 20.0f);
    EXPECT_EQ(Camera.Yaw, 0.0f);
    EXPECT_EQ(Camera.Pitch, 0.0f);
    g_FrameDelta = 0.5f;
    Camera.MouseLook(10.0f, 5.0f);
    EXPECT_FLOAT_EQ(Camera.Yaw, 10.0f * 6.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(Camera.Pitch, 5.0f * 6.0f * 0.017453292f);
}

TEST_F(CameraTest, MoveAlongTheAxesMovesTheCameraObject)
{
    g_Settings.fCameraSpeed = 10.0f;
    g_FrameDelta = 0.1f;
    Camera.Yaw = 0.7f;
    Camera.Pitch = 0.3f;
    Camera.UpdateView();
    Camera.Move(6); // not a direction
    EXPECT_EQ(Camera.GetPosition(), Vector3(0, 0, 0));
    Camera.Move(4);
    EXPECT_EQ(Camera.GetPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(TransformOf(Camera.Object).GetPosition(), Vector3(0, 1, 0));
    Camera.Move(5);
    EXPECT_EQ(Camera.GetPosition(), Vector3(0, 0, 0));
    Camera.Move(0);
    ExpectNear(Camera.GetPosition(), Camera.Look);
    Camera.Move(1);
    Camera.Move(3);
    ExpectNear(Camera.GetPosition(), Camera.Right);
    Camera.Move(2);
    ExpectNear(Camera.GetPosition(), {0, 0, 0});
}

TEST_F(CameraTest, FreeViewPutsTheCameraAtTheOriginLookingDownZ)
{
    Camera.SetPosition({3, -2, 7});
    Camera.Yaw = 1.1f;
    Camera.Pitch = 0.4f;
    Camera.UpdateView();
    ExpectViewMatchesTheBasis();
    // Yaw turns about y: the look keeps its height.
    EXPECT_NEAR(Camera.Look.y, -std::sin(0.4f), 1e-5f);
    EXPECT_NEAR(NMath::Length(Camera.Up), 1.0f, 1e-6f);
}

TEST_F(CameraTest, AttachedCameraFollowsAMovingObject)
{
    CGameObject* mover = Factory.CreateObject("mover");
    TransformOf(mover).SetPosition({10, 0, 5});
    Camera.AttachToObject(mover->GetName());
    EXPECT_EQ(Camera.Mode, 0);
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), mover->GetId());
    EXPECT_EQ(RelativeOf(Camera.Object).GetMode(), RelativeTransformComponent::MODE_BOTH);
    Camera.UpdateView();
    ExpectNear(Camera.GetPosition(), {10, 2.3f, 5});
    ExpectViewMatchesTheBasis();

    // Each frame the object moves on and the camera with it.
    for (int frame = 1; frame <= 3; ++frame)
    {
        TransformOf(mover).SetPosition({10.0f + float(frame), 0, 5.0f - float(frame)});
        Camera.UpdateView();
        ExpectNear(Camera.GetPosition(), {10.0f + float(frame), 2.3f, 5.0f - float(frame)});
        ExpectNear(NMath::TransformCoord(TransformOf(mover).GetPosition(), Camera.View),
                   {0, -2.3f, 0}, 1e-4f);
    }
}

TEST_F(CameraTest, AttachedCameraTurnsWithTheObjectAndPitchesOnTop)
{
    CGameObject* mover = Factory.CreateObject("mover");
    TransformOf(mover).SetPosition({0, 1, 0});
    Camera.SetFreeMode(0);
    Camera.AttachToTransform(mover);
    // The object turns a quarter about y: its forward axis is now +x.
    TransformOf(mover).SetRotationMatrix(NMath::RotationY(kHalfTurn / 2));
    Camera.UpdateView();
    ExpectNear(Camera.Look, {1, 0, 0});
    ExpectNear(Camera.Up, {0, 1, 0});
    ExpectNear(Camera.Right, {0, 0, -1});
    ExpectNear(Camera.GetPosition(), {0, 3.3f, 0});

    // Pitch tilts the look down about the object's right axis.
    Camera.AddPitch(0.5f);
    Camera.UpdateView();
    ExpectNear(Camera.Look, {std::cos(0.5f), -std::sin(0.5f), 0});
    ExpectNear(Camera.Right, {0, 0, -1});
    ExpectViewMatchesTheBasis();
    // The yaw angle plays no part while attached: the object's heading is the heading.
    EXPECT_EQ(Camera.Yaw, 0.0f);
}

TEST_F(CameraTest, AttachedCameraFollowsAParentedObject)
{
    // The camera rides a rider that rides a turning, moving carrier.
    CGameObject* carrier = Factory.CreateObject("mover");
    CGameObject* rider = Factory.CreateObject("rider");
    TransformOf(carrier).SetPosition({5, 0, 0});
    RelativeOf(rider).SetPosition({5, 0, 2});
    RelativeOf(rider).Attach(carrier->GetId());
    RelativeOf(rider).SetMode(RelativeTransformComponent::MODE_BOTH);
    Camera.AttachToObject(rider->GetName());
    Camera.UpdateView();
    ExpectNear(Camera.GetPosition(), {5, 2.3f, 2});
    ExpectNear(Camera.Look, {0, 0, 1});

    // The carrier turns half a circle and moves: the rider swings round it, and the camera
    // with the rider, looking the rider's new way.
    TransformOf(carrier).SetRotationMatrix(NMath::RotationY(kHalfTurn));
    TransformOf(carrier).SetPosition({0, 4, 0});
    Camera.UpdateView();
    ExpectNear(RelativeOf(rider).GetPosition(), {0, 4, -2}, 1e-4f);
    ExpectNear(Camera.GetPosition(), {0, 6.3f, -2}, 1e-4f);
    ExpectNear(Camera.Look, {0, 0, -1});
    ExpectViewMatchesTheBasis();
}

TEST_F(CameraTest, FreeModeFromAttachedStaysWhereTheCameraWas)
{
    CGameObject* mover = Factory.CreateObject("mover");
    TransformOf(mover).SetPosition({2, 0, 0});
    // Lying on its side: "above" in its frame is -x in the world.
    TransformOf(mover).SetRotationMatrix(NMath::RotationZ(kHalfTurn / 2));
    Camera.SetFreeMode(0);
    Camera.AttachToTransform(mover);
    Camera.UpdateView();
    const Vector3 attached = Camera.GetPosition();
    ExpectNear(attached, {2.0f - 2.3f, 0, 0}, 1e-5f);

    Camera.SetFreeMode(1);
    EXPECT_EQ(Camera.Mode, 1);
    EXPECT_EQ(RelativeOf(Camera.Object).GetMode(), RelativeTransformComponent::MODE_NONE);
    ExpectNear(Camera.GetPosition(), attached, 1e-5f);
    // Free, the object no longer carries the camera, and the camera's own rotation is the
    // identity: the angles alone give the look.
    TransformOf(mover).SetPosition({50, 0, 0});
    Camera.UpdateView();
    ExpectNear(Camera.GetPosition(), attached, 1e-5f);
    ExpectNear(Camera.Look, {0, 0, 1});
}

TEST_F(CameraTest, AttachByNameEmptyOrUnknown)
{
    CGameObject* mover = Factory.CreateObject("mover");
    Camera.SetPosition({1, 1, 1});
    Camera.SetFreeMode(0);
    Camera.AttachToObject(""); // empty name: free mode, nothing else
    EXPECT_EQ(Camera.Mode, 1);
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), 0);
    Camera.SetFreeMode(0);
    Camera.AttachToObject("nobody"); // no such object: unchanged
    EXPECT_EQ(Camera.Mode, 0);
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), 0);
    Camera.AttachToObject(mover->GetName());
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), mover->GetId());
    Camera.AttachToObject("");
    EXPECT_EQ(Camera.Mode, 1);
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), mover->GetId());
}

TEST_F(CameraTest, AttachToPlayerCarriesTheGunOnTheCamera)
{
    g_Settings.bPlayCamera = false;
    Camera.AttachToPlayer(nullptr, nullptr); // no player: nothing happens
    EXPECT_FALSE(g_Settings.bPlayCamera);
    EXPECT_EQ(Camera.Mode, 1);

    CGameObject* player = Factory.CreateObject("mover");
    CGameObject* gun = Factory.CreateObject("rider");
    TransformOf(player).SetPosition({0, 2, 10});
    RelativeOf(gun).SetPosition({7, 7, 7});
    Camera.Yaw = 1.0f;
    Camera.AttachToPlayer(player, gun);
    EXPECT_TRUE(g_Settings.bPlayCamera);
    EXPECT_EQ(Camera.Mode, 0);
    EXPECT_EQ(Camera.Yaw, 0.0f);
    EXPECT_EQ(RelativeOf(Camera.Object).GetParentId(), player->GetId());
    EXPECT_EQ(RelativeOf(gun).GetParentId(), Camera.Object->GetId());
    EXPECT_EQ(RelativeOf(gun).GetMode(), RelativeTransformComponent::MODE_BOTH);

    // The gun sits at the camera and follows its pitch and the player's heading.
    TransformOf(player).SetRotationMatrix(NMath::RotationY(kHalfTurn / 2));
    Camera.AddPitch(0.4f);
    Camera.UpdateView();
    ExpectNear(RelativeOf(gun).GetPosition(), Camera.GetPosition());
    ExpectNear(NObject::TransformHelpers::GetAxisZ(RelativeOf(gun)), Camera.Look);
    g_Settings.bPlayCamera = false;
}

TEST_F(CameraTest, ResetOrientationClearsTheAngles)
{
    Camera.Pitch = 1.0f;
    Camera.Yaw = 2.0f;
    Camera.ResetOrientation();
    EXPECT_EQ(Camera.Pitch, 0.0f);
    EXPECT_EQ(Camera.Yaw, 0.0f);
    ExpectNear(RelativeOf(Camera.Object).GetMatrix(), NMath::Matrix::Identity());
    Camera.ReleaseObject();
    EXPECT_EQ(Camera.Object, nullptr);
}
