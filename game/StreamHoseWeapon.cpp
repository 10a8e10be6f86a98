/*
 * Turns fire calls into a stream of bullets and bubbles whose amount follows the physics time
 * stepped, not the number of frames. Fire works out muzzle, cone and colour, then spreads its
 * shots between the previous call's direction and the current one, so a quick turn sweeps the
 * stream instead of leaving gaps. The last direction and frame number are kept between calls;
 * StartsNewPress reads them to decide whether to sweep, so it has to run before Fire overwrites
 * them. The bubbles share one emitter, which EmitBubbles sets up on first use.
 */
#include "game/StreamHoseWeapon.h"

#include "core/Color.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/ObjectHelpers.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "game/WeaponInput.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace NObject::NWeapon
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
const char* const kBubbleTexture = "particle_bubble.png";

// The muzzle sits 8 ahead of the camera, 1.5 below and 0.5 to the right.
constexpr float kMuzzleAhead = 8.0f, kMuzzleDown = 1.5f, kMuzzleRight = 0.5f;

// One channel as 0 to 1: for 0xFFFF8000 and shift 8 the byte is 0x80, giving 128 / 255, about 0.5.
float Byte(std::uint32_t color, int shift)
{
    return float((color >> shift) & 0xFF) / 255.0f;
}

// Each link may be missing, for instance before the local player is spawned; the result is then a
// default vector.
NMath::Vector3 LocalPlayerVelocity()
{
    const SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    const CGameObject* object = player ? player->PlayerObject : nullptr;
    const MotionComponent* motion = object ? object->Get<MotionComponent>() : nullptr;
    return motion ? motion->GetVelocity() : NMath::Vector3();
}
} // namespace

// True means there is no earlier direction to sweep from. After fire in frame 10, a call in frame
// 11 continues the stream and one in frame 12 starts a new one. Without an input object, a weapon
// that has fired with a nonzero direction counts as continuing.
bool CStreamHoseWeapon::StartsNewPress() const
{
    const NGame::IWeaponInput* input = NGame::GetWeaponInput();
    if (input && input->FireButtonWentDown())
    {
        return true;
    }
    if (!HasFired_ || NMath::LengthSq(LastDirection_) == 0.0f)
    {
        return true;
    }
    // A frame in between without fire: the stream stopped there.
    return input && input->FrameNumber() > LastFireFrame_ + 1;
}

bool CStreamHoseWeapon::Fire(const NMath::Vector3& /*position*/, const NMath::Vector3& direction,
                             std::uint32_t color, std::int32_t owner, bool sputter)
{
    Pressure_ = kMaxPressure;

    // The muzzle in front of the camera; the bullets lead it by the player's own motion.
    NMath::Vector3 muzzle, lead;
    if (g_pGraphics)
    {
        const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        const NMath::Vector3 look = NMath::Normalize(camera.Look);
        const NMath::Vector3 right = NMath::Normalize(camera.Right);
        // The order of the operands gives up and not down: look (0, 0, 1) and right (1, 0, 0) give
        // (0, 1, 0).
        const NMath::Vector3 up = NMath::Normalize(NMath::Cross(look, right));
        muzzle =
            camera.GetPosition() + look * kMuzzleAhead + up * -kMuzzleDown + right * kMuzzleRight;
    }
    lead = muzzle + LocalPlayerVelocity() * g_FrameDelta;

    // At full pressure the exponent is 1 and the angle comes out as kConeBase; lower pressure
    // would move it toward kConeScale.
    const float coneDegrees =
        kConeScale * NMath::PowF(kConeBase / kConeScale, Pressure_ / kMaxPressure);

    // The colour trembles: a new jitter target every second, blended in over it.
    JitterTimer_ += g_FrameDelta;
    if (JitterTimer_ > 1.0f)
    {
        for (int i = 0; i < 4; ++i)
        {
            PreviousJitter_[i] = CurrentJitter_[i];
            // The draw is mapped to about -0.1 to 0.1; a draw of 16384 gives 0.
            CurrentJitter_[i] = float(NPlatform::Rand()) / 32768.0f * 0.2f - 0.1f;
        }
        // Restarting at 0 puts the blend wholly on PreviousJitter_, which has just taken over the
        // old target, so the colour does not jump.
        JitterTimer_ = 0.0f;
    }
    const float t = JitterTimer_;
    float jitter[3];
    for (int i = 0; i < 3; ++i)
    {
        jitter[i] = PreviousJitter_[i] * (1.0f - t) + CurrentJitter_[i] * t;
    }
    float r = Byte(color, 16), g = Byte(color, 8), b = Byte(color, 0);
    // Pure white is left untouched and keeps the alpha it came with, whereas any other colour is
    // jittered and repacked with alpha 1.
    const bool white = (color & 0x00FFFFFFu) == 0x00FFFFFFu;
    if (!white)
    {
        r += jitter[0];
        g += jitter[1];
        b += jitter[2];
        color = NMath::PackColor(r, g, b, 1.0f);
    }

    if (StartsNewPress())
    {
        // Makes the sweep zero, so a new press does not drag the stream over from where the last
        // one ended.
        LastDirection_ = direction;
    }
    const NMath::Vector3 sweep = direction - LastDirection_;

    const float simulated = g_pPhysics ? g_pPhysics->GetSteppedTime() : 0.0f;
    // When physics has not stepped, nothing is emitted in this call, neither bullets nor bubbles.
    if (simulated > 0.0f)
    {
        const float bubbleR = Byte(color, 16), bubbleG = Byte(color, 8), bubbleB = Byte(color, 0),
                    bubbleA = Byte(color, 24);
        float remaining = simulated;
        // Any positive time gives at least one shot. Time left over below a full interval is not
        // carried into the next call.
        do
        {
            // The shot's place within the stepped time, from 0 upward. If kInterval were 0.4 of
            // simulated, f would be 0, 0.4 and 0.8, and the directions would lie that far along
            // the sweep.
            const float f = 1.0f - remaining / simulated;
            const NMath::Vector3 d = LastDirection_ + sweep * f;
            // The same f also pushes each shot forward, so the shots of one call do not all start
            // on one point.
            const NMath::Vector3 p = lead + d * f;
            const NMath::Vector3 v =
                RandomDirectionInCone(d, coneDegrees * kDegreesToRadians) * Pressure_;
            // A sputtering hose makes bubbles only. Bullets start from the led position p, bubbles
            // from the muzzle itself.
            if (!sputter)
            {
                SpawnObject("HoseBullet", p, v, color, owner);
            }
            EmitBubbles(d, muzzle, bubbleR, bubbleG, bubbleB, bubbleA);
            remaining -= kInterval;
        } while (remaining > 0.0f);
    }

    // Stored only after the loop, which still needed the old direction. This is the start of the
    // next call's sweep.
    LastDirection_ = direction;
    HasFired_ = true;
    if (const NGame::IWeaponInput* input = NGame::GetWeaponInput())
    {
        LastFireFrame_ = input->FrameNumber();
    }
    return true;
}

