/*
 * Shapes draws of NPlatform::Rand into numbers, vectors and colours. All of them advance the same
 * generator, so adding, removing or reordering a draw changes every later result for a given seed.
 */
#include "platform/RandomHelpers.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/NMath.h"
#include "platform/Random.h"

#include <cstdlib>

namespace
{
float Draw()
{
    return float(NPlatform::Rand()) / 32768.0f;
}
} // namespace

int RandomInt(int a, int b)
{
    const std::int64_t low = a < b ? a : b;
    const std::int64_t range = std::llabs(std::int64_t(a) - std::int64_t(b));
    // Multiplying before dividing keeps the fraction: for (5, 2) and a draw of 16384, 2 + 3 x
    // 16384 / 32768 gives 3.
    return static_cast<int>(low + range * NPlatform::Rand() / 32768);
}

float RandomFloat(float a, float b)
{
    const float r = Draw();
    return r * std::abs(b - a) + (a < b ? a : b);
}

NMath::Vector3 RandomUnitVector()
{
    NMath::Vector3 v;
    // Separate statements fix the order of the draws, which constructor arguments would leave
    // unspecified. The points fill a cube, so directions towards its corners come up more often.
    v.z = Draw() * 2.0f - 1.0f;
    v.y = Draw() * 2.0f - 1.0f;
    v.x = Draw() * 2.0f - 1.0f;
    return NMath::Normalize(v);
}

NMath::Vector3 RandomDirectionInCone(const NMath::Vector3& direction, float maxAngle)
{
    const NMath::Vector3 q = RandomUnitVector();
    const NMath::Vector3 axis = NMath::Cross(direction, q);
    const float angle = RandomFloat(-maxAngle, maxAngle);
    const NMath::Matrix rotation = NMath::RotationAxis(axis, angle);
    return NMath::Normalize(NMath::TransformCoord(direction, rotation));
}

NMath::Vector3 RandomScreenPoint()
{
    const float x = float(RandomInt(0, int(g_Settings.uScreenWidth)));
    const float y = float(RandomInt(0, int(g_Settings.uScreenHeight)));
    return {x, y, 0.0f};
}

std::uint32_t RandomSaturatedColor()
{
    float channels[3] = {0.0f, 0.0f, 0.0f};
    const int i = NPlatform::Rand() % 3;
    channels[i] = 1.0f;
    int j = i;
    // Redraws until the second channel differs from the first, so the number of draws used varies
    // from call to call.
    while (j == i)
    {
        j = NPlatform::Rand() % 3;
    }
    channels[j] = Draw();
    return NMath::PackColor(channels[0], channels[1], channels[2], 1.0f);
}

std::uint32_t BuildColorPalette()
{
    struct SRgb
    {
        std::uint8_t r, g, b;
    };
    static constexpr SRgb kPalette[7] = {{97, 5, 198},   {112, 22, 192}, {255, 118, 5},
                                         {124, 30, 195}, {148, 40, 219}, {12, 118, 209},
                                         {28, 223, 122}};
    // The upper bound is exclusive, so the index is 0 to 6.
    const SRgb& c = kPalette[RandomInt(0, 7)];
    return NMath::PackColorBytes(128, c.r, c.g, c.b);
}
