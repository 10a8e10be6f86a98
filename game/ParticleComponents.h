#pragma once
// Slot 3: particle components give an object a short, particle-like life. Bullets drop
// fading trail objects behind them, trails fade out and die, splats expire, an object can
// fly to a target, and a line can be drawn through four points of an anchor object.
// UpdateParticleComponents (below) runs them once a frame and destroys the objects whose
// component reports dead.
//
// Colours on the objects are packed A8R8G8B8 values of their graphics component (the mesh
// colour, or the sprite's current animation colour).

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

#include <cfloat>
#include <cstdint>

namespace NObject
{
class CGameObject;

class CParticleComponent : public IComponent
{
public:
    using SlotBase = CParticleComponent;
    static constexpr int32_t kSlot = COMPONENT_PARTICLE;

    int32_t GetType() const final { return COMPONENT_PARTICLE; }

    // One frame (the frame delta) of the owning object's particle life.
    virtual void Update(CGameObject& object) = 0;
    virtual bool IsDead() const = 0;
};

// A fade from the object's colour (captured once the fade starts) to the same colour
// transparent, between StartFade and Life seconds of age.
struct SParticleFade
{
    float Age = 0.0f;
    float Life = 0.0f;
    float StartFade = 0.0f;
    bool ColorsCaptured = false;
    NMath::ColorF StartColor;
    NMath::ColorF EndColor;

    // The colour at the current age; the end colour straight away when Life is not above
    // StartFade.
    NMath::ColorF ColorNow() const;
};

// A trail puff a bullet leaves: keeps its colour, then fades out and dies.
class CBulletTrailParticle final : public CParticleComponent
{
public:
    CBulletTrailParticle(float life = 0.0f, float startFade = 0.0f);
    // Life and start fade; age 0, colours not captured.
    CBulletTrailParticle(const CBulletTrailParticle& source);
    KOV_COMPONENT_ALLOC(CBulletTrailParticle, NMemory::ComponentAlloc<CBulletTrailParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return Fade.Life < Fade.Age; }

    SParticleFade Fade;
};

// A bullet that drops a "BulletTrail" object in its mesh colour every drop interval.
class CBulletParticle final : public CParticleComponent
{
public:
    explicit CBulletParticle(float dropInterval = 0.0f);
    // The drop interval; age and timer 0.
    CBulletParticle(const CBulletParticle& source);
    KOV_COMPONENT_ALLOC(CBulletParticle, NMemory::ComponentAlloc<CBulletParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return false; }

    float Age = 0.0f;
    float DropInterval = 0.0f;
    float DropTimer = 0.0f;
};

// A splat that only expires.
class CNonCollidingSplatParticle final : public CParticleComponent
{
public:
    explicit CNonCollidingSplatParticle(float life = 0.0f);
    // The life; age 0.
    CNonCollidingSplatParticle(const CNonCollidingSplatParticle& source);
    KOV_COMPONENT_ALLOC(CNonCollidingSplatParticle,
                        NMemory::ComponentAlloc<CNonCollidingSplatParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return Life <= Age; }

    float Age = 0.0f;
    float Life = 0.0f;
};

// A red Catmull-Rom line through four points of an anchor object, queued as a debug line
// strip. Its life is always 0, so it draws once and is dead; without a living anchor it
// draws nothing. The anchor is kept by id, so a freed anchor is never read.
class CLineParticle final : public CParticleComponent
{
public:
    CLineParticle() = default;
    // Everything but the age (0) and the anchor (none).
    CLineParticle(const CLineParticle& source);
    KOV_COMPONENT_ALLOC(CLineParticle, NMemory::ComponentAlloc<CLineParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return Life <= Age; }

    void SetAnchor(const CGameObject* anchor);
    int32_t GetAnchorId() const { return AnchorId_; }

    float Age = 0.0f;
    float Life = 0.0f;
    NMath::Vector3 ControlPoints[4];

private:
    int32_t AnchorId_ = 0;
};

// Flies to a target after a delay, faster and faster, dropping "BulletTrail" objects on
// the way; dead on arrival. Until SetTarget has given it somewhere to go it is dead.
class CGravitatingParticle final : public CParticleComponent
{
public:
    CGravitatingParticle() = default;
    KOV_COMPONENT_ALLOC(CGravitatingParticle, NMemory::FreshComponentAlloc<CGravitatingParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return !TargetSet_ || RemainingSquaredDistance <= 1.0f; }

    void SetTarget(const NMath::Vector3& target, float delay, float speed);

    float Age = 0.0f;
    // Set to 1000 and read by nothing.
    float Reserved = 1000.0f;
    NMath::Vector3 Target;
    NMath::Vector3 Direction;
    float Delay = 0.0f;
    float TrailTimer = 0.0f;
    float Speed = 0.0f;
    bool DirectionSet = false;
    float RemainingSquaredDistance = FLT_MAX;

private:
    bool TargetSet_ = false;
};

// A stream-hose drop: every drop interval it leaves a "HoseTrail" bubble moving on with its
// velocity, in its mesh colour.
class CHoseBulletParticle final : public CParticleComponent
{
public:
    explicit CHoseBulletParticle(float dropInterval = 0.0f);
    // The drop interval; timer 0.
    CHoseBulletParticle(const CHoseBulletParticle& source);
    KOV_COMPONENT_ALLOC(CHoseBulletParticle, NMemory::ComponentAlloc<CHoseBulletParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return false; }

    float DropTimer = 0.0f;
    float DropInterval = 0.0f;
};

// A stream-hose bubble: the bullet trail's fade, on the mesh colour of a mesh or the colour
// of a billboard sprite.
class CHoseTrailParticle final : public CParticleComponent
{
public:
    CHoseTrailParticle(float life = 0.0f, float startFade = 0.0f);
    // Life and start fade; age 0, colours not captured.
    CHoseTrailParticle(const CHoseTrailParticle& source);
    KOV_COMPONENT_ALLOC(CHoseTrailParticle, NMemory::ComponentAlloc<CHoseTrailParticle>)

    void Update(CGameObject& object) override;
    bool IsDead() const override { return Fade.Life < Fade.Age; }

    SParticleFade Fade;
};
} // namespace NObject

class CDefinitionReader;

namespace NGame
{
// Puts the "ParticleComponent" reader into the object factory's table.
void RegisterParticleComponentReader(CDefinitionReader& reader);

// Once a frame: every registered object with a particle component (those registered
// before the call) runs it, and an object whose component then reports dead is destroyed.
void UpdateParticleComponents();
} // namespace NGame
