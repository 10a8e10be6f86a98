// Relative float comparisons (NMathTolerance.h).

#include "core/NMathTolerance.h"

#include <algorithm>
#include <cmath>

namespace NMath
{
namespace
{
// Compares floats with eps scaled by the larger magnitude, but at least 1: with eps 0.01, 200 and
// 201 are nearly equal, while 0 and 0.02 are not.
float Scale(float a, float b)
{
    return std::max({1.0f, std::fabs(a), std::fabs(b)});
}
} // namespace

bool NearlyEqual(float a, float b, float eps)
{
    return std::fabs(a - b) <= eps * Scale(a, b);
}

bool IsGreaterWithTolerance(float a, float b, float eps)
{
    return b - a > eps * Scale(a, b);
}

bool ApproxEqual(const Vector3& u, const Vector3& v, float eps)
{
    return NearlyEqual(u.x, v.x, eps) && NearlyEqual(u.y, v.y, eps) && NearlyEqual(u.z, v.z, eps);
}
} // namespace NMath
