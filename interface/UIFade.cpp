/*
 * Fades packed colours by rewriting only the top byte, the alpha, which passes through a 0..1
 * float.
 */
#include "interface/UIFade.h"

#include "core/Color.h"

#include <algorithm>

namespace NInterface
{
namespace
{
std::uint32_t WithAlpha(std::uint32_t colour, float alpha)
{
    return (colour & 0x00FFFFFFu) | (std::uint32_t(NMath::ChannelToByte(alpha)) << 24);
}

float AlphaOf(std::uint32_t colour)
{
    return float(colour >> 24) / 255.0f;
}
} // namespace

std::uint32_t FadeOutColor(std::uint32_t start, float elapsed, float duration)
{
    // Elapsed 0.5 of 2.0 gives t = 0.25, leaving three quarters of the starting alpha.
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    return WithAlpha(start, AlphaOf(start) * (1.0f - t));
}

std::uint32_t FadeInColor(std::uint32_t full, float t)
{
    return WithAlpha(full, AlphaOf(full) * std::clamp(t, 0.0f, 1.0f));
}
} // namespace NInterface
