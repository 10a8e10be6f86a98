// The application as gameplay's host: the game state, the console, the user interface,
// the head-up display, the input and the network object, as the game logic and the session
// ask for them.

#include "framework/Application.h"

#include "core/GameSettings.h"
#include "core/ReportHelpers.h"
#include "graphics/TestScene.h"
#include "object/TransformComponent.h"

#include <cstdlib>

void CApplication::EnterPlayingState()
{
    SetGameState(3);
}

bool CApplication::IsConsoleOpen() const
{
    return Console.IsOpen();
}

bool CApplication::IsModalWindowShown() const
{
    return UIManager.Modal;
}

bool CApplication::IsLevelTransitionRunning() const
{
    return Hud.IsTransitionRunning();
}

void CApplication::AddHudSplats(int count, std::uint32_t colour, float factor)
{
    Hud.AddSplats(count, colour, factor);
}

void CApplication::ClearEditorSelection()
{
    Editor.ClearSelection();
}

const NPlatform::CInputState& CApplication::GetInputState() const
{
    return Input;
}

NMath::Vector2 CApplication::GetMouseLookDelta() const
{
    return Input.GetMouseLookDelta();
}

void CApplication::SetControlledObject(NObject::CGameObject* object)
{
    Input.PlayerObject = object;
}

IGameNetwork* CApplication::GetGameNetwork()
{
    return Network.get();
}

void CApplication::StartTestScenePlayer()
{
    if (!std::getenv("KOV_TEST_PLAYER"))
    {
        return;
    }
    // Playing at once: the local player is made and the camera follows it. The test scene
    // stands in for the levels, so the level order does not start.
    LevelStarted = true;
    SetGameState(3);
    if (!Session.AddPlayer(CSession::kLocalPlayerName, true, CSession::kLocalPlayerId, 0,
                           0xFFFFFFFFu) ||
        !Session.LocalPlayer)
    {
        LogError("Test scene: the local player could not be made");
        return;
    }
    SPlayerInfo& player = *Session.LocalPlayer;
    if (NObject::TransformComponent* transform =
            player.PlayerObject->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(NGraphics::TestScenePlayerStart());
    }
    // The gun is in hand and ready: its pick-up and its raising come with the levels and
    // the behaviours.
    player.HasGun = true;
    player.GunReady = true;
    player.UnlockedPaints = 0x7;
    ConsolePrint("Test scene: the local player is playing");
}
