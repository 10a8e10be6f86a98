// The shared helpers' value tables: angle wrapping, clamps, the ease profile, the
// orientation matrix and the string helpers.

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/StringHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace
{
// Pins the shared maths, settings and string helpers to values worked out by hand. Results that
// must match bit for bit use exact comparison, while those that pass through roots or trigonometry
// get a tolerance. The tests are independent of each other, except that the screen clamp goes
// through the global settings, which its test resets before and after use.
constexpr float kTwoPi = 6.2831855f;

TEST(WrapAngleTest, OrdinaryAnglesWrapExactlyAsTheLoopsDo)
{
    // Both ends of the range stay put: 2π is not folded to 0, though -2π comes up to 0. For 20 the
    // turns come off one at a time, since each float subtraction rounds and the match is exact.
    const std::pair<float, float> cases[] = {
        {-0.1f, kTwoPi - 0.1f},
        {kTwoPi, kTwoPi},
        {7.0f, 7.0f - kTwoPi},
        {0.0f, 0.0f},
        {3.0f, 3.0f},
        {-kTwoPi, 0.0f},
        {20.0f, 20.0f - kTwoPi - kTwoPi - kTwoPi},
    };
    for (const auto& [input, expected] : cases)
    {
        float angle = input;
        WrapAngle(angle);
        EXPECT_EQ(angle, expected) << input;
    }
}

TEST(WrapAngleTest, HugeAndNonFiniteAnglesReturnAtOnce)
{
    // At 3e38 neighbouring floats lie so far apart that subtracting 2π changes nothing, so a plain
    // loop would never end.
    for (float input : {1.0e8f, -1.0e8f, 3.0e38f, -3.0e38f, 12345.6f})
    {
        float angle = input;
        WrapAngle(angle);
        EXPECT_GE(angle, 0.0f) << input;
        EXPECT_LE(angle, kTwoPi) << input;
        // fmod keeps the sign of its input, so a negative remainder needs one turn added to land
        // in the range.
        double expected = std::fmod(double(input), double(kTwoPi));
        if (expected < 0.0)
        {
            expected += double(kTwoPi);
        }
        EXPECT_NEAR(angle, expected, 1e-5) << input;
    }
    float inf = std::numeric_limits<float>::infinity();
    WrapAngle(inf);
    EXPECT_TRUE(std::isinf(inf));
    float nan = std::numeric_limits<float>::quiet_NaN();
    WrapAngle(nan);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(MathHelpersTest, ClampAndPowAndAngleBetween)
{
    EXPECT_EQ(NMath::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(NMath::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(NMath::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(NMath::Clamp(1.5f, 2.0f, 1.0f), 2.0f); // min wins when min > max
    EXPECT_EQ(NMath::PowF(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(NMath::PowF(9.0f, 0.5f), 3.0f);
    // The second vector has length 2, so the result must not depend on the inputs being unit
    // length.
    EXPECT_FLOAT_EQ(NMath::AngleBetween({1, 0, 0}, {0, 2, 0}), NMath::Pi / 2.0f);
    EXPECT_FLOAT_EQ(NMath::AngleBetween({1, 0, 0}, {-3, 0, 0}), NMath::Pi);
    // Rounding puts the dot product of parallel vectors at or just past 1: clamped, no NaN.
    for (const NMath::Vector3& v : {NMath::Vector3(1, 1, 0), NMath::Vector3(0.1f, 0.7f, 0.3f)})
    {
        const float angle = NMath::AngleBetween(v, v * 3.0f);
        EXPECT_FALSE(std::isnan(angle));
        // The tolerance is wide because acos is steep near 1: a cosine short by 1e-7 already gives
        // an angle of about 4.5e-4.
        EXPECT_NEAR(angle, 0.0f, 1e-3f);
    }
}

TEST(MathHelpersTest, EaseProfileValues)
{
    const EaseProfile profile{0.2f, 0.8f, 10.0f, 1.25f};
    EXPECT_FLOAT_EQ(profile.Evaluate(0.0f), 0.0f);
    // From 0.2 to 0.8 the profile is a line of slope 1.25: 0.125 + 1.25 * 0.3 = 0.5 at the middle,
    // and as much again gives 0.875.
    EXPECT_FLOAT_EQ(profile.Evaluate(0.2f), 0.125f);
    EXPECT_FLOAT_EQ(profile.Evaluate(0.8f), 0.875f);
    EXPECT_FLOAT_EQ(profile.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(profile.Evaluate(0.5f), 1.25f * 0.4f);
}

TEST(MathHelpersTest, ClampToRectMovesPointsInside)
{
    float x = -5.0f, y = 10.0f;
    // The point is the box's top left corner, and each axis is clamped alone: x rises to 0 while y
    // = 10 already fits.
    ClampToRect(x, y, 0, 0, 100, 100, 20.0f, 20.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 10.0f);
    x = 90.0f;
    y = 95.0f;
    ClampToRect(x, y, 0, 0, 100, 100, 20.0f, 20.0f);
    EXPECT_EQ(x, 80.0f); // the box ends exactly at the right edge
    EXPECT_EQ(y, 80.0f);

    InitGlobalSettings();
    g_Settings.uScreenWidth = 800;
    g_Settings.uScreenHeight = 600;
    x = 900.0f;
    y = -1.0f;
    ClampToScreen(x, y);
    // No box size is taken off here, so a point may sit at the full width.
    EXPECT_EQ(x, 800.0f);
    EXPECT_EQ(y, 0.0f);
    InitGlobalSettings();
}

void ExpectOrthonormalRotation(const NMath::Matrix& m)
{
    const NMath::Vector3 r(m.m[0][0], m.m[0][1], m.m[0][2]);
    const NMath::Vector3 u(m.m[1][0], m.m[1][1], m.m[1][2]);
    const NMath::Vector3 f(m.m[2][0], m.m[2][1], m.m[2][2]);
    EXPECT_NEAR(NMath::Length(r), 1.0f, 1e-5f);
    EXPECT_NEAR(NMath::Length(u), 1.0f, 1e-5f);
    EXPECT_NEAR(NMath::Length(f), 1.0f, 1e-5f);
    EXPECT_NEAR(NMath::Dot(r, u), 0.0f, 1e-5f);
    EXPECT_NEAR(NMath::Dot(r, f), 0.0f, 1e-5f);
    // With unit rows and the first perpendicular to the other two, a determinant of 1 also forces
    // those two apart by a right angle and rules out a mirrored basis.
    EXPECT_NEAR(NMath::Determinant(m), 1.0f, 1e-4f);
}

TEST(MathHelpersTest, OrientationMatrixRowsFromForwardAndUp)
{
    // Forward has length 5 yet its row comes out as a unit vector; the position fills the last
    // row.
    const NMath::Matrix m = NMath::BuildOrientationMatrix({0, 0, 5}, {1, 2, 3}, {0, 1, 0});
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-6f) << r << "," << c;
        }
    }
    const NMath::Matrix side = NMath::BuildOrientationMatrix({1, 0, 0}, {}, {0, 1, 0});
    EXPECT_NEAR(side.m[0][2], -1.0f, 1e-6f); // right = up x forward = (0, 0, -1)
    ExpectOrthonormalRotation(side);
}

TEST(MathHelpersTest, OrientationMatrixStaysARotationForVerticalAndZeroDirections)
{
    // A forward parallel to up, or zero, makes their cross product vanish, leaving no right axis
    // to normalise.
    for (const NMath::Vector3& forward : {NMath::Vector3(0, 1, 0), NMath::Vector3(0, -30, 0),
                                          NMath::Vector3(0, 0, 0), NMath::Vector3(0, 1e-20f, 0)})
    {
        const NMath::Matrix m = NMath::BuildOrientationMatrix(forward, {4, 5, 6}, {0, 1, 0});
        ExpectOrthonormalRotation(m);
        EXPECT_EQ(m.m[3][0], 4.0f);
        EXPECT_EQ(m.m[3][1], 5.0f);
        EXPECT_EQ(m.m[3][2], 6.0f);
        EXPECT_EQ(m.m[3][3], 1.0f);
        // A zero forward has no direction to check. For 1e-20 the square is about 1e-40, a
        // subnormal float still above zero, so that tiny vector must point fully up.
        if (NMath::LengthSq(forward) > 0.0f)
        {
            EXPECT_NEAR(m.m[2][1], forward.y > 0 ? 1.0f : -1.0f, 1e-5f);
        }
    }
}

TEST(StringHelpersTest, LowerCaseSpacesAndCopies)
{
    std::string text = "MainMenu4 X";
    ToLowerInPlace(text);
    EXPECT_EQ(text, "mainmenu4 x");
    EXPECT_EQ(ToLowerCopy("ABC"), "abc");
    std::string spaced = " a b\tc  ";
    RemoveSpaces(spaced);
    // Only the space character goes; the tab stays.
    EXPECT_EQ(spaced, "ab\tc");
    EXPECT_EQ(StrDup(nullptr), nullptr);
    const auto copy = StrDup("kov");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "kov");
    // An empty string still yields a terminated buffer, unlike null.
    EXPECT_EQ(StrDup("")[0], '\0');
}
} // namespace
