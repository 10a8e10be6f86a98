// The game logic's handlers for the player's commands, and its own per-frame reading of the
// input: the pause key, the free camera and the play camera's pitch. Movement turns the
// input into acceleration along the ground (or the camera's axes on blue paint), with speed
// caps and friction; look turns the player's object; fire hands the shot to the player's
// weapon; the paint keys and the wheel choose among the paints picked up.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "platform/RandomHelpers.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "game/MovementBuffs.h"
#include "game/Session.h"
#include "game/WeaponComponent.h"
#include "graphics/Camera.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "physics/MotionComponent.h"
#include "object/ObjectFactory.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/CollisionWorld.h"
#include "physics/PhysicsEngine.h"
#include "platform/Keys.h"
#include "platform/Random.h"
#include "sound/SoundEngine.h"

#include <algorithm>

using NMath::Vector3;
using NObject::CGameObject;
using NObject::MotionComponent;
using NObject::TransformComponent;

namespace
{
// Factor on the play camera's pitch input while the player is slowed.
constexpr float kSlowedPitch = 0.1f;
constexpr float kFireAlphaMin = 0.6f, kFireAlphaMax = 0.8f;
constexpr const char* kShootingLoop = "shooting.wav";
constexpr const char* kSputterLoop = "paintsplutter_loop.mp3";
constexpr const char* kGunshots[] = {"gunshot1.wav", "gunshot2.wav", "gunshot3.wav"};
constexpr int kPaintCount = 3;
// The game states this code tests for; they must match the numbers the host returns from
// GetGameState.
constexpr int kPlayingState = 3, kMainMenuState = 1;

bool IsUnlocked(const SPlayerInfo& player, int paint)
{
    // One bit per paint, the lowest for paint 0: a value of 5 (binary 101) means paints 0 and 2
    // are unlocked.
    return (player.UnlockedPaints & (1u << paint)) != 0;
}

std::uint32_t PaintColor(int paint)
{
    return NMath::PackColor(g_Settings.PaintColors[paint]);
}

// A vector whose direction is too uncertain to normalise (the stick turn's degenerate
// cross product).
bool IsNearlyZero(const Vector3& v)
{
    // Compares the squared length, so the limit corresponds to a length of 1e-6.
    return NMath::LengthSq(v) < 1e-12f;
}
} // namespace

SPlayerInfo* CGameLogic::LocalPlayerWithObject() const
{
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    // No session, no local player and a player without an object all give null, so callers need a
    // single test before using PlayerObject.
    return player && player->PlayerObject ? player : nullptr;
}

SPlayerInfo* CGameLogic::PlayerWithObject(std::uint32_t playerId) const
{
    SPlayerInfo* player = g_pSession ? g_pSession->FindPlayer(playerId) : nullptr;
    return player && player->PlayerObject ? player : nullptr;
}

// ---- Per-frame input ------------------------------------------------------------------------

void CGameLogic::HandlePlayerInput()
{
    IGameHost& host = Host();
    const NPlatform::CInputState& input = host.GetInputState();
    const int state = host.GetGameState();

    // Escape is handled before the early return below, so it also works in the main menu and while
    // a modal window is shown. During a level transition it is ignored.
    if (input.IsKeyPressed(NKey::Escape) && !host.IsLevelTransitionRunning())
    {
        if (state == kMainMenuState)
        {
            host.EndProgram();
        }
        else if (state == kPlayingState)
        {
            host.TogglePause();
        }
    }
    // From here on the input only moves the camera, which needs graphics and must rest in the menu
    // and behind a modal window.
    if (state == kMainMenuState || host.IsModalWindowShown() || !g_pGraphics)
    {
        return;
    }

    NGraphics::CCamera& camera = g_pGraphics->GetCamera();
    const NMath::Vector2 look = host.GetMouseLookDelta();
    // The free camera turns only while the right button is held; the play camera below needs no
    // button.
    if (input.IsMouseButtonDown(NPlatform::MOUSE_RIGHT) && !g_Settings.bPlayCamera)
    {
        camera.MouseLook(look.x, look.y);
    }
    if (g_Settings.bPlayCamera)
    {
        const SPlayerInfo* player = LocalPlayerWithObject();
        const float k =
            player && ReadMovementBuffs(*player->PlayerObject).Slowed ? kSlowedPitch : 1.0f;
        // Only pitch is applied here, since OnPlayerLook turns the player's object sideways. A
        // mouse delta of 20 in a 0.016 s frame gives 0.32, or 0.032 while slowed.
        camera.AddPitch(g_FrameDelta * look.y * k);
        return;
    }

    // The free camera.
    const std::int32_t wheel = input.MouseState.Wheel;
    // The two directions of a pair exclude each other and the first one tested wins, so W beats S.
    // The three pairs are independent, so the camera can move along several axes in one frame.
    if (wheel > 0 || input.IsKeyDown(NKey::W))
    {
        camera.Move(0);
    }
    else if (wheel < 0 || input.IsKeyDown(NKey::S))
    {
        camera.Move(1);
    }
    if (input.IsKeyDown(NKey::A))
    {
        camera.Move(2);
    }
    else if (input.IsKeyDown(NKey::D))
    {
        camera.Move(3);
    }
    if (input.IsKeyDown(NKey::Q))
    {
        camera.Move(4);
    }
    else if (input.IsKeyDown(NKey::E))
    {
        camera.Move(5);
    }
}

