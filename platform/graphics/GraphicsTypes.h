#pragma once
// Plain types of the graphics device layer: render states and their values, clear flags,
// formats, primitive kinds and rectangles. The numbers are the classic Direct3D 9 ones, in
// which the effect files' states and the renderer's tables are written, so both read alike.

#include <cstdint>

namespace NPlatform
{
// The render states the device keeps. They persist across frames until set again.
enum class RenderState : int
{
    ZEnable,
    ZWriteEnable,
    ZFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    AlphaTestEnable,
    AlphaFunc,
    AlphaRef, // 0..255, compared with the fragment's alpha as a byte
    CullMode,
    Count
};

enum CompareFunc : std::uint32_t
{
    kCmpNever = 1,
    kCmpLess = 2,
    kCmpEqual = 3,
    kCmpLessEqual = 4,
    kCmpGreater = 5,
    kCmpNotEqual = 6,
    kCmpGreaterEqual = 7,
    kCmpAlways = 8,
};

enum BlendFactor : std::uint32_t
{
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
};

// Which winding is culled, as seen on the screen (row 0 at the top): kCullCCW, the default,
// culls triangles whose corners run counter-clockwise, so clockwise ones are the front.
enum CullModeValue : std::uint32_t
{
    kCullNone = 1,
    kCullCW = 2,
    kCullCCW = 3,
};

// Clear flags.
enum ClearFlags : std::uint32_t
{
    kClearTarget = 1,
    kClearZBuffer = 2,
    kClearStencil = 4,
};

enum class TextureFormat
{
    A8R8G8B8, // 8-bit RGBA
    R32F,     // one 32-bit float channel
};

enum class PrimitiveType
{
    PointList,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
};

// Pixel rectangle, right and bottom exclusive.
struct IntRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const IntRect&) const = default;
};

struct Viewport
{
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct DisplayMode
{
    int width = 0, height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 0;
    constexpr bool operator==(const DisplayMode&) const = default;
};
} // namespace NPlatform
