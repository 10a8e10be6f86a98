/*
 * Runs the behaviour of game objects that carry a particle component: fading trails, bullets that
 * drop trails, a timed splat, a curve drawn from an anchor and a flight to a target.
 * UpdateParticleComponents drives it once per call, updating each living object's component and
 * then destroying the object if the component reports itself dead. Bullets create trail objects
 * through the object factory and tint them; those trails later fade themselves from the tint they
 * were given. Time comes from the global frame delta, so the components keep their own ages and
 * timers.
 */
#include "game/ParticleComponents.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"

namespace NObject
{
namespace
{
constexpr float kTrailInterval = 0.5f;
constexpr float kGravitatingAcceleration = 300.0f;
constexpr std::uint32_t kLineColour = 0xFFFF0000;
// Twenty points give 19 straight segments along the curve.
constexpr int kLinePoints = 20;

// The packed colour of the object's graphics component (mesh or sprite), or none.
bool ReadGraphicsColor(const CGameObject& object, std::uint32_t& color)
{
    // The mesh is asked first. With neither component the output stays untouched, so callers set
    // their default colour before the call.
    if (const CMeshComponent* mesh = CMeshComponent::Of(object))
    {
        color = mesh->GetColor();
        return true;
    }
    if (const CSpriteComponent* sprite = CSpriteComponent::Of(object))
    {
        color = sprite->GetColor();
        return true;
    }
    return false;
}

std::uint32_t MeshColorOf(const CGameObject& object)
{
    // Only a mesh counts here; an object drawn by a sprite yields white, unlike with
    // ReadGraphicsColor.
    const CMeshComponent* mesh = CMeshComponent::Of(object);
    return mesh ? mesh->GetColor() : 0xFFFFFFFFu;
}

NMath::Vector3 PositionOf(const CGameObject& object)
{
    const TransformComponent* transform = object.Get<TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3();
}

// A dynamic object of the definition at the position; null when it cannot be made.
CGameObject* DropObject(const char* definition, const NMath::Vector3& position)
{
    CGameObject* dropped =
        g_pObjectFactory ? g_pObjectFactory->CreateDynamicObject(definition) : nullptr;
    if (dropped)
    {
        // An object without a transform is still returned, just not placed, so a caller checks
        // only for null.
        if (TransformComponent* transform = dropped->Get<TransformComponent>())
        {
            transform->SetPosition(position);
        }
    }
    return dropped;
}

void SetGraphicsColor(CGameObject& object, std::uint32_t color)
{
    if (CGraphicsComponent* graphics = object.Get<CGraphicsComponent>())
    {
        graphics->SetColor(color);
    }
}

void StartFade(SParticleFade& fade, const NMath::ColorF& colour)
{
    // The end colour keeps the same red, green and blue with alpha 0, so the object turns
    // transparent without changing hue. The flag makes this a one-time step: later updates
    // overwrite the object's colour, and capturing again would start from an already faded value.
    fade.StartColor = colour;
    fade.EndColor = {colour.r, colour.g, colour.b, 0.0f};
    fade.ColorsCaptured = true;
}
} // namespace

NMath::ColorF SParticleFade::ColorNow() const
{
    // Without a span between the fade's start and the end of life the division below would be by
    // zero or a negative number, so the fade counts as finished.
    if (!(Life > StartFade))
    {
        return EndColor;
    }
    // Callers ask only once Age is past StartFade. With StartFade 1, Life 3 and Age 2, f is 0.5
    // and an alpha of 1 has dropped to 0.5.
    const float f = (Age - StartFade) / (Life - StartFade);
    return {StartColor.r + f * (EndColor.r - StartColor.r),
            StartColor.g + f * (EndColor.g - StartColor.g),
            StartColor.b + f * (EndColor.b - StartColor.b),
            StartColor.a + f * (EndColor.a - StartColor.a)};
}

CBulletTrailParticle::CBulletTrailParticle(float life, float startFade)
{
    Fade.Life = life;
    Fade.StartFade = startFade;
}

// Delegating to the parameter constructor passes on only the life and fade start; the source's age
// and captured colours stay behind, so a clone begins its own fade.
CBulletTrailParticle::CBulletTrailParticle(const CBulletTrailParticle& source)
    : CBulletTrailParticle(source.Fade.Life, source.Fade.StartFade)
{
}

void CBulletTrailParticle::Update(CGameObject& object)
{
    Fade.Age += g_FrameDelta;
    // Until the fade starts the object's colour is neither read nor written. The bullet tints its
    // trail after creating it, so capturing the colour late picks up that tint.
    if (Fade.Age <= Fade.StartFade)
    {
        return;
    }
    if (!Fade.ColorsCaptured)
    {
        std::uint32_t packed = 0xFFFFFFFF;
        ReadGraphicsColor(object, packed);
        StartFade(Fade, NMath::UnpackColor(packed));
    }
    SetGraphicsColor(object, NMath::PackColor(Fade.ColorNow()));
}

CHoseTrailParticle::CHoseTrailParticle(float life, float startFade)
{
    Fade.Life = life;
    Fade.StartFade = startFade;
}

CHoseTrailParticle::CHoseTrailParticle(const CHoseTrailParticle& source)
    : CHoseTrailParticle(source.Fade.Life, source.Fade.StartFade)
{
}

void CHoseTrailParticle::Update(CGameObject& object)
{
    Fade.Age += g_FrameDelta;
    if (Fade.Age <= Fade.StartFade)
    {
        return;
    }
    const CGraphicsComponent* graphics = object.Get<CGraphicsComponent>();
    const int32_t kind = graphics ? graphics->GetGraphicsType() : CGraphicsComponent::GRAPHICS_NONE;
    // Only a mesh or a billboard sprite has a colour this fade reads and writes.
    const bool coloured =
        kind == CGraphicsComponent::GRAPHICS_MESH || kind == CGraphicsComponent::GRAPHICS_BILLBOARD;
    if (!Fade.ColorsCaptured)
    {
        std::uint32_t packed = 0xFF000000; // (0, 0, 0, 1)
        if (coloured)
        {
            ReadGraphicsColor(object, packed);
        }
        StartFade(Fade, NMath::UnpackColor(packed));
    }
    // Other kinds of graphics still age and capture the default, but their colour is never
    // written.
    if (coloured)
    {
        SetGraphicsColor(object, NMath::PackColor(Fade.ColorNow()));
    }
}

CBulletParticle::CBulletParticle(float dropInterval) : DropInterval(dropInterval) {}

CBulletParticle::CBulletParticle(const CBulletParticle& source)
    : CBulletParticle(source.DropInterval)
{
}

void CBulletParticle::Update(CGameObject& object)
{
    DropTimer += g_FrameDelta;
    Age += g_FrameDelta;
    // At most one trail is dropped per update, and the remainder is kept so the average rate
    // holds: with an interval of 0.1, a timer at 0.09 and a frame of 0.03 reach 0.12, drop one
    // trail and leave 0.02. After a long frame the surplus is worked off over the next updates.
    if (DropTimer > DropInterval)
    {
        DropTimer -= DropInterval;
        if (CGameObject* trail = DropObject("BulletTrail", PositionOf(object)))
        {
            SetGraphicsColor(*trail, MeshColorOf(object));
        }
    }
}

CHoseBulletParticle::CHoseBulletParticle(float dropInterval) : DropInterval(dropInterval) {}

CHoseBulletParticle::CHoseBulletParticle(const CHoseBulletParticle& source)
    : CHoseBulletParticle(source.DropInterval)
{
}

void CHoseBulletParticle::Update(CGameObject& object)
{
    DropTimer += g_FrameDelta;
    if (DropTimer > DropInterval)
    {
        if (CGameObject* trail = DropObject("HoseTrail", PositionOf(object)))
        {
            const MotionComponent* motion = object.Get<MotionComponent>();
            MotionComponent* trailMotion = trail->Get<MotionComponent>();
            if (motion && trailMotion)
            {
                // The trail takes over the bullet's current velocity and so starts out moving
                // along with it; this needs a motion component on both objects.
                trailMotion->SetVelocity(motion->GetVelocity());
            }
            SetGraphicsColor(*trail, MeshColorOf(object));
        }
        // The interval is taken off even when no trail could be created, so a failed drop is not
        // retried at once.
        DropTimer -= DropInterval;
    }
}

CNonCollidingSplatParticle::CNonCollidingSplatParticle(float life) : Life(life) {}

CNonCollidingSplatParticle::CNonCollidingSplatParticle(const CNonCollidingSplatParticle& source)
    : CNonCollidingSplatParticle(source.Life)
{
}

void CNonCollidingSplatParticle::Update(CGameObject& /*object*/)
{
    // Ageing is all it does; the walk in UpdateParticleComponents removes the object once the
    // component reports itself dead.
    Age += g_FrameDelta;
}

CLineParticle::CLineParticle(const CLineParticle& source)
    : CParticleComponent(source), Life(source.Life)
{
    for (int i = 0; i < 4; ++i)
    {
        ControlPoints[i] = source.ControlPoints[i];
    }
}

void CLineParticle::SetAnchor(const CGameObject* anchor)
{
    // The anchor is kept by id and looked up at each update, so no pointer to a freed object is
    // held. Id 0 means no anchor.
    AnchorId_ = anchor ? anchor->GetId() : 0;
}

void CLineParticle::Update(CGameObject& /*object*/)
{
    const CGameObject* anchor =
        AnchorId_ && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(AnchorId_) : nullptr;
    const TransformComponent* transform = anchor ? anchor->Get<TransformComponent>() : nullptr;
    // Without a living, placed anchor nothing is drawn and the age stands still.
    if (!anchor || anchor->IsDead() || !transform)
    {
        return;
    }
    Age += g_FrameDelta;
    const NMath::Matrix world = TransformHelpers::GetWorldMatrix(*transform);
    NMath::Vector3 p[4];
    for (int i = 0; i < 4; ++i)
    {
        // The control points are relative to the anchor, so the curve follows its movement and
        // rotation.
        p[i] = NMath::TransformCoord(ControlPoints[i], world);
    }
    NMath::Vector3 points[kLinePoints];
    for (int i = 0; i < kLinePoints; ++i)
    {
        // The parameter runs from 0 at i = 0 to 1 at i = 19. A Catmull-Rom curve passes through
        // p[1] and p[2] at those ends, while p[0] and p[3] only shape its bend.
        points[i] = NMath::CatmullRom(p[0], p[1], p[2], p[3], float(i) / float(kLinePoints - 1));
    }
    if (g_pGraphics)
    {
        g_pGraphics->AddDebugLineStrip(points, kLineColour);
    }
}

void CGravitatingParticle::SetTarget(const NMath::Vector3& target, float delay, float speed)
{
    Target = target;
    Delay = delay;
    Speed = speed;
    TargetSet_ = true;
}

void CGravitatingParticle::Update(CGameObject& object)
{
    // Until SetTarget is called, neither the age nor the trail timer runs.
    if (!TargetSet_)
    {
        return;
    }
    const float dt = g_FrameDelta;
    Age += dt;
    TrailTimer += dt;
    const NMath::Vector3 p = PositionOf(object);
    // The first update at or past the delay fixes the direction and moves at the given speed;
    // acceleration begins with the next one. With speed 10 and dt 0.1 the first step is 1 unit,
    // then the speed becomes 40 and the step 4.
    if (Delay <= Age && !DirectionSet)
    {
        Direction = NMath::Normalize(Target - p);
        DirectionSet = true;
    }
    else if (Delay <= Age)
    {
        Speed += kGravitatingAcceleration * dt;
    }
    // Trails are dropped during the delay too, at the position before this frame's move.
    if (TrailTimer > kTrailInterval)
    {
        TrailTimer -= kTrailInterval;
        if (CGameObject* trail = DropObject("BulletTrail", p))
        {
            if (CSpriteComponent* sprite = CSpriteComponent::Of(*trail))
            {
                sprite->Width = sprite->Height = 1.0f;
            }
            std::uint32_t colour = 0xFFFFFFFF;
            ReadGraphicsColor(object, colour);
            SetGraphicsColor(*trail, colour);
        }
    }
    const NMath::Vector3 step = Direction * (Speed * dt);
    // A step longer than the remaining distance would overshoot, so the object lands exactly on
    // the target: at distance 3 with a step of 4, 9 < 16 picks the target and the remaining
    // distance becomes 0.
    const NMath::Vector3 next =
        NMath::LengthSq(p - Target) < NMath::LengthSq(step) ? Target : p + step;
    if (TransformComponent* transform = object.Get<TransformComponent>())
    {
        transform->SetPosition(next);
    }
    RemainingSquaredDistance = NMath::LengthSq(Target - next);
}
} // namespace NObject

namespace NGame
{
void UpdateParticleComponents()
{
    if (!g_pObjectFactory)
    {
        return;
    }
    const CObjectFactory::ObjectDeque& objects =
        g_pObjectFactory->GetComponents(NObject::COMPONENT_PARTICLE);
    // Objects dropped during the walk join the deque's end and wait for the next frame; a
    // deque keeps its elements in place as it grows, so the indexes stay valid.
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        NObject::CGameObject* object = objects[i];
        NObject::CParticleComponent* particle =
            object ? object->Get<NObject::CParticleComponent>() : nullptr;
        if (!particle || object->IsDead())
        {
            continue;
        }
        particle->Update(*object);
        // Checked after the update, so an object whose component dies in this frame is destroyed
        // in the same pass.
        if (particle->IsDead())
        {
            g_pObjectFactory->DestroyObject(object);
        }
    }
}
} // namespace NGame
