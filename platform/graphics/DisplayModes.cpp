#include "platform/graphics/DisplayModes.h"

#include <SDL.h>

namespace NPlatform
{
namespace
{
DisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, mode.refresh_rate, int(SDL_BITSPERPIXEL(mode.format))};
}
} // namespace

bool GetDisplayModes(std::vector<DisplayMode>& modes)
{
    modes.clear();
    const int count = SDL_GetNumDisplayModes(0);
    if (count < 0)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
        {
            continue;
        }
        // Only modes of 24 bits of colour without alpha (in 24 or 32 bits a pixel), the
        // back buffer's colour depth, are offered.
        if (SDL_ISPIXELFORMAT_PACKED(mode.format) && !SDL_ISPIXELFORMAT_ALPHA(mode.format) &&
            SDL_BITSPERPIXEL(mode.format) == 24)
        {
            modes.push_back(FromSdl(mode));
        }
    }
    return true;
}

bool GetDesktopDisplayMode(DisplayMode& mode)
{
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
    {
        return false;
    }
    mode = FromSdl(desktop);
    return true;
}
} // namespace NPlatform
