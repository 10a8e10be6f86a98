/*
 * Creates and owns the game window and keeps its open and focus state. Create starts the video
 * system, reads the desktop size, lets ChooseResolution fill g_Settings and then builds the window
 * from those values. After that HandleMessage updates the state flags and passes typed characters
 * on to the console and the user interface. The destructor releases the window and the video
 * system.
 */
#include "framework/Window.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "framework/Console.h"
#include "graphics/Graphics.h"
#include "interface/UIManager.h"

namespace NWindow
{
namespace
{
constexpr int kMinDesktopWidth = 800;
constexpr int kMinDesktopHeight = 600;
} // namespace

CWindow::~CWindow()
{
    // The window goes before the video system that it was created from.
    NPlatform::DestroyGameWindow(Handle_);
    Handle_ = nullptr;
    NPlatform::ShutdownVideo();
}

NPlatform::WindowHandle CWindow::Create(const std::string& className, const std::string& title)
{
    std::string error;
    if (!NPlatform::InitVideo(error))
    {
        LogError("Cannot start the video system: " + error);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!NPlatform::GetDesktopSize(width, height, error))
    {
        LogError("Cannot read the desktop size: " + error);
        return nullptr;
    }

    NPlatform::SWindowDesc desc;
    desc.title = title;
    desc.appName = className;
    // One short side is enough to refuse: a desktop of 1024x576 fails on its height.
    if (width < kMinDesktopWidth || height < kMinDesktopHeight)
    {
        // A window that is never shown, only so that the error box has an owner; placed at
        // the desktop's centre so that the box, centred on its owner, is too.
        desc.visible = false;
        desc.x = width / 2;
        desc.y = height / 2;
        NPlatform::WindowHandle owner = NPlatform::CreateGameWindow(desc, error);
        if (!owner)
        {
            LogError("Cannot create the window: " + error);
            return nullptr;
        }
        LogError("Your desktop resolution is " + std::to_string(width) + "x" +
                 std::to_string(height) + ", minimum required is " +
                 std::to_string(kMinDesktopWidth) + "x" + std::to_string(kMinDesktopHeight));
        // Stored although Create returns null, so that the destructor still destroys this hidden
        // window. Open_ stays false on this path.
        Handle_ = owner;
        ShowFatalError("Your desktop resolution is too low");
        return nullptr;
    }

    // Has to run before the description is filled, since the position and size below are read from
    // the settings it writes.
    ChooseResolution(width, height);
    desc.x = g_Settings.iWindowX;
    desc.y = g_Settings.iWindowY;
    desc.width = static_cast<int>(g_Settings.uWindowWidth);
    desc.height = static_cast<int>(g_Settings.uWindowHeight);
    NPlatform::WindowHandle window = NPlatform::CreateGameWindow(desc, error);
    if (!window)
    {
        LogError("Cannot create the window: " + error);
        return nullptr;
    }
    // Reached only once the window exists, so a failed start leaves the cursor alone.
    NPlatform::HideSystemCursor();
    Open_ = true;
    Handle_ = window;
    return window;
}

void CWindow::ChooseResolution(int desktopWidth, int desktopHeight)
{
    const float aspect = float(desktopWidth) / float(desktopHeight);
    std::uint32_t width = 0, height = 0;
    // With the preset limit of 1.6, a 1280x1024 desktop (1.25) takes the normal size and 1920x1080
    // (about 1.78) the widescreen one. Exactly 1.6 counts as widescreen, and bForceWidescreen
    // overrides the comparison.
    if (aspect < g_Settings.fWidescreenAspect && !g_Settings.bForceWidescreen)
    {
        width = g_Settings.uNormalWidth;
        height = g_Settings.uNormalHeight;
        g_Settings.bWidescreen = false;
    }
    else
    {
        width = g_Settings.uWidescreenWidth;
        height = g_Settings.uWidescreenHeight;
        g_Settings.bWidescreen = true;
    }
    g_Settings.uWindowWidth = width;
    g_Settings.uWindowHeight = height;
    g_Settings.uScreenWidth = width;
    g_Settings.uScreenHeight = height;
    g_Settings.fAspectRatio = float(width) / float(height);
    // Computed in float because the sizes are unsigned and a window larger than the desktop needs
    // a negative position: 1920 - 1280 gives 960 - 640 = 320, the reverse gives -320.
    g_Settings.iWindowX =
        static_cast<std::int32_t>(float(desktopWidth) * 0.5f - float(width) * 0.5f);
    g_Settings.iWindowY =
        static_cast<std::int32_t>(float(desktopHeight) * 0.5f - float(height) * 0.5f);
}

void CWindow::HandleMessage(const NPlatform::SWindowEvent& event)
{
    switch (event.type)
    {
    case NPlatform::EWindowEvent::Close:
        // Only the flag changes; the window itself lives until the destructor runs.
        Open_ = false;
        break;
    case NPlatform::EWindowEvent::FocusGained:
        Focus_ = true;
        break;
    case NPlatform::EWindowEvent::FocusLost:
        Focus_ = false;
        break;
    case NPlatform::EWindowEvent::Char:
        // The console sees every character first, open or not; then the user interface.
        if (g_pConsole)
        {
            g_pConsole->OnChar(event.code);
        }
        if (g_pUIManager)
        {
            g_pUIManager->OnChar(static_cast<unsigned char>(event.code));
        }
        break;
    }
}
void CWindow::ToggleFullscreen()
{
    // The device's reset takes the window in and out of full screen and sizes it (the
    // windowed size comes back from uWindowWidth and uWindowHeight).
    if (g_pGraphics)
    {
        g_pGraphics->ChangeDisplayMode();
    }
    // Flipped after the call, so during ChangeDisplayMode the flag still names the mode being
    // left. It flips without a renderer too.
    g_Settings.bWindowed = !g_Settings.bWindowed;
}
} // namespace NWindow
