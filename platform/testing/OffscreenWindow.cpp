#include "platform/testing/OffscreenWindow.h"

#include <SDL.h>

namespace NPlatform
{
COffscreenWindow::~COffscreenWindow()
{
    Close();
}

bool COffscreenWindow::Open(int width, int height)
{
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return false;
        }
        m_OwnsVideo = true;
    }
    m_Window = SDL_CreateWindow("KOV offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return m_Window != nullptr;
}

void COffscreenWindow::Close()
{
    if (m_Window)
    {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    // The video subsystem stays up for the rest of the process: quitting it unloads the GL
    // driver, whose own allocations the leak checker could then no longer name.
    m_OwnsVideo = false;
}
} // namespace NPlatform