// ---- Ground -------------------------------------------------------------------------------

void CGameLogic::GetGroundContacts(CCollisionWorld::ContactQueue& out,
                                   const CGameObject& object) const
{
    // Found contacts are appended to out, which is not cleared first; without a physics world it
    // is left as it was.
    const CCollisionWorld* world = g_pPhysics ? g_pPhysics->GetWorld() : nullptr;
    if (!world)
    {
        return;
    }
    CCollisionWorld::ContactQueue contacts;
    world->GetEnvironmentContactsOf(static_cast<std::uint32_t>(object.GetId()), contacts);
    const MotionComponent* motion = object.Get<MotionComponent>();
    // Up is the reverse of the motion component's direction, so ground is judged relative to the
    // object and may be a wall or ceiling. Without a motion component the world's y axis is used.
    const Vector3 up = motion ? -motion->GetDirection() : Vector3(0, 1, 0);
    for (const Physics_::CollisionData* contact : contacts)
    {
        // The normal points from the second object towards the first.
        const bool first = contact->objectIdA == static_cast<std::uint32_t>(object.GetId());
        // Makes the normal point towards this object: if it is the second one and the stored
        // normal is (0,-1,0), the result is (0,1,0).
        const Vector3 n = first ? contact->normal : -contact->normal;
        // With unit normals a surface square to up gives 1 and one parallel to up gives 0; only
        // values above kGroundNormal count as ground.
        if (NMath::Dot(n, up) > kGroundNormal)
        {
            out.push_back(contact);
        }
    }
}

bool CGameLogic::HasGroundContact(const CGameObject& object) const
{
    // Uses the same test as OnPlayerMove, so both agree on what ground is.
    CCollisionWorld::ContactQueue contacts;
    GetGroundContacts(contacts, object);
    return !contacts.empty();
}

// ---- Movement and look ----------------------------------------------------------------------

