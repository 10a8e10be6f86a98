#include "core/MathHelpers.h"

#include "core/GameSettings.h"
#include "core/NMath.h"

#include <algorithm>
#include <cmath>

namespace NMath
{
float AngleBetween(const Vector3& a, const Vector3& b)
{
    const float dot = Dot(Normalize(a), Normalize(b));
    return std::acos(std::clamp(dot, -1.0f, 1.0f));
}

float Clamp(float value, float min, float max)
{
    const float v = std::min(value, max);
    return min > v ? min : v;
}

float PowF(float x, float y)
{
    return static_cast<float>(std::pow(double(x), double(y)));
}

Matrix BuildOrientationMatrix(const Vector3& forward, const Vector3& position, const Vector3& up)
{
    Matrix m;
    MatrixIdentity(m);
    const Vector3 f = Normalize(forward);
    if (LengthSq(f) == 0.0f)
    {
        // No direction: keep the identity rotation, only place it.
        m.m[3][0] = position.x;
        m.m[3][1] = position.y;
        m.m[3][2] = position.z;
        return m;
    }
    Vector3 side = Cross(up, f);
    if (LengthSq(side) < 1e-12f)
    {
        // Forward along up (shooting straight up or down): take z, or x if forward is z.
        const Vector3 fallback =
            std::abs(f.z) < 0.9f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(1.0f, 0.0f, 0.0f);
        side = Cross(fallback, f);
    }
    const Vector3 r = Normalize(side);
    const Vector3 u = Cross(f, r);
    const Vector3 rows[4] = {r, u, f, position};
    for (int row = 0; row < 4; ++row)
    {
        m.m[row][0] = rows[row].x;
        m.m[row][1] = rows[row].y;
        m.m[row][2] = rows[row].z;
        m.m[row][3] = row == 3 ? 1.0f : 0.0f;
    }
    return m;
}
} // namespace NMath

void WrapAngle(float& angle)
{
    constexpr float kTwoPi = 6.2831855f;
    if (!std::isfinite(angle))
    {
        return;
    }
    // Past this a float minus 2 pi rounds back to itself, and below it the loops take at most
    // a few hundred steps; ordinary angles keep the exact loop results.
    constexpr float kLoopLimit = 1024.0f;
    if (std::abs(angle) > kLoopLimit)
    {
        angle = static_cast<float>(std::fmod(double(angle), double(kTwoPi)));
    }
    while (angle > kTwoPi)
    {
        angle -= kTwoPi;
    }
    while (angle < 0.0f)
    {
        angle += kTwoPi;
    }
}

float EaseProfile::Evaluate(float x) const
{
    if (x <= a)
    {
        return k * x * x / (2.0f * a);
    }
    if (x < d)
    {
        return k * (x - a / 2.0f);
    }
    return EvaluateTail(x);
}

float EaseProfile::EvaluateTail(float x) const
{
    return ((x - d) * k / (2.0f * (1.0f - d))) * (2.0f - x - d) + k * (d - a / 2.0f);
}

void ClampToRect(float& x, float& y, int left, int top, int right, int bottom, float width,
                 float height)
{
    if (float(left) > x)
    {
        x = float(left);
    }
    else if (float(right) < x + width)
    {
        x = float(right) - width;
    }
    if (float(top) > y)
    {
        y = float(top);
    }
    else if (float(bottom) < y + height)
    {
        y = float(bottom) - height;
    }
}

void ClampToScreen(float& x, float& y)
{
    ClampToRect(x, y, 0, 0, int(g_Settings.uScreenWidth), int(g_Settings.uScreenHeight), 0.0f,
                0.0f);
}
