// The pair tests and the pair table (CollisionTests.h).

#include "physics/CollisionTests.h"

#include "core/NMath.h"
#include "core/NMathTolerance.h"
#include "physics/Gjk.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <type_traits>

namespace Physics_
{
namespace
{
constexpr float kTolerance = NMath::CollisionTolerance;

// The slabs of a box along its axes, for the shared ray-box steps.
struct Slabs
{
    NMath::Vector3 axes[3];
    // Limits are measured along each axis from the world origin, not from the centre: a centre at
    // 5 with half extent 1 gives 4 and 6.
    float lo[3], hi[3];
    NMath::Vector3 centre;
};

// Cuts the line's time interval down slab by slab, leaving the latest entry and the earliest exit.
// Entries at 2, 3 and 1 give tmin 3. The record is written only after all three slabs pass, so a
// miss leaves it as it was.
bool RayVsSlabs(const NMath::Vector3& origin, const NMath::Vector3& direction, const Slabs& slabs,
                CollisionData& record, bool testOnly)
{
    float tmin = -FLT_MAX;
    float tmax = FLT_MAX;
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i)
    {
        const float before = tmin;
        if (!SlabTest(NMath::Dot(slabs.axes[i], origin), NMath::Dot(slabs.axes[i], direction),
                      slabs.lo[i], slabs.hi[i], tmin, tmax))
        {
            return false;
        }
        // SlabTest changes tmin only by raising it, so the last axis to do so is the one whose
        // face is entered last, and that is the face hit. On a tie the earlier axis stays.
        if (tmin != before)
        {
            entryAxis = i;
        }
    }
    if (entryAxis < 0)
    {
        // Parallel to every slab (a zero direction, for one): no entry face.
        return false;
    }
    record.timedHit = 1;
    record.timeOfImpact = tmin;
    record.exitTime = tmax;
    // The times are real here too, and SegmentVs depends on them for its length check. The normal
    // is the bare axis, which may point into the box.
    if (testOnly)
    {
        record.normal = slabs.axes[entryAxis];
        record.pointA = NMath::Vector3();
        record.pointB = NMath::Vector3();
        return true;
    }
    // With the origin inside the box tmin is negative, and this point lies behind the origin.
    const NMath::Vector3 point = origin + direction * tmin;
    NMath::Vector3 normal = slabs.axes[entryAxis];
    // Turns the axis outwards. A ray from x = -5 along +x meets a box from -1 to 1 at tmin 4, x =
    // -1; the product with axis +x is -1, so the normal becomes -x.
    if (NMath::Dot(normal, point - slabs.centre) < 0.0f)
    {
        normal = -normal;
    }
    record.normal = normal;
    record.pointA = point;
    record.pointB = point;
    return true;
}

// Segment wrappers: the ray test along start + t x delta, kept only up to t = 1. The record
// is left alone on a miss.
template <typename Shape, bool (*RayTest)(const NMath::Vector3&, const NMath::Vector3&,
                                          const Shape&, CollisionData&, bool)>
bool SegmentVs(const LineSegment& segment, const Shape& shape, CollisionData& record, bool testOnly)
{
    // The ray test writes its hit before the length is checked, so it works on a copy; a hit
    // beyond the segment's end must not reach the caller's record. Times are fractions of the
    // delta: with delta (4, 0, 0), a hit 2 units along has time 0.5.
    CollisionData trial = record;
    if (!RayTest(segment.GetStart(), segment.GetDelta(), shape, trial, testOnly))
    {
        return false;
    }
    // The sphere's test-only answer has no time of impact to check.
    const bool skipLengthCheck = testOnly && std::is_same_v<Shape, Sphere>;
    if (!skipLengthCheck && NMath::IsGreaterWithTolerance(1.0f, trial.timeOfImpact, kTolerance))
    {
        return false;
    }
    record = trial;
    return true;
}

// Gives the tests that take an origin and a direction the two-shape signature the table needs.
template <typename Shape, bool (*RayTest)(const NMath::Vector3&, const NMath::Vector3&,
                                          const Shape&, CollisionData&, bool)>
bool RayVs(const Ray& ray, const Shape& shape, CollisionData& record, bool testOnly)
{
    return RayTest(ray.GetOrigin(), ray.GetDirection(), shape, record, testOnly);
}

using Table = std::array<std::unique_ptr<ICollisionFnWrapper>, SHAPE_TYPE_COUNT * SHAPE_TYPE_COUNT>;

template <typename A, typename B>
std::unique_ptr<ICollisionFnWrapper> Cast(bool (*function)(const A&, const B&, CollisionData&,
                                                           bool))
{
    return std::make_unique<CollisionFnCastWrapper<A, B>>(function);
}

// For cells where the shapes arrive in the opposite order to the function's parameters, such as a
// box first and a ray second.
template <typename A, typename B>
std::unique_ptr<ICollisionFnWrapper> SwapCast(bool (*function)(const A&, const B&, CollisionData&,
                                                               bool))
{
    return std::make_unique<CollisionFnSwapCastWrapper<A, B>>(function);
}

// Ray and segment against ray and segment have no test and stay empty.
Table BuildCollisionFnTable()
{
    Table table;
    // Row is the first shape's type, column the second's. Collide computes the same index, so the
    // two must change together.
    auto at = [&](int first, int second) -> std::unique_ptr<ICollisionFnWrapper>&
    { return table[first * SHAPE_TYPE_COUNT + second]; };

    auto* rayAabb = &RayVs<AxisAlignedBox, RayVsAxisAlignedBox>;
    auto* rayObb = &RayVs<OrientedBox, RayVsOrientedBox>;
    auto* raySphere = &RayVs<Sphere, RayVsSphere>;
    auto* segmentAabb = &SegmentVsAxisAlignedBox;
    auto* segmentObb = &SegmentVsOrientedBox;
    auto* segmentSphere = &SegmentVsSphere;
    // BoxVsBox takes two IConvexBounding, so this one pointer serves boxes and spheres alike.
    auto* gjk = &BoxVsBox;

    at(SHAPE_RAY, SHAPE_AABB) = Cast(rayAabb);
    at(SHAPE_RAY, SHAPE_OBB) = Cast(rayObb);
    at(SHAPE_RAY, SHAPE_SPHERE) = Cast(raySphere);
    at(SHAPE_SEGMENT, SHAPE_AABB) = Cast(segmentAabb);
    at(SHAPE_SEGMENT, SHAPE_OBB) = Cast(segmentObb);
    at(SHAPE_SEGMENT, SHAPE_SPHERE) = Cast(segmentSphere);

    at(SHAPE_AABB, SHAPE_RAY) = SwapCast(rayAabb);
    at(SHAPE_AABB, SHAPE_SEGMENT) = SwapCast(segmentAabb);
    // Two axis-aligned boxes, like two spheres below, have a direct test and do not go through
    // GJK.
    at(SHAPE_AABB, SHAPE_AABB) = Cast(&AxisAlignedBoxVsAxisAlignedBox);
    at(SHAPE_AABB, SHAPE_OBB) = Cast(gjk);
    at(SHAPE_AABB, SHAPE_SPHERE) = Cast(gjk);

    at(SHAPE_OBB, SHAPE_RAY) = SwapCast(rayObb);
    at(SHAPE_OBB, SHAPE_SEGMENT) = SwapCast(segmentObb);
    at(SHAPE_OBB, SHAPE_AABB) = Cast(gjk);
    at(SHAPE_OBB, SHAPE_OBB) = Cast(gjk);
    at(SHAPE_OBB, SHAPE_SPHERE) = Cast(gjk);

    at(SHAPE_SPHERE, SHAPE_RAY) = SwapCast(raySphere);
    at(SHAPE_SPHERE, SHAPE_SEGMENT) = SwapCast(segmentSphere);
    at(SHAPE_SPHERE, SHAPE_AABB) = SwapCast(gjk);
    at(SHAPE_SPHERE, SHAPE_OBB) = SwapCast(gjk);
    at(SHAPE_SPHERE, SHAPE_SPHERE) = Cast(&SphereVsSphere);
    return table;
}

// Built on first use; the wrappers are freed at program exit.
const Table& CollisionFnTable()
{
    // The initialisation of a local static runs once, even when several threads arrive together.
    static const Table table = BuildCollisionFnTable();
    return table;
}
} // namespace

