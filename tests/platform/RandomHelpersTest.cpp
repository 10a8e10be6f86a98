// The random helpers' value tables: ranges on the 15-bit generator, unit vectors and cone
// directions, saturated colours and the palette, points on the screen.

#include "platform/RandomHelpers.h"
#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
TEST(RandomHelpersTest, RandomIntRanges)
{
    NPlatform::SRand(99);
    std::set<int> seenUp, seenDown;
    for (int i = 0; i < 2000; ++i)
    {
        // Equal limits give that value back; otherwise the upper limit is left out, so (0, 1) can
        // only give 0.
        EXPECT_EQ(RandomInt(5, 5), 5);
        EXPECT_EQ(RandomInt(0, 1), 0);
        seenUp.insert(RandomInt(0, 3));
        // Swapped limits mean the same range: (3, 0) gives 0 to 2, not 1 to 3.
        seenDown.insert(RandomInt(3, 0));
        const int negative = RandomInt(-10, -4);
        EXPECT_GE(negative, -10);
        EXPECT_LE(negative, -5);
    }
    // Comparing whole sets checks two things at once: no value outside the range came up, and none
    // inside it was left out.
    EXPECT_EQ(seenUp, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(seenDown, (std::set<int>{0, 1, 2}));
}

TEST(RandomHelpersTest, RandomIntDoesNotOverflowOnWideRanges)
{
    NPlatform::SRand(3);
    // The width is 2147483647 + 1073741824 = 3221225471, already too large for an int before it is
    // multiplied by a draw of up to 32767.
    const int low = std::numeric_limits<int>::min() / 2, high = std::numeric_limits<int>::max();
    for (int i = 0; i < 2000; ++i)
    {
        const int value = RandomInt(low, high);
        EXPECT_GE(value, low);
        EXPECT_LT(value, high);
    }
}

TEST(RandomHelpersTest, RandomIntFollowsTheFormulaExactly)
{
    NPlatform::SRand(1); // first draw 16838
    // 100 * 16838 / 32768 is 51 in whole numbers, so the result is 61. Multiplying first matters:
    // 16838 / 32768 alone would be 0.
    EXPECT_EQ(RandomInt(10, 110), 10 + 100 * 16838 / 32768);
    // The first call used up a draw, so the seed is set again to get 16838 back. Here the limits
    // are swapped: 1 is the lower one, and the result is about 1.514.
    NPlatform::SRand(1);
    EXPECT_FLOAT_EQ(RandomFloat(2.0f, 1.0f), 16838.0f / 32768.0f + 1.0f);
}

TEST(RandomHelpersTest, RandomFloatLiesInTheHalfOpenRangeEitherWayRound)
{
    NPlatform::SRand(5);
    for (int i = 0; i < 2000; ++i)
    {
        const float a = RandomFloat(1.0f, 2.0f), b = RandomFloat(2.0f, 1.0f);
        EXPECT_GE(a, 1.0f);
        // The largest draw gives 1 + 32767 / 32768, which a float holds exactly, so rounding does
        // not lift it to 2.
        EXPECT_LT(a, 2.0f);
        EXPECT_GE(b, 1.0f);
        EXPECT_LT(b, 2.0f);
    }
}

TEST(RandomHelpersTest, UnitVectorsAndConeDirections)
{
    NPlatform::SRand(11);
    const NMath::Vector3 forward(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_NEAR(NMath::Length(RandomUnitVector()), 1.0f, 1e-5f);
        const NMath::Vector3 d = RandomDirectionInCone(forward, 0.2f);
        EXPECT_NEAR(NMath::Length(d), 1.0f, 1e-5f);
        // The angle is measured from the axis, so a cone of 0.2 is 0.4 radians wide in all. The
        // small allowance takes up float rounding.
        EXPECT_LE(NMath::AngleBetween(d, forward), 0.2f + 1e-4f);
    }
}

TEST(RandomHelpersTest, SaturatedColorsAndThePalette)
{
    NPlatform::SRand(17);
    const std::set<std::uint32_t> palette = {
        NMath::PackColorBytes(128, 97, 5, 198),   NMath::PackColorBytes(128, 112, 22, 192),
        NMath::PackColorBytes(128, 255, 118, 5),  NMath::PackColorBytes(128, 124, 30, 195),
        NMath::PackColorBytes(128, 148, 40, 219), NMath::PackColorBytes(128, 12, 118, 209),
        NMath::PackColorBytes(128, 28, 223, 122)};
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 500; ++i)
    {
        const std::uint32_t c = RandomSaturatedColor();
        const int channels[3] = {int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF};
        EXPECT_EQ(c >> 24, 255u);
        // At least one, not exactly one: a colour such as (255, 255, 0) has two full channels.
        EXPECT_EQ(std::count(channels, channels + 3, 255) >= 1, true);
        EXPECT_EQ(std::count(channels, channels + 3, 0) >= 1, true);
        const std::uint32_t p = BuildColorPalette();
        EXPECT_TRUE(palette.count(p)) << std::hex << p;
        seen.insert(p);
    }
    // The loop has already shown that no other colour comes up; equality adds that all seven do.
    EXPECT_EQ(seen, palette);
}

TEST(RandomHelpersTest, ScreenPointsLieOnTheScreen)
{
    InitGlobalSettings();
    // The size is set after InitGlobalSettings, so that the call does not overwrite it.
    g_Settings.uScreenWidth = 640;
    g_Settings.uScreenHeight = 480;
    for (int i = 0; i < 500; ++i)
    {
        const NMath::Vector3 p = RandomScreenPoint();
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LT(p.x, 640.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LT(p.y, 480.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    // The settings are global, so they are initialised again to keep 640 x 480 from reaching later
    // tests.
    InitGlobalSettings();
}
} // namespace
