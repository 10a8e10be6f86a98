#pragma once
// The device's back buffer read back for tests and benchmarks: RGBA bytes, rows from the top.

#include "platform/graphics/RenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KovTest
{
struct SBackBuffer
{
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    explicit SBackBuffer(NPlatform::CRenderDevice& device)
    {
        device.ReadBackBuffer(rgba, width, height);
    }
    // The four bytes of one pixel, (0, 0) the top-left.
    const std::uint8_t* At(int x, int y) const
    {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
    // One pixel as 0xRRGGBBAA.
    std::uint32_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = At(x, y);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | p[3];
    }
};

// RGBA of one back-buffer pixel, (0, 0) the top-left.
inline std::uint32_t BackBufferPixel(NPlatform::CRenderDevice& device, int x, int y)
{
    return SBackBuffer(device).Pixel(x, y);
}
} // namespace KovTest