bool SegmentVsAxisAlignedBox(const LineSegment& segment, const AxisAlignedBox& box,
                             CollisionData& record, bool testOnly)
{
    return SegmentVs<AxisAlignedBox, RayVsAxisAlignedBox>(segment, box, record, testOnly);
}

bool SegmentVsOrientedBox(const LineSegment& segment, const OrientedBox& box, CollisionData& record,
                          bool testOnly)
{
    return SegmentVs<OrientedBox, RayVsOrientedBox>(segment, box, record, testOnly);
}

bool SegmentVsSphere(const LineSegment& segment, const Sphere& sphere, CollisionData& record,
                     bool testOnly)
{
    return SegmentVs<Sphere, RayVsSphere>(segment, sphere, record, testOnly);
}

// Intersects the interval tmin to tmax with the times the ray spends between lo and hi; o and d
// are origin and direction projected on the axis. With o = -5, d = 1 and limits -1 and 1 the times
// are 4 and 6.
bool SlabTest(float o, float d, float lo, float hi, float& tmin, float& tmax)
{
    // Dividing by a d near zero would give useless times. Such a ray stays at o along this axis,
    // so it is either between the limits throughout or never; lying exactly on a face counts as a
    // miss. The interval is left alone.
    if (NMath::NearlyEqual(d, 0.0f, kTolerance))
    {
        return lo < o && o < hi;
    }
    const float t1 = (lo - o) / d;
    const float t2 = (hi - o) / d;
    // A negative d reaches hi first: o = 5, d = -1 and limits -1 and 1 give t1 = 6 and t2 = 4, so
    // the two need sorting.
    const float tnear = std::min(t1, t2);
    const float tfar = std::max(t1, t2);
    if (tmin > tfar || tmax < tnear)
    {
        return false;
    }
    tmin = std::max(tmin, tnear);
    tmax = std::min(tmax, tfar);
    // A negative tmax means the box lies wholly behind the origin. A negative tmin alone is
    // accepted: the ray starts inside.
    return !(tmax < 0.0f || tmax < tmin);
}

