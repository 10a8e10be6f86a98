#pragma once
// The program's one top-level window: checks that the desktop is large enough, chooses the
// normal or the widescreen size from the settings by the desktop's aspect ratio, creates the
// window centred on the desktop with the system cursor hidden, and answers the window's
// events (open, focus, typed characters).

#include "platform/Events.h"
#include "platform/Window.h"

#include <string>

namespace NWindow
{
class CWindow
{
public:
    CWindow() = default;
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Start-up step: see the .cpp. Returns the window, or null on failure; every failure is
    // reported (the too-small desktop also with its error box).
    NPlatform::WindowHandle Create(const std::string& className, const std::string& title);

    // Writes the window and screen sizes, the aspect ratio, the widescreen flag and the
    // centred position into g_Settings for a desktop of the given size.
    static void ChooseResolution(int desktopWidth, int desktopHeight);

    // Between windowed and full-screen display: the renderer switches the device to the
    // other mode (which sizes the window and sets the screen size), then bWindowed flips.
    void ToggleFullscreen();

    // One event of the pump.
    virtual void HandleMessage(const NPlatform::SWindowEvent& event);

    bool IsOpen() const { return Open_; }
    bool HasFocus() const { return Focus_; }
    NPlatform::WindowHandle GetHandle() const { return Handle_; }

private:
    bool Open_ = false;
    bool Focus_ = false;
    NPlatform::WindowHandle Handle_ = nullptr;
};
} // namespace NWindow
