/*
 * Implements the steps a particle's UpdateList can run, each advancing part of its state by the
 * frame delta, and the reset before reuse.
 */
#include "game/Particle.h"

#include "core/MathHelpers.h"
#include "core/NMath.h"

void SParticle::Reset()
{
    Position = {};
    Velocity = {};
    Acceleration = {};
    K = 1.0f;
    Age = 0.0f;
    // With age and life both 0, IsAlive is false until a life is set.
    Life = 0.0f;
    StartColor = EndColor = Color = {1.0f, 1.0f, 1.0f, 1.0f};
    Texture.reset();
    Width = Height = 1.0f;
    Angle = 0.0f;
    Spin = 0.0f;
    UpdateList = nullptr;
}

void SParticle::UpdateGravity(float dt)
{
    const NMath::Vector3 v0 = Velocity;
    Velocity = v0 + Acceleration * (dt * K);
    // Averaging the old and new velocity is exact for constant acceleration: from rest, with
    // acceleration -1, K 20 and dt 0.1, the velocity becomes -2 and the position moves -0.1.
    Position = Position + (v0 + Velocity) * (dt * 0.5f);
}

void SParticle::UpdateSpiral(float dt)
{
    const NMath::Vector3 v0 = Velocity;
    Velocity = NMath::TransformCoord(v0, NMath::RotationAxis(Acceleration, K * dt));
    Position = Position + (v0 + Velocity) * (dt * 0.5f);
}

void SParticle::UpdateColorLerp(float /*dt*/)
{
    // Only living particles are updated, so the life is above the age and above 0.
    const float f = Age / Life;
    Color.r = StartColor.r + f * (EndColor.r - StartColor.r);
    Color.g = StartColor.g + f * (EndColor.g - StartColor.g);
    Color.b = StartColor.b + f * (EndColor.b - StartColor.b);
    Color.a = StartColor.a + f * (EndColor.a - StartColor.a);
}

void SParticle::UpdateRotate(float dt)
{
    Angle += Spin * dt;
    WrapAngle(Angle);
}