bool RayVsAxisAlignedBox(const NMath::Vector3& origin, const NMath::Vector3& direction,
                         const AxisAlignedBox& box, CollisionData& record, bool testOnly)
{
    Slabs slabs;
    slabs.centre = box.GetCenter();
    for (int i = 0; i < 3; ++i)
    {
        slabs.axes[i] = box.GetAxis(i);
        const float h = box.GetHalfExtent(i, true);
        // The axes are the world axes, so the centre's own coordinate serves as its projection.
        slabs.lo[i] = slabs.centre[i] - h;
        slabs.hi[i] = slabs.centre[i] + h;
    }
    return RayVsSlabs(origin, direction, slabs, record, testOnly);
}

bool RayVsOrientedBox(const NMath::Vector3& origin, const NMath::Vector3& direction,
                      const OrientedBox& box, CollisionData& record, bool testOnly)
{
    Slabs slabs;
    slabs.centre = box.GetCenter();
    for (int i = 0; i < 3; ++i)
    {
        slabs.axes[i] = box.GetAxis(i);
        // Turned axes need a real projection of the centre: axis (0.6, 0.8, 0) and centre (10, 0,
        // 0) give 6, and half extent 2 then gives limits 4 and 8.
        const float c = NMath::Dot(slabs.axes[i], slabs.centre);
        const float h = box.GetHalfExtent(i, true);
        slabs.lo[i] = c - h;
        slabs.hi[i] = c + h;
    }
    return RayVsSlabs(origin, direction, slabs, record, testOnly);
}

