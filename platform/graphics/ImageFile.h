#pragma once
// Image files (PNG, JPEG and BMP, told by their first bytes, through stb_image) decoded to
// RGBA bytes. The size comes from the file's header and is checked before anything is
// decoded: a small file can declare a picture of gigabytes.

#include <cstdint>
#include <string>
#include <vector>

namespace NPlatform
{
// The largest picture the game takes: 8192 on a side and 16M pixels (64 MiB as RGBA). The
// game's own art is at most 1280 x 800.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(4096) * 4096;

struct SImageRGBA
{
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba; // rows from the top
};

// Whether the bytes begin like a file of a format the game reads.
bool IsImageFormatRead(const std::vector<std::uint8_t>& bytes);
// Whether a picture of that size may be made; when not, why says so.
bool CheckImageSize(int width, int height, std::string& why);
// The size the header declares; false (why) for what is no image of a known format or
// declares a size beyond the limits.
bool ReadImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                   std::string& why);
// The whole picture; false (why) as ReadImageSize, or when the data does not decode.
bool DecodeImage(const std::vector<std::uint8_t>& bytes, SImageRGBA& image, std::string& why);
} // namespace NPlatform
