/*
 * Turns a reading of the keyboard and mouse into game messages, gun sounds and calls to the
 * console, user interface and physics. Update first settles the focus, then reads the devices and
 * only then acts on the snapshot, since presses and releases come from comparing the new state
 * with the previous one. Messages go to the game logic's queue and are dropped while there is no
 * game logic. The firing flags live in the player record, so the sounds follow changes of button
 * and are not restarted every frame.
 */
#include "framework/Input.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "framework/Application.h"
#include "framework/Console.h"
#include "framework/Window.h"
#include "game/GameLogic.h"
#include "game/Session.h"
#include "interface/Hud.h"
#include "interface/UIManager.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundEngine.h"

namespace
{
constexpr int kPlayingState = 3;
constexpr float kFreeLookDivisor = 5.0f;
constexpr const char* kShootingLoop = "shooting.wav";
constexpr const char* kShootingStart = "start_shooting.mp3";
constexpr const char* kSputterLoop = "paintsplutter_loop.mp3";
constexpr const char* kSputterStart = "paintsplutter_start.mp3";

// Keys 1, 2, 3 choose a paint; 8, 9, 0 pick up paint 0, 1, 2 (and the gun).
constexpr int kPaintKeys[] = {NKey::Num1, NKey::Num2, NKey::Num3};
constexpr int kPickUpKeys[] = {NKey::Num8, NKey::Num9, NKey::Num0};

void Post(GameMessagePtr message)
{
    if (g_pGameLogic)
    {
        g_pGameLogic->PostGameMessage(std::move(message));
    }
}

void PlaySound(const char* name, bool loop)
{
    if (g_pSound)
    {
        g_pSound->PlaySound(name, loop, false);
    }
}

void StopShootingSounds()
{
    if (g_pSound)
    {
        // Only the loops need stopping; the start sounds are played once and end by themselves.
        g_pSound->StopSound(kSputterLoop);
        g_pSound->StopSound(kShootingLoop);
    }
}

bool ConsoleIsOpen()
{
    return g_pConsole && g_pConsole->IsOpen();
}
} // namespace

bool CInput::Init()
{
    ClearState();
    HadFocus_ = false;
    return true;
}

void CInput::Release()
{
    if (HadFocus_)
    {
        NPlatform::SetRelativeMouseMode(false);
    }
    HadFocus_ = false;
}

bool CInput::Update()
{
    if (!g_pWindow || !g_pWindow->HasFocus())
    {
        // No fresh read: no movement. Behind another window every key and button is let
        // go, so the player neither keeps walking nor keeps turning, and what the mouse
        // does meanwhile is not the player's.
        ClearMovement();
        NPlatform::DiscardPendingInput();
        if (HadFocus_)
        {
            ClearState();
            HadFocus_ = false;
        }
        return false;
    }
    if (!HadFocus_)
    {
        NPlatform::SetRelativeMouseMode(true);
        HadFocus_ = true;
    }
    ReadDevices();
    ActOnSnapshot();
    return true;
}

void CInput::ActOnSnapshot()
{
    UpdatePlayerControls();
    if (g_pConsole)
    {
        if (IsKeyPressed(NKey::Down))
        {
            g_pConsole->HistoryNext();
        }
        if (IsKeyPressed(NKey::Up))
        {
            g_pConsole->HistoryPrevious();
        }
    }
    if (g_pUIManager)
    {
        if (IsKeyPressed(NKey::Left))
        {
            g_pUIManager->OnChar(NKey::UiKeyCode(NKey::Left));
        }
        if (IsKeyPressed(NKey::Right))
        {
            g_pUIManager->OnChar(NKey::UiKeyCode(NKey::Right));
        }
    }
    if (g_Settings.bFrameStep && g_pPhysics)
    {
        // Time runs at scale 1 while the key is held and stops on its release. With the key
        // untouched neither branch runs, so a time scale set elsewhere stays.
        if (IsKeyDown(NKey::Equals))
        {
            g_pPhysics->SetTimeScale(1.0f);
        }
        else if (IsKeyReleased(NKey::Equals))
        {
            g_pPhysics->SetTimeScale(0.0f);
        }
    }
}

NMath::Vector2 CInput::GetMouseLookDelta() const
{
    const bool playing = !g_Settings.bPaused && g_pApplication &&
                         g_pApplication->GetState() == kPlayingState && g_Settings.bPlayCamera;
    // With a look sensitivity of 0.5, a movement of 10 gives 0.5 / 5 * 10 = 1. While playing, a
    // mouse sensitivity of 2 and an axis scale of 1 make it 0.5 * 2 * 10 = 10.
    float s = g_Settings.fLookSensitivity / kFreeLookDivisor;
    float fx = 1.0f, fy = 1.0f;
    if (playing)
    {
        s = g_Settings.fLookSensitivity * g_Settings.fMouseSensitivity;
        fx = g_Settings.fLookScaleX;
        fy = g_Settings.fLookScaleY;
    }
    return {s * float(MouseState.X) * fx, s * float(MouseState.Y) * fy};
}

