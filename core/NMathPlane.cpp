// Plane operations of NMath.

#include "core/NMath.h"

#include <cmath>

namespace NMath
{
// Scales planes to unit normals, builds them, and measures points and lines against them. Scaling
// d along with the normal keeps the same plane: (0, 0, 2, -6) becomes (0, 0, 1, -3).
Plane Normalize(const Plane& p)
{
    const float length = Length(p.Normal());
    if (!(length > 0.0f))
    {
        return {};
    }
    const float inverse = 1.0f / length;
    return {p.a * inverse, p.b * inverse, p.c * inverse, p.d * inverse};
}

float DotCoord(const Plane& p, const Vector3& v)
{
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

float DotNormal(const Plane& p, const Vector3& v)
{
    return p.a * v.x + p.b * v.y + p.c * v.z;
}

Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal)
{
    return {normal.x, normal.y, normal.z, -Dot(point, normal)};
}

// The order of the points sets the side the normal faces; collinear points give an all-zero plane.
Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return PlaneFromPointNormal(a, Normalize(Cross(b - a, c - a)));
}

bool PlaneIntersectLine(const Plane& p, const Vector3& a, const Vector3& b, Vector3& out)
{
    const Vector3 direction = b - a;
    const float denominator = DotNormal(p, direction);
    if (denominator == 0.0f)
    {
        return false;
    }
    // t is not clamped, so the hit may lie outside the segment a to b.
    const float t = -DotCoord(p, a) / denominator;
    out = a + direction * t;
    return true;
}
} // namespace NMath
