#pragma once
// The ray-triangle test of mesh picking (Moller-Trumbore): two-sided, t >= 0, edges
// inclusive, the hit at v0 + u e1 + v e2. Inline, and written out in the exact operations
// (and order) of the maths helpers, so that the tree and the plain loop over every face get
// bit-identical answers from the same corner and edges.

#include "core/NMathTypes.h"

namespace NPlatform
{
inline bool IntersectTriangleEdges(const NMath::Vector3& origin, const NMath::Vector3& direction,
                                   const NMath::Vector3& v0, const NMath::Vector3& e1,
                                   const NMath::Vector3& e2, float& t, float& u, float& v)
{
    const auto cross = [](const NMath::Vector3& a, const NMath::Vector3& b) -> NMath::Vector3 {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const auto dot = [](const NMath::Vector3& a, const NMath::Vector3& b)
    { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const NMath::Vector3 p = cross(direction, e2);
    const float det = dot(e1, p);
    if (det == 0.0f)
    {
        return false;
    }
    const float inv = 1.0f / det;
    const NMath::Vector3 s = origin - v0;
    const float uu = dot(s, p) * inv;
    if (!(uu >= 0.0f && uu <= 1.0f))
    {
        return false;
    }
    const NMath::Vector3 q = cross(s, e1);
    const float vv = dot(direction, q) * inv;
    if (!(vv >= 0.0f && uu + vv <= 1.0f))
    {
        return false;
    }
    const float tt = dot(e2, q) * inv;
    if (!(tt >= 0.0f))
    {
        return false;
    }
    t = tt;
    u = uu;
    v = vv;
    return true;
}
} // namespace NPlatform
