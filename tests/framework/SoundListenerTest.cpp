// The sound system hears from the camera (its position, look and up axes) and moves with
// the local player's object; without a local player, or without its motion, it stands still.

#include "framework/SoundListener.h"
#include "game/Session.h"
#include "graphics/Camera.h"
#include "object/GameObject.h"
#include "physics/MotionComponent.h"

#include <gtest/gtest.h>

TEST(SoundListenerTest, HearsFromTheCameraAndMovesWithTheLocalPlayer)
{
    NGraphics::CCamera camera;
    camera.SetPosition({1, 2, 3});
    camera.Look = {0, 0, -1};
    camera.Up = {0, 1, 0};
    CSession session;
    const CSoundListener source(camera, session);

    NSound::SListener listener = source.GetListener();
    EXPECT_EQ(listener.Position, NMath::Vector3(1, 2, 3));
    EXPECT_EQ(listener.Forward, NMath::Vector3(0, 0, -1));
    EXPECT_EQ(listener.Up, NMath::Vector3(0, 1, 0));
    EXPECT_EQ(listener.Velocity, NMath::Vector3(0, 0, 0));

    NObject::CGameObject body;
    SPlayerInfo player;
    player.PlayerObject = &body;
    session.LocalPlayer = &player;
    EXPECT_EQ(source.GetListener().Velocity, NMath::Vector3(0, 0, 0)) << "no motion component";

    NObject::MotionComponent motion(1.0f, 0.0f);
    motion.SetVelocity({4, 0, -2});
    body.SetComponent(motion.Clone());
    EXPECT_EQ(source.GetListener().Velocity, NMath::Vector3(4, 0, -2));
}
