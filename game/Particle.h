#pragma once
// One particle: a camera-facing sprite with no game object, moved, faded and turned every
// frame by the update functions of its list. Particles live in the particle manager's pool
// (ParticleManager.h) and are only ever reset and reused.

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Texture.h"

#include <vector>

struct SParticle;

// An update function, called once a frame for a living particle; dt is the frame delta.
using ParticleUpdateFunction = void (SParticle::*)(float dt);
// The functions a particle runs, in order; shared by every particle that names the same list.
using ParticleUpdateList = std::vector<ParticleUpdateFunction>;

struct SParticle
{
    NMath::Vector3 Position;
    // Units per second.
    NMath::Vector3 Velocity;
    // For "spiral" the rotation axis.
    NMath::Vector3 Acceleration;
    // The update functions' scale factor.
    float K = 1.0f;
    float Age = 0.0f;
    float Life = 0.0f;
    NMath::ColorF StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF Color{1.0f, 1.0f, 1.0f, 1.0f};
    NPlatform::TexturePtr Texture;
    // The part of the texture drawn, in texels.
    NPlatform::IntRect Rect;
    float Width = 1.0f, Height = 1.0f;
    // Radians, and radians per second.
    float Angle = 0.0f;
    float Spin = 0.0f;
    const ParticleUpdateList* UpdateList = nullptr;

    // The values of a fresh particle; the rectangle is left as it is.
    void Reset();
    bool IsAlive() const { return Life > Age; }

    // "gravity": v1 = v0 + dt k a; the position moves by dt (v0 + v1) / 2.
    void UpdateGravity(float dt);
    // "spiral": the velocity turns about the acceleration axis by k dt; the position moves
    // by dt (v0 + v1) / 2.
    void UpdateSpiral(float dt);
    // "colorlerp": the colour runs from the start to the end colour over the life.
    void UpdateColorLerp(float dt);
    // "rotate": the angle turns by spin dt, wrapped into [0, 2 pi].
    void UpdateRotate(float dt);
};
