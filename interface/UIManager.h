#pragma once
// Placeholder for the UI manager (user interface subsystem): it keeps the flags and the
// modal window that the application sets, but has no controls, menus or pointer yet.

#include "interface/UIWindow.h"

#include <memory>

namespace NObject
{
class CGameObject;
}

class CUIManager
{
public:
    // Placeholder: creates no pointer, root window or menus.
    bool Init() { return true; }
    // Placeholder: the UI stage does nothing.
    void Update() {}
    // Placeholder: typed characters (Latin-1 bytes as 0..255) and the arrow keys (codes
    // above 255, NKey::UiKeyCode) go nowhere yet.
    void OnChar(int /*code*/) {}
    // Placeholder: there is no pointer object to show or hide yet.
    void ShowMousePointer(bool /*show*/) {}
    // Placeholder: the 3D main menu comes later.
    void EnterMainMenu() {}
    // The title sequence's logos and background come later (placeholder); its song is
    // queued as the sequence does when it has a single logo: at once, and again on every
    // return to the main menu.
    void StartTitle();
    // Placeholder: the pointer's animation would change to `name`.
    void SetPointerAnimation(const char* /*name*/) {}

    // The UI manager owns the modal dialog; callers keep at most a non-owning pointer.
    void SetModalWindow(std::unique_ptr<NInterface::CUIWindow> window)
    {
        ModalWindow = std::move(window);
        Modal = true;
    }
    // Deletes the modal window, if any, and clears the modal flag.
    void CloseModalWindow()
    {
        ModalWindow.reset();
        Modal = false;
    }

    bool InputActive = false;
    // The "MousePointer" object; none yet.
    NObject::CGameObject* MousePointer = nullptr;
    float MouseX = 0.0f, MouseY = 0.0f;
    bool DragLock = false;
    bool Modal = false;
    std::unique_ptr<NInterface::CUIWindow> ModalWindow;
};
