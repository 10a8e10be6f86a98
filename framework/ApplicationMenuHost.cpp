// The application as the menus' host: the display mode, the end of the program and the
// machine's own address, as the title, the 3D main menu and the pause menu ask for them.

#include "framework/Application.h"

#include "core/GameSettings.h"
#include "interface/MenuTrace.h"

void CApplication::ToggleFullscreen()
{
    Window.ToggleFullscreen();
    NInterface::MenuTrace(g_Settings.bWindowed ? "windowed" : "full screen");
}

void CApplication::Quit()
{
    Running = false;
}

std::uint32_t CApplication::GetOwnAddress() const
{
    return Network ? Network->GetOwnAddress() : 0u;
}