void CGameLogic::OnPlayerMove(const SMoveMessage& message)
{
    if (Host().GetGameState() == kMainMenuState)
    {
        return;
    }
    SPlayerInfo* player = PlayerWithObject(message.PlayerId);
    if (!player)
    {
        return;
    }
    CGameObject& object = *player->PlayerObject;
    TransformComponent* transform = object.Get<TransformComponent>();
    MotionComponent* motion = object.Get<MotionComponent>();
    if (!transform || !motion)
    {
        return;
    }
    const SMovementBuffs buffs = ReadMovementBuffs(object);
    const float dt = g_FrameDelta;

    // 1-2. Ground or air.
    const Vector3 v = motion->GetVelocity();
    const float speed = buffs.SpeedMultiplier;
    float a = kGroundAcceleration;
    CCollisionWorld::ContactQueue ground;
    GetGroundContacts(ground, object);
    // Green counts as airborne even when touching ground: it gets the air acceleration, the air
    // speed cap and no friction. The contact itself can still supply the axes below.
    const bool onGround = !ground.empty() && !buffs.Green;
    if (!onGround)
    {
        // Air control grows with the jump idle timer: none at 0, half at 0.5 and the full
        // kAirControl share from 1 upwards.
        a = std::clamp(buffs.JumpIdleTimer, 0.0f, 1.0f) * kAirControl * kGroundAcceleration;
    }

    // 3. The basis the input acts in.
    Vector3 forward = NObject::TransformHelpers::GetAxisZ(*transform);
    Vector3 right = NObject::TransformHelpers::GetAxisX(*transform);
    Vector3 up = NObject::TransformHelpers::GetAxisY(*transform);
    // On blue the input follows the camera's axes, so looking up and pressing forward drives the
    // player upwards. The stick camera setting keeps the ground axes instead.
    if (buffs.Blue && !g_Settings.bStickCam && g_pGraphics)
    {
        const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        forward = camera.Look;
        right = camera.Right;
        up = camera.Up;
    }
    else if (!ground.empty())
    {
        const Physics_::CollisionData& contact = *ground.front();
        const bool first = contact.objectIdA == static_cast<std::uint32_t>(object.GetId());
        const Vector3 groundUp = first ? contact.normal : -contact.normal;
        // Lays the axes into the ground. With ground up (0,1,0) and forward (0,0,1) the side is
        // (1,0,0), and crossing that with up gives forward (0,0,1) again; on a slope the new
        // forward tilts along the surface.
        const Vector3 side = NMath::Cross(groundUp, forward);
        // A ground normal along the object's own forward axis (mid stick-turn) gives no
        // side direction: the object's own axes stand.
        if (!IsNearlyZero(side))
        {
            // All three axes change together so that they stay at right angles; the split and the
            // sum of the velocity below depend on that.
            up = groundUp;
            right = NMath::Normalize(side);
            forward = NMath::Normalize(NMath::Cross(right, up));
        }
    }

    // 4. The input's acceleration.
    const float x = message.Input.x, z = message.Input.z;
    const bool moving = x != 0.0f || z != 0.0f;
    // Already multiplied by the frame time, so this is a change of velocity and is added to v as
    // it stands.
    const Vector3 acceleration =
        moving ? (forward * (z * a) + right * (x * a)) * dt : Vector3(0, 0, 0);

    // 5-7. Speed caps; a fall already faster than the cap is not cut.
    const float oldHorizontal =
        NMath::Length(right * NMath::Dot(right, v) + forward * NMath::Dot(forward, v));
    const Vector3 next = v + acceleration;
    // The new velocity is split along the three axes so that the cap and the friction touch only
    // the right and forward parts; the part along up passes through unchanged.
    Vector3 vRight = right * NMath::Dot(right, next);
    const Vector3 vUp = up * NMath::Dot(up, next);
    Vector3 vForward = forward * NMath::Dot(forward, next);
    const float newHorizontal = NMath::Length(vRight + vForward);
    const float limit = speed * (onGround ? kGroundSpeedCap : kAirSpeedCap);
    // Input may steer but not push past the limit, while speed gained elsewhere is kept. With a
    // limit of 10 and an old speed of 14, a new speed of 15 is scaled back to 14, not to 10.
    const float cap = limit > oldHorizontal ? limit : oldHorizontal;
    if (cap < newHorizontal)
    {
        // No division by zero: the cap is at least the old speed, which is not negative, and
        // newHorizontal is larger still. One factor for both parts keeps the direction.
        const float scale = cap / newHorizontal;
        vRight *= scale;
        vForward *= scale;
    }

    // 8. Friction while standing.
    if (!moving && onGround)
    {
        // The share of speed lost this frame, held to kMaxFriction so that a long frame does not
        // take more. A share of 0.25 turns a speed of 8 into 6.
        const float f = std::min(dt * kFrictionRate, kMaxFriction);
        vRight -= vRight * f;
        vForward -= vForward * f;
    }
    motion->SetVelocity(vUp + vRight + vForward);
}

void CGameLogic::OnPlayerLook(const SLookMessage& message)
{
    if (Host().GetGameState() != kPlayingState || Host().IsLevelTransitionRunning())
    {
        return;
    }
    SPlayerInfo* player = PlayerWithObject(message.PlayerId);
    TransformComponent* transform =
        player ? player->PlayerObject->Get<TransformComponent>() : nullptr;
    if (!transform)
    {
        return;
    }
    // Turns about the object's own y axis rather than the world's, so looking sideways also works
    // while the object stands tilted.
    const Vector3 axis = NObject::TransformHelpers::GetAxisY(*transform);
    transform->SetRotationMatrix(transform->GetMatrix() *
                                 NMath::RotationAxis(axis, message.DeltaX * g_FrameDelta));
    if (g_pGraphics)
    {
        // Comes after the rotation is stored, so that the view can pick up the turn.
        g_pGraphics->GetCamera().UpdateView();
    }
}

// ---- Firing ---------------------------------------------------------------------------------