void CInput::UpdatePlayerControls()
{
    if (!PlayerObject || g_Settings.bPaused)
    {
        return;
    }
    SPlayerInfo* local = g_pSession ? g_pSession->LocalPlayer : nullptr;
    // Typing in the console must not walk, choose paints or pick anything up.
    const bool typing = ConsoleIsOpen();

    // 1. Movement, posted every frame (the handler's friction needs the still frames too).
    NMath::Vector3 input;
    bool jump = false;
    if (!typing)
    {
        jump = IsKeyPressed(NKey::Space);
        // Opposite keys cancel out, W with S giving 0. A diagonal is not normalised here: W with D
        // gives x = 1 and z = 1.
        input.z += IsKeyDown(NKey::W) || IsKeyDown(NKey::Up) ? 1.0f : 0.0f;
        input.z -= IsKeyDown(NKey::S) || IsKeyDown(NKey::Down) ? 1.0f : 0.0f;
        input.x -= IsKeyDown(NKey::A) || IsKeyDown(NKey::Left) ? 1.0f : 0.0f;
        input.x += IsKeyDown(NKey::D) || IsKeyDown(NKey::Right) ? 1.0f : 0.0f;
    }
    // While typing the message still goes out, without movement or jump.
    if (g_Settings.bPlayCamera && local)
    {
        auto move = MakeGameMessage<SMoveMessage>();
        move->PlayerId = local->Id;
        move->Input = input;
        move->Jump = jump;
        Post(std::move(move));
    }

    // 2-4. Look and fire.
    if (!g_Settings.bPlayCamera)
    {
        StopFiring(local);
    }
    else if (local)
    {
        const NMath::Vector2 look = GetMouseLookDelta();
        auto message = MakeGameMessage<SLookMessage>();
        message->PlayerId = local->Id;
        message->DeltaX = look.x;
        message->DeltaY = look.y;
        Post(std::move(message));
        UpdateFiring(local);
    }

    // 5. The paint wheel.
    if (g_Settings.bPlayCamera && MouseState.Wheel != 0)
    {
        auto wheel = MakeGameMessage<SWheelMessage>();
        // Only the direction is sent: a wheel value of 3 gives one message with Up = 1, and -2
        // gives one with Up = 0.
        wheel->Up = MouseState.Wheel > 0 ? 1 : 0;
        Post(std::move(wheel));
    }
    // An open console holds back the key choices below; look, fire and wheel have already been
    // handled.
    if (typing)
    {
        return;
    }

    // 6. Paint keys: the set of those that went down this frame.
    std::uint32_t keys = 0;
    for (std::uint32_t paint = 0; paint < 3; ++paint)
    {
        if (IsKeyPressed(kPaintKeys[paint]))
        {
            // Keys 1 and 3 going down together give 1 | 4 = 5, sent as one message.
            keys |= 1u << paint;
        }
    }
    if (keys != 0)
    {
        auto message = MakeGameMessage<SPaintKeysMessage>();
        message->Keys = keys;
        Post(std::move(message));
    }

    // 7. Pick-up keys.
    if (local)
    {
        for (std::uint32_t paint = 0; paint < 3; ++paint)
        {
            if (IsKeyPressed(kPickUpKeys[paint]))
            {
                local->UnlockedPaints = std::uint8_t(local->UnlockedPaints | (1u << paint));
                local->HasGun = true;
            }
        }
    }
}

void CInput::UpdateFiring(SPlayerInfo* player)
{
    // A missing HUD does not block firing; only a running transition or a gun that is not ready
    // does.
    const bool mayFire = player->GunReady && !(g_pHud && g_pHud->IsTransitionRunning());
    const bool left = IsMouseButtonDown(NPlatform::MOUSE_LEFT) && mayFire;
    // Left wins when both buttons are held, so at most one of the firing flags is set afterwards.
    const bool right = !left && IsMouseButtonDown(NPlatform::MOUSE_RIGHT) && mayFire;
    if (!left && !right)
    {
        StopFiring(player);
        return;
    }
    auto fire = MakeGameMessage<SFireMessage>();
    fire->PlayerId = player->Id;
    fire->Left = left;
    Post(std::move(fire));
    // The sounds change only when the button does.
    bool& firing = left ? player->FiringLeft : player->FiringRight;
    (left ? player->FiringRight : player->FiringLeft) = false;
    if (firing)
    {
        return;
    }
    // Reached on a new press or a change of button. The old loop is stopped first, or it would go
    // on under the new one.
    StopShootingSounds();
    firing = true;
    // The left button without any paint gets the sputter; the right button gets the shooting
    // sounds with or without one.
    if (right || player->UnlockedPaints != 0)
    {
        PlaySound(kShootingLoop, true);
        PlaySound(kShootingStart, false);
    }
    else
    {
        PlaySound(kSputterLoop, true);
        PlaySound(kSputterStart, false);
    }
}

void CInput::StopFiring(SPlayerInfo* player)
{
    // The player is null until the session has a local one; the sounds are then left alone too.
    if (!player)
    {
        return;
    }
    player->FiringLeft = false;
    player->FiringRight = false;
    StopShootingSounds();
}