// Solves a t² - f t + (m·m - r²) = 0 for the times at which the ray is at distance r from the
// centre; the direction need not have unit length. From (-5, 0, 0) along +x towards a unit sphere
// at the origin, f is 10, disc 4 and s 2, so entry is at 4 and exit at 6.
bool RayVsSphere(const NMath::Vector3& origin, const NMath::Vector3& direction,
                 const Sphere& sphere, CollisionData& record, bool testOnly)
{
    const NMath::Vector3 m = origin - sphere.GetCenter();
    const float r = sphere.GetRadius();
    const float a = NMath::Dot(direction, direction);
    if (a == 0.0f)
    {
        // No direction: the times below would be 0/0.
        return false;
    }
    const float f = -2.0f * NMath::Dot(direction, m);
    const float disc = f * f - 4.0f * a * (NMath::Dot(m, m) - r * r);
    // Zero is kept as a hit: the ray touches the sphere and both times are equal.
    if (disc < 0.0f)
    {
        return false;
    }
    const float s = std::sqrt(disc);
    const float exitTime = (f + s) / (2.0f * a);
    if (exitTime <= 0.0f)
    {
        // The sphere lies wholly behind the origin, or the ray starts on its surface and
        // leaves it (a projectile that has just bounced off it).
        return false;
    }
    record.timedHit = 1;
    // These times are fixed values, not measured ones, so a test-only hit must not be sorted or
    // compared by time.
    if (testOnly)
    {
        record.normal = NMath::Vector3();
        record.pointA = NMath::Vector3();
        record.pointB = NMath::Vector3();
        record.timeOfImpact = 0.0f;
        record.exitTime = FLT_MAX;
        return true;
    }
    // The smaller root, since a is positive. It is negative when the ray starts inside the sphere.
    const float t = (f - s) / (2.0f * a);
    const NMath::Vector3 point = origin + direction * t;
    record.timeOfImpact = t;
    record.exitTime = exitTime;
    // The point is at distance r from the centre, so dividing by r gives unit length; radius 0
    // would divide by zero.
    record.normal = r > 0.0f ? (point - sphere.GetCenter()) / r
                             : NMath::Normalize(-direction); // a point sphere
    record.pointA = point;
    record.pointB = point;
    return true;
}

