#pragma once
// Device-internal: a small reader of DirectDraw Surface files, enough for the game's sky
// cube: cube maps and 2D images, uncompressed 24/32-bit (any channel masks) or DXT1/3/5,
// decoded to RGBA bytes. Bad or short files give a reason, never a crash.

#include <cstdint>
#include <string>
#include <vector>

namespace NPlatform
{
struct DdsImage
{
    int width = 0, height = 0;
    bool cube = false;
    // Level 0 of each face (+X, -X, +Y, -Y, +Z, -Z for a cube; one for a 2D image), RGBA,
    // rows from the top.
    std::vector<std::vector<std::uint8_t>> faces;
};

bool ReadDds(const std::vector<std::uint8_t>& file, DdsImage& image, std::string& error);
} // namespace NPlatform
