#pragma once
// The paint gun's stream hose. Each frame it fires, it turns the time physics simulated in
// that frame into "HoseBullet" objects, one per 1/175 s, sprayed in a cone of 1 degree
// from a muzzle point in front of the camera, with the aim swept from the previous frame's
// direction to this one's and the paint's colour trembling a little; every bullet comes
// with a puff of two bubble particles at the muzzle. With sputter set (no paint picked up)
// it makes only the bubbles.

#include "core/NMathTypes.h"
#include "game/ParticleEmitter.h"
#include "game/Weapon.h"

#include <cstdint>

class CParticleManager;

namespace NObject::NWeapon
{
class CStreamHoseWeapon final : public CWeapon
{
public:
    static constexpr float kInterval = 1.0f / 175.0f;
    static constexpr float kPressureRate = 325.0f;
    static constexpr float kPressureTime = 2.0f;
    static constexpr float kMaxPressure = kPressureRate * kPressureTime;
    static constexpr float kConeBase = 1.0f;
    static constexpr float kConeScale = 10.0f;

    // position is not used: the muzzle comes from the camera.
    bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction, std::uint32_t color,
              std::int32_t owner, bool sputter) override;
    std::int32_t GetType() const override { return WEAPON_STREAM_HOSE; }

    // Two bubbles from the origin in a cone of 10 degrees about the direction, in the colour
    // (channels 0..1), fading out.
    void EmitBubbles(const NMath::Vector3& direction, const NMath::Vector3& origin, float r,
                     float g, float b, float a);

    float GetPressure() const { return Pressure_; }
    const NMath::Vector3& GetLastDirection() const { return LastDirection_; }

private:
    // Whether this fire starts a new press: a button went down, or the stream was not
    // running in the previous frame (a button held through the gun's pick-up or a
    // transition fires first without a press), so the aim never sweeps from a stale or
    // zero direction.
    bool StartsNewPress() const;

    float Pressure_ = 0.0f;
    float JitterTimer_ = 0.0f;
    NMath::Vector3 LastDirection_;
    float PreviousJitter_[4] = {};
    float CurrentJitter_[4] = {};
    // The frame of the last fire, and whether there was one.
    std::uint64_t LastFireFrame_ = 0;
    bool HasFired_ = false;
    // The bubbles' emitter, set up on first use, and the particle system whose cache its
    // update list comes from.
    SParticleEmitter Bubbles_;
    const CParticleManager* BubbleListOwner_ = nullptr;
};
} // namespace NObject::NWeapon
