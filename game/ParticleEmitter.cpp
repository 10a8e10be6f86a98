/*
 * Turns an emitter's settings into live particles. A spawn function first makes sure there are
 * textures, then takes particles one at a time from the manager in g_pParticles, gives them
 * position, velocity and acceleration in its own pattern, and passes them to FinishParticle for
 * life, look and update list. A taken particle is already on the manager's active list, so it must
 * be filled in completely before the manager next updates or draws.
 */
#include "game/ParticleEmitter.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/NMathTolerance.h"
#include "core/ReportHelpers.h"
#include "game/ParticleManager.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTangentTolerance = 1e-6f;
// A normal that is not (nearly) zero makes a zero tangent only by a freak draw; the retry
// gives up long before it could spin.
constexpr int kTangentAttempts = 64;

// Null both without a particle manager and with an empty free list; the spawn loops treat either
// as the end of the burst.
SParticle* Take()
{
    return g_pParticles ? g_pParticles->TakeParticle() : nullptr;
}
} // namespace

float SParticleRange::Draw() const
{
    return RandomFloat(First, Second);
}

bool SParticleEmitter::CanSpawn() const
{
    // A Count of 0 or less passes even without textures, so an empty burst logs nothing and the
    // spawn loops simply do not run.
    if (Count > 0 && Textures.empty())
    {
        LogError("A particle emitter without textures spawns nothing");
        return false;
    }
    return true;
}

void SParticleEmitter::FinishParticle(SParticle& particle) const
{
    particle.Life = LifeRange.Draw();
    particle.K = K;
    // Color is what the manager draws, so it has to hold the start colour from the first frame.
    particle.StartColor = particle.Color = StartColor;
    particle.EndColor = EndColor;
    // Not zero here, because CanSpawn has turned away an emitter without textures. With 3 textures
    // and a draw of 16384, 3 * 16384 / 32768 gives index 1; multiplying first keeps the fraction
    // from being lost.
    const std::size_t n = Textures.size();
    // Rand() stays below 32768, so the index stays below n.
    particle.Texture = Textures[n * std::size_t(NPlatform::Rand()) / 32768];
    particle.Rect = Rect;
    // One draw scales both sides, so the sprite keeps the proportions of Width and Height.
    const float size = SizeRange.Draw();
    particle.Width = Width * size;
    particle.Height = Height * size;
    particle.Angle = AngleRange.Draw();
    particle.Spin = SpinRange.Draw();
    particle.UpdateList = UpdateList;
}

void SParticleEmitter::SpawnRandom()
{
    if (!CanSpawn())
    {
        return;
    }
    for (std::int32_t i = 0; i < Count; ++i)
    {
        SParticle* particle = Take();
        if (!particle)
        {
            return;
        }
        const NMath::Vector3 d = RandomUnitVector();
        // Velocity and start offset share the direction d, so with positive speed and radius a
        // particle moves straight away from Origin.
        particle->Velocity = d * SpeedRange.Draw();
        particle->Position = Origin + d * RadiusRange.Draw();
        particle->Acceleration = Acceleration;
        FinishParticle(*particle);
    }
}

void SParticleEmitter::SpawnCone()
{
    if (!CanSpawn())
    {
        return;
    }
    for (std::int32_t i = 0; i < Count; ++i)
    {
        SParticle* particle = Take();
        if (!particle)
        {
            return;
        }
        const NMath::Vector3 d = RandomDirectionInCone(Direction, SpanAngle);
        particle->Velocity = d * SpeedRange.Draw();
        particle->Position = Origin + d * RadiusRange.Draw();
        particle->Acceleration = Acceleration;
        FinishParticle(*particle);
    }
}

void SParticleEmitter::SpawnSuckingSphere()
{
    if (!CanSpawn())
    {
        return;
    }
    for (std::int32_t i = 0; i < Count; ++i)
    {
        SParticle* particle = Take();
        if (!particle)
        {
            return;
        }
        const NMath::Vector3 d = RandomUnitVector();
        // The minus sign turns a positive speed back towards Origin. The pull is one unit along
        // the same line, and the emitter's own Acceleration is not used by this kind.
        particle->Velocity = d * -SpeedRange.Draw();
        particle->Position = Origin + d * RadiusRange.Draw();
        particle->Acceleration = d * -1.0f;
        FinishParticle(*particle);
    }
}

void SParticleEmitter::SpawnSplat()
{
    // Count is tested here as well, so an empty burst neither logs a missing direction nor uses up
    // random draws on a tangent.
    if (!CanSpawn() || Count <= 0)
    {
        return;
    }
    const NMath::Vector3& n = Direction;
    if (NMath::NearlyEqual(NMath::Length(n), 0.0f, kTangentTolerance))
    {
        // No surface to spread over, and no tangent could ever be found.
        LogError("A splat particle emitter without a direction spawns nothing");
        return;
    }
    // A tangent of the surface: across the acceleration, or across a random direction
    // when the acceleration runs along the normal.
    NMath::Vector3 t = NMath::Cross(n, Acceleration);
    // With a normal of (0,1,0) and an acceleration of (0,-10,0) the cross product is zero, so
    // random directions are tried until one gives a usable tangent.
    for (int attempt = 0; NMath::NearlyEqual(NMath::Length(t), 0.0f, kTangentTolerance) &&
                          attempt < kTangentAttempts;
         ++attempt)
    {
        t = NMath::Cross(n, RandomUnitVector());
    }
    if (NMath::NearlyEqual(NMath::Length(t), 0.0f, kTangentTolerance))
    {
        return;
    }
    t = NMath::Normalize(t);
    for (std::int32_t i = 0; i < Count; ++i)
    {
        SParticle* particle = Take();
        if (!particle)
        {
            return;
        }
        // A full turn in radians: a draw of 8192 is a quarter of 32768, so 90 degrees about the
        // normal.
        const float theta = float(NPlatform::Rand()) / 32768.0f * 360.0f * kDegreesToRadians;
        const NMath::Vector3 tangent = NMath::TransformCoord(t, NMath::RotationAxis(n, theta));
        // Turning the tangent about tangent x n tilts it towards the normal.
        const NMath::Vector3 tiltAxis = NMath::Cross(tangent, n);
        const float tilt = RandomFloat(0.0f, SpanAngle);
        const float radius = RadiusRange.Draw();
        // The whole normal is added at its given length, which lifts the start point off the
        // surface; a longer Direction lifts it further.
        particle->Position = Origin + n + tangent * radius;
        const NMath::Vector3 direction =
            NMath::TransformCoord(tangent, NMath::RotationAxis(tiltAxis, tilt));
        particle->Velocity = direction * SpeedRange.Draw();
        particle->Acceleration = Acceleration;
        FinishParticle(*particle);
    }
}
