// The camera's operations with the values they were specified with.

#include "graphics/Camera.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

using KovTest::ExpectNear;
using NGraphics::CCamera;

namespace
{
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobalSettings();
        g_Settings.fAspectRatio = 1.6f;
        g_FrameDelta = 0.0f;
        Camera.Init();
    }
    void TearDown() override { g_FrameDelta = 0.0f; }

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

TEST_F(CameraTest, InitTakesTheAspectAndProjectionUsesTheSettings)
{
    EXPECT_EQ(Camera.Aspect, 1.6f);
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

TEST_F(CameraTest, MoveAlongTheAxes)
{
    g_Settings.fCameraSpeed = 10.0f;
    g_FrameDelta = 0.1f;
    Camera.Yaw = 0.7f;
    Camera.Pitch = 0.3f;
    Camera.UpdateView();
    Camera.Move(6); // not a direction
    EXPECT_EQ(Camera.GetPosition(), NMath::Vector3(0, 0, 0));
    Camera.Move(4);
    EXPECT_EQ(Camera.GetPosition(), NMath::Vector3(0, 1, 0));
    Camera.Move(5);
    EXPECT_EQ(Camera.GetPosition(), NMath::Vector3(0, 0, 0));
    Camera.Move(0);
    ExpectNear(Camera.GetPosition(), Camera.Look);
    Camera.Move(1);
    Camera.Move(3);
    ExpectNear(Camera.GetPosition(), Camera.Right);
    Camera.Move(2);
    ExpectNear(Camera.GetPosition(), {0, 0, 0});
}

TEST_F(CameraTest, ViewPutsTheCameraAtTheOriginLookingDownZ)
{
    Camera.SetPosition({3, -2, 7});
    Camera.Yaw = 1.1f;
    Camera.Pitch = 0.4f;
    Camera.UpdateView();
    ExpectNear(NMath::TransformCoord(Camera.GetPosition(), Camera.View), {0, 0, 0});
    ExpectNear(NMath::TransformNormal(Camera.Look, Camera.View), {0, 0, 1});
    ExpectNear(NMath::TransformNormal(Camera.Right, Camera.View), {1, 0, 0});
    EXPECT_NEAR(NMath::Length(Camera.Up), 1.0f, 1e-6f);
    EXPECT_NEAR(NMath::Dot(Camera.Up, Camera.Look), 0.0f, 1e-6f);
}

TEST_F(CameraTest, ModesAndAttachment)
{
    Camera.Yaw = 2.0f;
    Camera.SetFreeMode(0);
    EXPECT_EQ(Camera.Mode, 0);
    EXPECT_EQ(Camera.Yaw, 0.0f);
    Camera.AttachToObject(""); // empty name: free mode, nothing else
    EXPECT_EQ(Camera.Mode, 1);
    Camera.SetFreeMode(0);
    Camera.AttachToObject("nobody"); // no such object: unchanged
    EXPECT_EQ(Camera.Mode, 0);
    Camera.Pitch = 1.0f;
    Camera.ResetOrientation();
    EXPECT_EQ(Camera.Pitch, 0.0f);
    Camera.ReleaseObject();
    EXPECT_EQ(Camera.Object, nullptr);
}
