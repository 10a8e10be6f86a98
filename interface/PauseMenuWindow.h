#pragma once
// The dialog shown while the game is paused: a picture panel with three buttons (back to the
// game, restart the level, quit to the main menu), a bar for the mouse-look sensitivity and a
// button that inverts the vertical mouse axis. Every picture is its own instance of the
// "PauseMenu" definition showing another of its animations.
//
// The application's pause makes it, calls Create and installs it as the UI manager's modal
// window, which updates it every frame; unpausing closes it. Its controls belong to the UI
// manager; Close hides them and lets their pictures go through the controls, so nothing is
// freed twice.

#include "interface/UIWindow.h"

namespace NObject
{
class CGameObject;
}

namespace NInterface
{
class CButtonControl;
class CScrollBarControl;
class CWindowControl;

class CPauseMenuWindow : public CUIWindow
{
public:
    // The sensitivity's range: the bar's positions 0 .. 19 stand for 1 .. 20.
    static constexpr int kSensitivitySteps = 20;
    static constexpr unsigned kQuitHighlight = 0xFFFF0000;
    static constexpr unsigned kMouseHighlight = 0xFF1EBFFF;

    // The panel centred on the back buffer, then the return, restart and quit buttons, the
    // mouse panel with its sensitivity bar, and the invert button; false (nothing made)
    // when the panel cannot be made.
    bool Create() override;
    // A click on return unpauses (closing this dialog), on restart restarts the level, on
    // quit goes to the main menu; otherwise the sensitivity follows the bar and a click on
    // invert flips the vertical axis.
    void Update() override;
    // Hides every control and lets go of its picture; then the UI manager lets go of the
    // dialog. Nothing may use the dialog afterwards.
    void Close() override;

    CButtonControl* QuitButton = nullptr;
    CButtonControl* RestartButton = nullptr;
    CButtonControl* ReturnButton = nullptr;
    CWindowControl* Panel = nullptr;
    CWindowControl* MousePanel = nullptr;
    CScrollBarControl* SensitivityBar = nullptr;
    CButtonControl* InvertButton = nullptr;

private:
    // A new "PauseMenu" object showing the named animation; null without the definition.
    static NObject::CGameObject* MakePicture(const char* animation);
    static const char* InvertPicture();
};
} // namespace NInterface
