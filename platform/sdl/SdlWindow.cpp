#include "platform/sdl/SdlWindow.h"

#include "platform/HelperProcess.h"

#include <SDL.h>

#include <cstdio>

namespace NPlatform
{
namespace
{
bool g_VideoStarted = false;
} // namespace

bool InitVideo(std::string& error)
{
    if (g_VideoStarted)
    {
        return true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    g_VideoStarted = true;
    return true;
}

void ShutdownVideo()
{
    if (g_VideoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        g_VideoStarted = false;
    }
}

bool GetDesktopSize(int& width, int& height, std::string& error)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

WindowHandle CreateGameWindow(const SWindowDesc& desc, std::string& error)
{
    if (!desc.appName.empty())
    {
        SDL_SetHint(SDL_HINT_APP_NAME, desc.appName.c_str());
    }
    // The surface the renderer's OpenGL 3.3 core context will draw to; the visual is chosen
    // when the window is made, so its buffers are asked for here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // SDL refuses zero sizes; a hidden owner window only needs to exist.
    const int width = desc.width > 0 ? desc.width : 1;
    const int height = desc.height > 0 ? desc.height : 1;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, width, height, flags);
    if (!window)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return HandleFromSdlWindow(window);
}

void DestroyGameWindow(WindowHandle window)
{
    if (window)
    {
        SDL_DestroyWindow(SdlWindowFromHandle(window));
    }
}

void GetWindowSize(WindowHandle window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (window)
    {
        SDL_GetWindowSize(SdlWindowFromHandle(window), &width, &height);
    }
}

void HideSystemCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void ShowErrorBox(WindowHandle owner, const std::string& caption, const std::string& text)
{
    // SDL shows the box from a forked child; forked from here, where other threads may hold
    // a lock, it can hang unseen. The single-threaded helper shows it when there is one.
    if (HelperShowErrorBox(caption, text))
    {
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                                 SdlWindowFromHandle(owner)) == 0)
    {
        return;
    }
    const std::string ownerError = SDL_GetError();
    // An owner the box cannot attach to must not cost the message: try without one.
    if (owner &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
    {
        return;
    }
    std::fprintf(stderr, "\nCannot show the error box (%s): %s: %s\n", ownerError.c_str(),
                 caption.c_str(), text.c_str());
}
} // namespace NPlatform
