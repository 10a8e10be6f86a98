#pragma once
// The program's top-level window as the platform provides it: the video system, the desktop
// size, creating the window at a position and size, the windowed/full-screen switch and the
// blocking error box. Sizes are client sizes: the drawable area is exactly the size asked
// for. The window is made for OpenGL; the renderer's device layer (platform/) creates the
// context on it (platform/sdl/SdlWindow.h).

#include <string>

namespace NPlatform
{
struct SPlatformWindow;
// Opaque to the game; null means "no window".
using WindowHandle = SPlatformWindow*;

// Starts the video and event systems (once; later calls return true at once). On failure
// returns false with the reason in error.
bool InitVideo(std::string& error);
// Stops them again; windows must be destroyed first.
void ShutdownVideo();

// The primary desktop's size in pixels.
bool GetDesktopSize(int& width, int& height, std::string& error);

struct SWindowDesc
{
    std::string title;
    // Names the program to the desktop (the window class), cosmetic.
    std::string appName;
    int x = 0, y = 0, width = 0, height = 0;
    // A hidden window only owns message boxes.
    bool visible = true;
};

// Creates a window with an OpenGL-capable surface that cannot be resized by the user, and
// starts typed-character input for it. Null on failure, with the reason in error.
WindowHandle CreateGameWindow(const SWindowDesc& desc, std::string& error);
void DestroyGameWindow(WindowHandle window);

// The drawable size of the window.
void GetWindowSize(WindowHandle window, int& width, int& height);

// Hides the system mouse cursor over the game's windows.
void HideSystemCursor();

// A blocking error box with the caption, the text and one OK button; returns once it is
// dismissed. owner may be null.
void ShowErrorBox(WindowHandle owner, const std::string& caption, const std::string& text);
} // namespace NPlatform
