#pragma once
// The colour fades of the controls: red, green and blue kept, the alpha interpolated. The
// fraction is clamped to 0..1, so a fade never overshoots its end on the frame that crosses
// it (an alpha past 255 would wrap when packed).

#include <cstdint>

namespace NInterface
{
// The colour with its alpha moved from its own towards 0 by elapsed / duration (0 alpha
// once elapsed reaches the duration; a duration of 0 or less counts as over).
std::uint32_t FadeOutColor(std::uint32_t start, float elapsed, float duration);
// The colour with its alpha scaled by t (clamped to 0..1) from its own.
std::uint32_t FadeInColor(std::uint32_t full, float t);
} // namespace NInterface
