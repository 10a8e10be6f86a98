#pragma once
// A burst of particles as its caller describes it. The caller fills an emitter, gives it an
// update list (CParticleManager::GetUpdateFunctionList) and calls one of the four spawn
// functions, directly or by name (CParticleManager::GetSpawnFunction). Each spawn takes up
// to Count particles from the particle system's pool (g_pParticles) and stops early when the
// pool is empty.
//
// Every random choice draws from the game's 15-bit generator, in a fixed order per
// particle: the kind's own draws, then life, texture, size, angle and spin.

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "game/Particle.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

// A value drawn uniformly between first and second (either order): [min, max).
struct SParticleRange
{
    float First = 0.0f, Second = 0.0f;

    float Draw() const;
};

struct SParticleEmitter
{
    // Particles per spawn call.
    std::int32_t Count = 0;
    // Radians: the cone's half angle for "cone", the largest tilt off the surface for
    // "splat".
    float SpanAngle = 0.0f;
    // Start distance from the origin.
    SParticleRange RadiusRange;
    SParticleRange SpeedRange;
    // A factor on Width and Height.
    SParticleRange SizeRange{1.0f, 1.0f};
    SParticleRange AngleRange;
    SParticleRange SpinRange;
    NMath::Vector3 Origin;
    // The cone's axis for "cone", the surface normal for "splat".
    NMath::Vector3 Direction;
    // Given to the particles (for "spiral" particles the rotation axis).
    NMath::Vector3 Acceleration;
    SParticleRange LifeRange;
    float K = 1.0f;
    NMath::ColorF StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Each particle takes one at random; with none nothing is spawned (logged).
    std::vector<NPlatform::TexturePtr> Textures;
    NPlatform::IntRect Rect;
    float Width = 1.0f, Height = 1.0f;
    // Belongs to the particle manager's cache.
    const ParticleUpdateList* UpdateList = nullptr;

    // "random": directions spread over the sphere, starting Radius from the origin.
    void SpawnRandom();
    // "cone": directions inside the cone of SpanAngle about Direction.
    void SpawnCone();
    // "suckingsphere": from the sphere of Radius about the origin, falling towards it.
    void SpawnSuckingSphere();
    // "splat": off a surface of normal Direction, around a tangent, tilted up to SpanAngle
    // towards the normal. A normal of (nearly) zero length spawns nothing (logged).
    void SpawnSplat();

private:
    // The parts every kind shares, after the kind's own draws.
    void FinishParticle(SParticle& particle) const;
    // False (logged) when there is nothing to draw the particles with.
    bool CanSpawn() const;
};
