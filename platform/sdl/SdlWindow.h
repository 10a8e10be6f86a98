#pragma once
// Inside platform/ only: the SDL window behind a WindowHandle, for the code that creates the
// OpenGL context and swaps buffers on it. Nothing outside platform/ includes this.
//
// The window is created with SDL_WINDOW_OPENGL after these GL attributes are set: context
// 3.3 core, double buffered, RGBA 8-8-8-8, depth 24, stencil 8 (CreateGameWindow). The
// renderer's device layer makes the context with SDL_GL_CreateContext on
// SdlWindowFromHandle(g_pWindow->GetHandle()) and destroys it in its own shutdown, which runs
// before the window's (the renderer is declared after the window in the application).

#include "platform/Window.h"

#include <SDL.h>

namespace NPlatform
{
inline SDL_Window* SdlWindowFromHandle(WindowHandle window)
{
    return reinterpret_cast<SDL_Window*>(window);
}

inline WindowHandle HandleFromSdlWindow(SDL_Window* window)
{
    return reinterpret_cast<WindowHandle>(window);
}
} // namespace NPlatform
