#pragma once
// Inside platform/ only: the SDL window behind a WindowHandle, for the code that creates the
// OpenGL context and swaps buffers on it. Nothing outside platform/ includes this.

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

// Wheel notches seen by the event pump since the last mouse read.
void AddWheelMovement(int notches);
int TakeWheelMovement();
} // namespace NPlatform
