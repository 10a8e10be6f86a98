// The buff component's vote and the player's three abilities (BuffComponent.h).
//
// Directions are normalised zero-safe (a zero vector stays zero), which the green launch off
// a flat ceiling relies on: its launch direction is zero there and nothing happens.

#include "game/BuffComponent.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/NMathTolerance.h"
#include "game/GameLogic.h"
#include "object/DefinitionReader.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/Random.h"
#include "platform/XmlHelpers.h"
#include "sound/SoundEngine.h"

#include <tinyxml.h>

#include <algorithm>

namespace NObject
{
namespace
{
const NMath::Vector3 kWorldUp(0.0f, 1.0f, 0.0f);
// A turn that is over: the remaining angle is zero within these tolerances.
constexpr float kTurnDoneTolerance = 1.1920929e-7f;
constexpr float kTurnLeftTolerance = 1e-6f;
// Cross products shorter than this have no usable direction.
constexpr float kDegenerateAxis = 1e-12f;
// The green launch's direction before normalising, squared, below which there is none.
constexpr float kNoLaunchDirection = 1e-6f;
constexpr const char* kWhipSound = "whip.mp3";
constexpr const char* kStickSounds[] = {"stick_move1.mp3", "stick_move2.mp3", "stick_move3.mp3"};

void PlayOnce(const char* name)
{
    if (g_pSound)
    {
        g_pSound->PlaySound(name, false, false);
    }
}

// The axis and angle that turn the object's up axis y onto up. Parallel axes have no
// cross product: upside down, the turn is half a revolution about the object's forward axis;
// already upright, nothing is left to turn.
void AimTurn(CBuffComponent& buff, const TransformComponent& transform, const NMath::Vector3& up)
{
    const NMath::Vector3 y = TransformHelpers::GetAxisY(transform);
    const NMath::Vector3 k = NMath::Cross(y, up);
    if (NMath::LengthSq(k) > kDegenerateAxis)
    {
        buff.TurnAxis = NMath::Normalize(k);
        buff.TurnRemaining = NMath::AngleBetween(y, up);
    }
    else if (NMath::Dot(up, y) < 0.0f)
    {
        buff.TurnAxis = TransformHelpers::GetAxisZ(transform);
        buff.TurnRemaining = NMath::Pi;
    }
    else
    {
        buff.TurnRemaining = 0.0f;
    }
}
} // namespace

// ---- The vote ---------------------------------------------------------------------------

void CBuffComponent::AddEntry(const SPaintRayHit& record)
{
    PendingEntries.push_back(record);
}

void CBuffComponent::UpdateEntries()
{
    int counts[3] = {0, 0, 0};
    for (const SPaintRayHit& entry : PendingEntries)
    {
        for (const NMath::ColorF& sample : entry.Samples)
        {
            const NMath::Vector3 colour(sample.r, sample.g, sample.b);
            for (int paint = 0; paint < 3; ++paint)
            {
                if (NMath::AngleBetween(g_Settings.PaintColorsRGB[paint], colour) < kVoteAngle)
                {
                    ++counts[paint];
                    MatchedEntries.push_back({entry.TouchedObjectId, entry.BackDirection});
                }
            }
        }
    }
    Green = Red = Blue = false;
    PendingEntries.clear();
    if (std::max({counts[0], counts[1], counts[2]}) > 0)
    {
        if (counts[2] >= counts[0] && counts[2] >= counts[1])
        {
            Blue = true;
        }
        else if (counts[1] >= counts[0])
        {
            Red = true;
        }
        else
        {
            Green = true;
        }
    }
}

void CBuffComponent::RunCallbacks(CGameObject& object)
{
    for (AbilityFunction ability : Abilities_)
    {
        if (ability)
        {
            ability(*this, object);
        }
    }
    MatchedEntries.clear();
}

// ---- The player's abilities ---------------------------------------------------------------

CPlayerBuffComponent::CPlayerBuffComponent()
{
    Abilities_ = {&UpdateGrab, &UpdateSpeed, &UpdateStick};
}

void CPlayerBuffComponent::FindGrabTarget(CBuffComponent& buff, const CGameObject& object)
{
    const TransformComponent* transform = object.Get<TransformComponent>();
    const NMath::Vector3 up = transform ? TransformHelpers::GetAxisY(*transform) : kWorldUp;
    float best = 0.0f;
    NMath::Vector3 normal = up;
    int32_t id = 0;
    for (const SMatchedContact& entry : buff.MatchedEntries)
    {
        const float angle = NMath::AngleBetween(up, entry.BackDirection);
        if (best < angle)
        {
            best = angle;
            normal = entry.BackDirection;
            id = entry.TouchedObjectId;
        }
    }
    buff.ContactNormal = normal;
    buff.ContactObjectId = id;
}

void CPlayerBuffComponent::UpdateGrab(CBuffComponent& buff, CGameObject& object)
{
    if (!buff.Green)
    {
        buff.JumpIdleTimer += g_FrameDelta;
        return;
    }
    FindGrabTarget(buff, object);
    if (buff.JumpIdleTimer > 0.0f)
    {
        PlayOnce(kWhipSound);
    }
    buff.JumpIdleTimer = 0.0f;
    // The launch leans from the surface normal towards straight up the steeper the surface.
    // Under a flat ceiling the two cancel: no launch direction, so nothing happens (a normal
    // a rounding error off straight down must not turn that into a sideways one).
    const NMath::Vector3 n = NMath::Normalize(buff.ContactNormal);
    const float c = std::max(0.0f, NMath::Dot(n, kWorldUp));
    const NMath::Vector3 lean = n + kWorldUp * (1.0f - c);
    if (NMath::LengthSq(lean) < kNoLaunchDirection)
    {
        return;
    }
    const NMath::Vector3 d = NMath::Normalize(lean);
    if (MotionComponent* motion = object.Get<MotionComponent>())
    {
        const NMath::Vector3 v = motion->GetVelocity();
        motion->SetVelocity(v - d * NMath::Dot(v, d) + d * kLaunchSpeed);
    }
}

void CPlayerBuffComponent::UpdateSpeed(CBuffComponent& buff, CGameObject& object)
{
    const float dt = g_FrameDelta;
    float& m = buff.SpeedMultiplier;
    if (buff.Red)
    {
        buff.SpeedDecayOwed = 0.0f;
        // One frame may end a little above the cap; the next sets it to the cap.
        if (m < kMaxSpeedMultiplier)
        {
            m += dt * kSpeedRate;
        }
        else if (m > kMaxSpeedMultiplier)
        {
            m = kMaxSpeedMultiplier;
        }
        return;
    }
    const bool grounded = g_pGameLogic && g_pGameLogic->HasGroundContact(object);
    if (!grounded || buff.Green)
    {
        buff.SpeedDecayOwed += dt;
        return;
    }
    if (buff.SpeedDecayOwed > 0.0f)
    {
        m -= buff.SpeedDecayOwed * kSpeedRate;
        buff.SpeedDecayOwed = 0.0f;
    }
    m -= dt * kSpeedRate;
    if (m < 1.0f)
    {
        m = 1.0f;
    }
}

void CPlayerBuffComponent::UpdateStick(CBuffComponent& buff, CGameObject& object)
{
    const float dt = g_FrameDelta;
    TransformComponent* transform = object.Get<TransformComponent>();
    MotionComponent* motion = object.Get<MotionComponent>();
    if (buff.Blue)
    {
        // The contact is chosen again once a turn is over; without the stick camera nothing
        // turns, so it is chosen every frame and gravity always follows the surface.
        if (!g_Settings.bStickCam ||
            NMath::NearlyEqual(buff.TurnRemaining, 0.0f, kTurnDoneTolerance))
        {
            FindGrabTarget(buff, object);
        }
        if (motion)
        {
            motion->SetDirection(NMath::Normalize(-buff.ContactNormal));
        }
        if (transform &&
            (NMath::AngleBetween(buff.CurrentUp, buff.ContactNormal) > 0.001f ||
             NMath::ApproxEqual(-buff.CurrentUp, buff.ContactNormal, kTurnLeftTolerance)))
        {
            buff.CurrentUp = NMath::Normalize(buff.ContactNormal);
            AimTurn(buff, *transform, buff.CurrentUp);
        }
        buff.UnstickTimer = 0.0f;
        buff.StickSoundTimer += dt;
        if (buff.StickSoundTimer > kStickSoundInterval)
        {
            buff.StickSoundTimer = 0.0f;
            if (motion && NMath::Length(motion->GetVelocity()) > 1.0f)
            {
                PlayOnce(kStickSounds[NPlatform::Rand() * 3 / (NPlatform::kRandMax + 1)]);
            }
        }
    }
    else
    {
        if (buff.UnstickTimer > kUnstickDelay)
        {
            if (motion)
            {
                motion->SetDirection(-kWorldUp);
            }
            buff.CurrentUp = kWorldUp;
            if (transform)
            {
                const NMath::Vector3 y = TransformHelpers::GetAxisY(*transform);
                // Already upright: a turn under way (or none) is left as it stands.
                if (NMath::LengthSq(NMath::Cross(y, kWorldUp)) > kDegenerateAxis ||
                    NMath::Dot(kWorldUp, y) < 0.0f)
                {
                    AimTurn(buff, *transform, kWorldUp);
                }
            }
        }
        buff.UnstickTimer += dt;
        buff.StickSoundTimer = 0.0f;
    }
    if (!NMath::NearlyEqual(buff.TurnRemaining, 0.0f, kTurnLeftTolerance) && g_Settings.bStickCam)
    {
        UpdateSpin(buff, object);
    }
    else
    {
        buff.Turning = false;
    }
}

void CPlayerBuffComponent::UpdateSpin(CBuffComponent& buff, CGameObject& object)
{
    buff.Turning = false;
    float step = g_FrameDelta * kTurnRate;
    if (NMath::IsGreaterWithTolerance(step, buff.TurnRemaining, kTurnDoneTolerance))
    {
        buff.Turning = true;
        buff.TurnRemaining -= step;
    }
    else
    {
        step = buff.TurnRemaining;
        buff.TurnRemaining = 0.0f;
    }
    if (TransformComponent* transform = object.Get<TransformComponent>())
    {
        transform->SetRotationMatrix(
            NMath::Multiply(transform->GetMatrix(), NMath::RotationAxis(buff.TurnAxis, step)));
    }
}
} // namespace NObject

namespace NGame
{
namespace
{
NObject::ComponentPtr ReadBuffComponent(const TiXmlElement& element,
                                        const SDefinitionContext& context)
{
    const std::string type = ReadXmlText(element.FirstChildElement("Type"));
    if (type != "Player")
    {
        context.Error("BuffComponent: \"Type\" must be Player, not \"" + type +
                      "\"; component skipped");
        return nullptr;
    }
    const NObject::CPlayerBuffComponent component;
    return component.Clone();
}
} // namespace

void RegisterBuffComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("BuffComponent", ReadBuffComponent);
}
} // namespace NGame
