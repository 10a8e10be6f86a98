#pragma once
// The display's modes for the full-screen choice: the 24/32-bit RGB modes of display 0 in
// the system's enumeration order, and the desktop's current mode.

#include "platform/graphics/GraphicsTypes.h"

#include <vector>

namespace NPlatform
{
// False (and no modes) when the video system cannot list them.
bool GetDisplayModes(std::vector<DisplayMode>& modes);
bool GetDesktopDisplayMode(DisplayMode& mode);
} // namespace NPlatform