void CGameLogic::OnFire(const SFireMessage& message)
{
    SPlayerInfo* player = PlayerWithObject(message.PlayerId);
    // The shot is aimed by the camera, so it needs the play camera and graphics as well as a gun.
    if (!player || !player->HasGun || !g_Settings.bPlayCamera || !g_pGraphics)
    {
        return;
    }
    const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
    const Vector3 direction = NMath::Normalize(camera.Look);
    const Vector3 position = camera.GetPosition();
    NMath::ColorF colour(1.0f, 1.0f, 1.0f, 1.0f);
    // Left fire uses the player's paint colour; any other shot stays white.
    if (message.Left)
    {
        colour = NMath::UnpackColor(player->Color);
    }
    // Set after the colour is unpacked, so the alpha stored in the player's colour has no effect
    // on the shot.
    colour.a = RandomFloat(kFireAlphaMin, kFireAlphaMax);
    // Left fire with no paint unlocked; the flag is passed on to the weapon.
    const bool sputter = message.Left && player->UnlockedPaints == 0;
    // The weapons come with the particle work; a player without a weapon fires nothing.
    if (NObject::CWeaponComponent* weapon = player->PlayerObject->Get<NObject::CWeaponComponent>())
    {
        weapon->Fire(position, direction, colour.r, colour.g, colour.b, colour.a,
                     player->PlayerObject->GetId(), sputter);
    }
}

void CGameLogic::OnShootingSound(const SGameMessage& /*message*/)
{
    // The message is not looked at, so both loops are stopped whichever one was playing.
    if (g_pSound)
    {
        g_pSound->StopSound(kShootingLoop);
        g_pSound->StopSound(kSputterLoop);
    }
}

void CGameLogic::OnFireBullet(const SFireBulletMessage& message)
{
    // The player must be known to the session but needs no object. With a direction of length 1
    // the bullet flies at kBulletSpeed.
    if (g_pSession && g_pSession->FindPlayer(message.PlayerId))
    {
        FireBullet(message.Position, message.Direction * kBulletSpeed, message.PlayerId);
    }
}

CGameObject* CGameLogic::FireBullet(const Vector3& position, const Vector3& velocity,
                                    std::uint32_t owner)
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    // A client makes a "ProxyBullet"; other roles, and play without a session, make a
    // "TestBullet".
    const bool client = g_pSession && g_pSession->Role == CSession::kRoleClient;
    CGameObject* bullet = g_pObjectFactory->CreateObject(client ? "ProxyBullet" : "TestBullet");
    if (!bullet)
    {
        return nullptr;
    }
    // The sound comes after the null check, so a bullet that could not be created stays silent.
    if (g_pSound)
    {
        // Spreads the draw over the three names: for draws from 0 to 32767, 10922 gives index 0,
        // 10923 gives 1 and 32767 gives 2. The + 1 keeps the largest draw from reaching index 3.
        g_pSound->PlaySound(kGunshots[NPlatform::Rand() * 3 / (NPlatform::kRandMax + 1)], false,
                            false);
    }
    if (TransformComponent* transform = bullet->Get<TransformComponent>())
    {
        transform->SetPosition(position);
    }
    if (MotionComponent* motion = bullet->Get<MotionComponent>())
    {
        motion->SetVelocity(velocity);
    }
    if (NObject::CTeamComponent* team = bullet->Get<NObject::CTeamComponent>())
    {
        // The owner's player id serves as the bullet's team number.
        team->SetTeam(static_cast<std::int32_t>(owner));
    }
    return bullet;
}

// ---- Paint choice ---------------------------------------------------------------------------

void CGameLogic::OnPaintKeys(const SPaintKeysMessage& message)
{
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    if (!player)
    {
        return;
    }
    // Starts from the present colour, so pressing only keys of locked paints leaves it unchanged.
    std::uint32_t colour = player->Color;
    for (int paint = 0; paint < kPaintCount; ++paint)
    {
        // The loop does not stop at the first match, so the highest unlocked paint wins: keys 0
        // and 2 together choose paint 2.
        if ((message.Keys & (1u << paint)) != 0 && IsUnlocked(*player, paint))
        {
            player->CurrentPaint = paint;
            colour = PaintColor(paint);
        }
    }
    g_pSession->SetLocalPlayerColor(colour);
}

void CGameLogic::OnWheel(const SWheelMessage& message)
{
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    // The mask covers the three paints. Without one of them unlocked the search loop below would
    // never end.
    if (!player || (player->UnlockedPaints & 0x7u) == 0)
    {
        return;
    }
    const int step = message.Up == 1 ? 1 : -1;
    // Brings a stored paint outside 0 to 2 into range before stepping from it.
    int current = std::clamp(player->CurrentPaint, 0, kPaintCount - 1);
    do
    {
        // Adding kPaintCount keeps the value from going negative: from paint 0 a step down gives
        // (0 - 1 + 3) % 3 = 2. Locked paints are passed over, and with a single paint unlocked the
        // loop comes back to it.
        current = (current + step + kPaintCount) % kPaintCount;
    } while (!IsUnlocked(*player, current));
    player->CurrentPaint = current;
    g_pSession->SetLocalPlayerColor(PaintColor(current));
}
