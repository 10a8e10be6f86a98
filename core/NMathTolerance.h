#pragma once
// Relative float comparisons of the collision code. The tolerance scales with the larger
// magnitude of the operands but never drops below eps itself, so values near zero are
// compared absolutely: |a - b| against eps * max(1, |a|, |b|).

#include "core/NMathTypes.h"

namespace NMath
{
// The tolerance the collision code uses throughout (single precision).
inline constexpr float CollisionTolerance = 8e-6f;

// |a - b| <= eps * max(1, |a|, |b|).
bool NearlyEqual(float a, float b, float eps);
// b exceeds a by more than the tolerance: b - a > eps * max(1, |a|, |b|).
bool IsGreaterWithTolerance(float a, float b, float eps);
// NearlyEqual on each of the three components.
bool ApproxEqual(const Vector3& u, const Vector3& v, float eps);
} // namespace NMath
