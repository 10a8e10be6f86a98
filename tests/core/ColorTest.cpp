// Packed A8R8G8B8 colours: channel to byte by 255 x c + 0.5, clamped.

#include "core/Color.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Checks the conversion of one channel on a table of values at, between and beyond the ends, then
// whole colours packed and unpacked. The close pairs pin the rounding: 0.998 gives 254.99 and so
// 254, while 0.999 gives 255.245 and so 255.
TEST(ColorTest, ChannelsBecomeBytes)
{
    const std::pair<float, int> cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128},
        {-1.0f, 0},
        {2.0f, 255},
        {0.002f, 1},
        {0.001f, 0},
        {0.999f, 255},
        {0.998f, 254},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const auto& [channel, byte] : cases)
    {
        EXPECT_EQ(int(NMath::ChannelToByte(channel)), byte) << channel;
    }
}

TEST(ColorTest, PackAndUnpackInArgbOrder)
{
    EXPECT_EQ(NMath::PackColor(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u);
    EXPECT_EQ(NMath::PackColor({0.0f, 1.0f, 0.0f, 0.5f}), 0x8000FF00u);
    // Bytes are given alpha first, whereas the float form above takes red, green, blue, then
    // alpha.
    EXPECT_EQ(NMath::PackColorBytes(1, 2, 3, 4), 0x01020304u);
    const NMath::ColorF c = NMath::UnpackColor(0x80FF0033u);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0x33 / 255.0f);
    EXPECT_EQ(NMath::PackColor(c), 0x80FF0033u);
}
} // namespace
