// What the level manager and the level ask of the application and the layers above
// gameplay: the head-up display's transition, the editor's switch-off, the frame timer and
// the input's mouse movement.

#include "framework/Application.h"

#include "interface/MenuTrace.h"

void CApplication::StartLevelTransition(std::uint32_t color, bool showLoading)
{
    Hud.SetHidden(color, showLoading);
}

void CApplication::DropAllSplats()
{
    Hud.DropAllSplats();
}

void CApplication::DisableEditor()
{
    Editor.Disable();
}

void CApplication::RestartFrameTimer()
{
    FrameTimer.Restart();
    // The level manager's last word on a level it has just loaded.
    NInterface::MenuTrace("level " + LevelManager.GetCurrentLevelName());
}

void CApplication::ClearMouseMovement()
{
    Input.ClearMovement();
}