bool AxisAlignedBoxVsAxisAlignedBox(const AxisAlignedBox& a, const AxisAlignedBox& b,
                                    CollisionData& record, bool testOnly)
{
    const NMath::Vector3 centreA = a.GetCenter();
    const NMath::Vector3 centreB = b.GetCenter();
    for (int i = 0; i < 3; ++i)
    {
        // One separated axis is enough to rule out contact. Boxes that just touch count as
        // colliding, while SphereVsSphere rejects spheres that just touch.
        if (std::fabs(centreA[i] - centreB[i]) >
            a.GetHalfExtent(i, true) + b.GetHalfExtent(i, true))
        {
            return false;
        }
    }
    if (testOnly)
    {
        record.Set(NMath::Vector3(), NMath::Vector3(), NMath::Vector3(), 1.0f);
        return true;
    }
    const NMath::Vector3 minA = a.GetMin(), maxA = a.GetMax();
    const NMath::Vector3 minB = b.GetMin(), maxB = b.GetMax();
    NMath::Vector3 overlap;
    for (int i = 0; i < 3; ++i)
    {
        // u is the shift that moves A out of B towards +, w the one towards -; the shorter is kept
        // with its sign. For A from 0 to 4 and B from 3 to 10, u is 10 and w is -1, so overlap is
        // -1.
        const float u = maxB[i] - minA[i];
        const float w = minB[i] - maxA[i];
        overlap[i] = std::fabs(w) > std::fabs(u) ? u : w;
    }
    int axis = 0;
    // The axis with the least overlap is the shortest way out; a tie keeps the lower axis.
    for (int i = 1; i < 3; ++i)
    {
        if (std::fabs(overlap[i]) < std::fabs(overlap[axis]))
        {
            axis = i;
        }
    }
    NMath::Vector3 normal;
    normal[axis] = overlap[axis] >= 0.0f ? 1.0f : -1.0f;

    // The centre of the overlap box, put on each box's face along the contact axis.
    NMath::Vector3 centre;
    for (int i = 0; i < 3; ++i)
    {
        centre[i] = 0.5f * (std::max(minA[i], minB[i]) + std::min(maxA[i], maxB[i]));
    }
    NMath::Vector3 pointA = centre;
    NMath::Vector3 pointB = centre;
    // A positive overlap means A leaves towards +, so its min face is the one inside B. In the
    // example above the overlap is -1, so pointA is at 4 and pointB at 3, a depth of 1 apart.
    if (overlap[axis] >= 0.0f)
    {
        pointA[axis] = minA[axis];
        pointB[axis] = maxB[axis];
    }
    else
    {
        pointA[axis] = maxA[axis];
        pointB[axis] = minB[axis];
    }
    record.Set(pointB, pointA, normal, overlap[axis]);
    return true;
}

bool SphereVsSphere(const Sphere& a, const Sphere& b, CollisionData& record, bool testOnly)
{
    const NMath::Vector3 delta = a.GetCenter() - b.GetCenter();
    const float radii = a.GetRadius() + b.GetRadius();
    const float distanceSq = NMath::Dot(delta, delta);
    // Comparing squares leaves the square root for real hits. The negated form also turns a NaN
    // distance into a miss.
    if (!(distanceSq < radii * radii))
    {
        return false;
    }
    if (testOnly)
    {
        record.Set(NMath::Vector3(), NMath::Vector3(), NMath::Vector3(), 1.0f);
        return true;
    }
    const float distance = std::sqrt(distanceSq);
    // With both centres in one place there is no direction to divide out, so +y is chosen.
    const NMath::Vector3 normal = distance > 0.0f ? delta / distance : NMath::Vector3(0, 1, 0);
    // Each point is the one deepest inside the other sphere. With A at x = 3, B at 0 and both
    // radii 2, pointA is at 1, pointB at 2 and the depth is 1.
    const NMath::Vector3 pointA = a.GetCenter() - normal * a.GetRadius();
    const NMath::Vector3 pointB = b.GetCenter() + normal * b.GetRadius();
    record.Set(pointB, pointA, normal, radii - distance);
    return true;
}

// The test-only flag is ignored, so such a query costs as much as a full one.
bool BoxVsBox(const IConvexBounding& a, const IConvexBounding& b, CollisionData& record, bool)
{
    return GjkCollide(a, b, record);
}

// Picks the test from the run-time types of both shapes and lets the wrapper call it. The bounding
// ids are written first and so are set even when the answer is false.
bool IBoundingData::Collide(const IBoundingData& other, CollisionData& record, bool testOnly) const
{
    const Table& table = CollisionFnTable();
    record.boundingIdA = GetBoundingID();
    record.boundingIdB = other.GetBoundingID();
    const int first = GetType();
    const int second = other.GetType();
    // The types index the table below, so a value outside the range must not get past this point.
    if (first < 0 || first >= SHAPE_TYPE_COUNT || second < 0 || second >= SHAPE_TYPE_COUNT)
    {
        return false;
    }
    const ICollisionFnWrapper* test = table[first * SHAPE_TYPE_COUNT + second].get();
    // An empty cell, such as ray against segment, means no collision.
    return test != nullptr && test->Call(*this, other, record, testOnly);
}
} // namespace Physics_
