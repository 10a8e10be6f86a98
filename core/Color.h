#pragma once
// Colours: packed 32-bit A8R8G8B8 values travel between subsystems; float channels are
// converted by 255 x c + 0.5, truncated, with c >= 1 giving 255 and c <= 0 giving 0.

#include <cstdint>

namespace NMath
{
struct ColorF
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr ColorF() = default;
    constexpr ColorF(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const ColorF& o) const = default;
};

// One float channel as a byte.
std::uint8_t ChannelToByte(float c);
std::uint32_t PackColor(float r, float g, float b, float a);
std::uint32_t PackColor(const ColorF& color);
// Bytes back to floats (byte / 255).
ColorF UnpackColor(std::uint32_t argb);
constexpr std::uint32_t PackColorBytes(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
           std::uint32_t(b);
}
} // namespace NMath
