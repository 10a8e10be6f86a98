/*
 * Converts colours between float channels and packed 32-bit values, clamping each channel when
 * packing.
 */
#include "core/Color.h"

namespace NMath
{
std::uint8_t ChannelToByte(float c)
{
    // Written as "not above 0" so that NaN also gives 0.
    if (!(c > 0.0f))
    {
        return 0;
    }
    if (c >= 1.0f)
    {
        return 255;
    }
    // Here c lies strictly between 0 and 1, so the sum fits a byte: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(255.0f * c + 0.5f);
}

std::uint32_t PackColor(float r, float g, float b, float a)
{
    return PackColorBytes(ChannelToByte(a), ChannelToByte(r), ChannelToByte(g), ChannelToByte(b));
}

std::uint32_t PackColor(const ColorF& color)
{
    return PackColor(color.r, color.g, color.b, color.a);
}

ColorF UnpackColor(std::uint32_t argb)
{
    constexpr float inverse = 1.0f / 255.0f;
    // Alpha is the top byte but the last ColorF member.
    return {float((argb >> 16) & 0xFF) * inverse, float((argb >> 8) & 0xFF) * inverse,
            float(argb & 0xFF) * inverse, float((argb >> 24) & 0xFF) * inverse};
}
} // namespace NMath