void CStreamHoseWeapon::EmitBubbles(const NMath::Vector3& direction, const NMath::Vector3& origin,
                                    float r, float g, float b, float a)
{
    if (!g_pParticles || !g_pGraphics)
    {
        return;
    }
    // A missing image is logged once by the cache; the gun then just makes no bubbles.
    NPlatform::TexturePtr texture = g_pGraphics->GetTexture(kBubbleTexture);
    if (!texture)
    {
        return;
    }
    // An empty texture list marks the emitter as not set up yet. The resize at the end of the
    // block clears that mark, so it has to stay inside.
    if (Bubbles_.Textures.empty())
    {
        // The emitter is set up once; each puff changes only where and in what colour.
        float width = 0.0f, height = 0.0f;
        g_pGraphics->GetImageSize(kBubbleTexture, width, height);
        Bubbles_.Count = 2;
        Bubbles_.SpanAngle = 0.17453292f;
        Bubbles_.RadiusRange = {1.0f, 1.0f};
        Bubbles_.SpeedRange = {20.0f, 30.0f};
        Bubbles_.SizeRange = {0.4f, 0.6f};
        Bubbles_.Acceleration = {0.0f, -1.0f, 0.0f};
        Bubbles_.LifeRange = {0.1f, 0.3f};
        Bubbles_.K = 20.0f;
        // The rectangle covers the whole image, whose size is asked for only after the texture is
        // known to exist.
        Bubbles_.Rect = {0, 0, int(width), int(height)};
        Bubbles_.Width = Bubbles_.Height = 1.0f;
        Bubbles_.Textures.resize(1);
    }
    // The cache may hold another texture of the name after a reset.
    Bubbles_.Textures[0] = std::move(texture);
    Bubbles_.Origin = origin;
    Bubbles_.Direction = direction;
    Bubbles_.StartColor = {r, g, b, a};
    // Differs from the start colour in alpha alone, so the bubbles fade out without changing hue.
    Bubbles_.EndColor = {r, g, b, 0.0f};
    // The update list comes from the particle manager, so it is fetched again when g_pParticles is
    // a different one; otherwise the lookup by name is skipped.
    if (BubbleListOwner_ != g_pParticles)
    {
        Bubbles_.UpdateList = g_pParticles->GetUpdateFunctionList("gravity,ColorLerp");
        BubbleListOwner_ = g_pParticles;
    }
    Bubbles_.SpawnCone();
}
} // namespace NObject::NWeapon
