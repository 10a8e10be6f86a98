#pragma once
// Small maths helpers shared across the game, on top of core/NMath.h.

#include "core/NMathTypes.h"

namespace NMath
{
// acos of the dot product of the normalised vectors, clamped to [-1, 1] first.
float AngleBetween(const Vector3& a, const Vector3& b);
// min(value, max), then min wins when it is above that (so min wins when min > max).
float Clamp(float value, float min, float max);
// x to the power y in double precision, rounded to float.
float PowF(float x, float y);
// Rows (r, 0), (u, 0), (f, 0), (position, 1) with f = normalise(forward),
// r = normalise(up x f), u = f x r. When forward is zero the rotation is the identity; when
// forward is parallel to up another up axis is used, so the result is always a rotation.
Matrix BuildOrientationMatrix(const Vector3& forward, const Vector3& position, const Vector3& up);
} // namespace NMath

// Wraps the angle into [0, 2 pi] (2 pi itself stays): subtract 2 pi while above it, then add
// 2 pi while below 0. Non-finite angles are left as they are; very large ones are reduced
// with fmod first so that the loops stay short.
void WrapAngle(float& angle);

// A speed profile over normalised time: accelerate until a, cruise, decelerate from d, with
// peak k. With k = 2 / (1 + d - a) it rises from 0 at x = 0 to 1 at x = 1.
struct EaseProfile
{
    float a = 0.0f;      // accelerate until
    float d = 0.0f;      // decelerate from
    float unused = 0.0f; // kept in the data, not read by the evaluation
    float k = 0.0f;      // peak

    float Evaluate(float x) const;
    float EvaluateTail(float x) const;
};

// Screen-position clamps: a point with a box of size (width, height) is moved inside the
// rectangle (left, top, right, bottom).
void ClampToRect(float& x, float& y, int left, int top, int right, int bottom, float width,
                 float height);
// The rectangle (0, 0, uScreenWidth, uScreenHeight) with size (0, 0).
void ClampToScreen(float& x, float& y);
