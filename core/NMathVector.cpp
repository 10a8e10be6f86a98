// Vector operations of NMath.

#include "core/NMath.h"

#include <algorithm>
#include <cmath>

namespace NMath
{
// Supplies vector arithmetic and applies matrices to row vectors. Lengths and normalisation rest
// on Dot, and the point transforms go through the Vector4 Transform, which sums the matrix rows
// weighted by the components. Functions hold no state.
float Dot(const Vector2& a, const Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}
float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Dot(const Vector4& a, const Vector4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void Cross(Vector3& out, const Vector3& a, const Vector3& b)
{
    // The product is finished before out is assigned, so out may be a or b.
    out = Cross(a, b);
}

float Length(const Vector2& v)
{
    return std::sqrt(Dot(v, v));
}
float Length(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}
float LengthSq(const Vector3& v)
{
    return Dot(v, v);
}
float Length(const Vector4& v)
{
    return std::sqrt(Dot(v, v));
}

Vector2 Normalize(const Vector2& v)
{
    const float length = Length(v);
    return length > 0.0f ? Vector2(v.x / length, v.y / length) : Vector2();
}

Vector3 Normalize(const Vector3& v)
{
    const float length = Length(v);
    // A zero or NaN length fails the test and yields the zero vector, which RotationAxis relies on
    // to spot a missing axis.
    return length > 0.0f ? Vector3(v.x / length, v.y / length, v.z / length) : Vector3();
}

Vector4 Normalize(const Vector4& v)
{
    const float length = Length(v);
    return length > 0.0f ? Vector4(v.x / length, v.y / length, v.z / length, v.w / length)
                         : Vector4();
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float s)
{
    // s is not limited to [0, 1]; values outside it extrapolate.
    return a + (b - a) * s;
}

Vector3 Minimize(const Vector3& a, const Vector3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Maximize(const Vector3& a, const Vector3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The curve runs from v1 at s = 0 to v2 at s = 1; v0 and v3 only shape the tangents, (v2 - v0) / 2
// at the start. At s = 1 the v0, v1 and v3 terms cancel, leaving 2 * v2 * 0.5.
Vector3 CatmullRom(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& v3,
                   float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (v1 * 2.0f + (v2 - v0) * s + (v0 * 2.0f - v1 * 5.0f + v2 * 4.0f - v3) * s2 +
            (v1 * 3.0f - v0 - v2 * 3.0f + v3) * s3) *
           0.5f;
}

Vector4 Transform(const Vector4& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3]};
}

Vector4 Transform(const Vector3& v, const Matrix& m)
{
    return Transform(Vector4(v, 1.0f), m);
}

Vector3 TransformCoord(const Vector3& v, const Matrix& m)
{
    const Vector4 h = Transform(Vector4(v, 1.0f), m);
    // w stays 1 for affine matrices. After PerspectiveFovLH it is the view z, so a transformed x
    // of 4 at depth 2 gives 2. The point's w must not be zero.
    const float inverseW = 1.0f / h.w;
    return {h.x * inverseW, h.y * inverseW, h.z * inverseW};
}

// Leaves out row 3, so translation has no effect. The result is not normalised, and any scale in
// the matrix changes its length.
Vector3 TransformNormal(const Vector3& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Vector2 TransformCoord(const Vector2& v, const Matrix& m)
{
    // Treats the 2D point as lying in the plane z = 0, which suits the matrices of
    // Transformation2D.
    const Vector3 r = TransformCoord(Vector3(v.x, v.y, 0.0f), m);
    return {r.x, r.y};
}
} // namespace NMath
