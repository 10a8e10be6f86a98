#pragma once
// The base of the dialogs built in code (the pause menu, the editor's windows). A dialog
// makes its controls with the factories in Create (they belong to the UI manager; the dialog
// keeps plain pointers to them), is updated every frame by the UI manager while it is the
// modal window, and in Close hides every control it made and lets the UI manager go of it
// (CUIManager::DeleteModalWindow(this)). The manager deletes a dialog only once the frame's
// calls into it have returned, so Close may run from the dialog's own Update; nothing may
// use the dialog after its Close.

namespace NInterface
{
class CUIWindow
{
public:
    virtual ~CUIWindow() = default;
    virtual bool Create() = 0;
    virtual void Update() = 0;
    virtual void Close() = 0;
};
} // namespace NInterface
