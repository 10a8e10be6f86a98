#pragma once
// The pair tests behind IBoundingData::Collide. Ray and segment tests are exact slab and
// quadratic tests; two spheres and two axis-aligned boxes have closed forms; the other box
// and box-sphere pairs go through GJK. testOnly asks for a yes or no: the points and
// normal are then left at zero.

#include "core/NMathTypes.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionData.h"
#include "physics/LineSegment.h"
#include "physics/OrientedBox.h"
#include "physics/Ray.h"
#include "physics/Sphere.h"

namespace Physics_
{
// One slab of the ray-box tests: origin o and direction d along the slab's axis, the slab
// [lo, hi], the running interval [tmin, tmax]. A ray parallel to the slab passes only
// strictly between its faces. Returns false on a miss.
bool SlabTest(float o, float d, float lo, float hi, float& tmin, float& tmax);

// The ray tests take the ray as an origin and a direction (the segment tests pass the
// segment's start and delta, and then accept only times of impact up to 1).
bool RayVsAxisAlignedBox(const NMath::Vector3& origin, const NMath::Vector3& direction,
                         const AxisAlignedBox& box, CollisionData& record, bool testOnly);
bool RayVsOrientedBox(const NMath::Vector3& origin, const NMath::Vector3& direction,
                      const OrientedBox& box, CollisionData& record, bool testOnly);
// No hit for a zero direction, nor for a sphere that lies wholly behind the origin
// or that it starts on and leaves (exit time 0 or below); a sphere that contains the origin hits
// with a negative time.
bool RayVsSphere(const NMath::Vector3& origin, const NMath::Vector3& direction,
                 const Sphere& sphere, CollisionData& record, bool testOnly);

// The segment forms: the ray test along start + t x delta, kept only up to t = 1 (within
// the tolerance); the record is left alone on a miss.
bool SegmentVsAxisAlignedBox(const LineSegment& segment, const AxisAlignedBox& box,
                             CollisionData& record, bool testOnly);
bool SegmentVsOrientedBox(const LineSegment& segment, const OrientedBox& box, CollisionData& record,
                          bool testOnly);
bool SegmentVsSphere(const LineSegment& segment, const Sphere& sphere, CollisionData& record,
                     bool testOnly);

// Touching boxes hit (depth 0). The contact points are the centre of the overlap box
// moved onto each box's contact face, so that point A - point B = -depth x normal.
bool AxisAlignedBoxVsAxisAlignedBox(const AxisAlignedBox& a, const AxisAlignedBox& b,
                                    CollisionData& record, bool testOnly);
// Touching spheres do not hit. Coincident centres take the normal (0, 1, 0).
bool SphereVsSphere(const Sphere& a, const Sphere& b, CollisionData& record, bool testOnly);
// GJK with penetration depth; the flag is ignored (the answer needs the distance anyway).
bool BoxVsBox(const IConvexBounding& a, const IConvexBounding& b, CollisionData& record,
              bool testOnly);

// The pair table: entry [type of first x 5 + type of second].
class ICollisionFnWrapper
{
public:
    virtual ~ICollisionFnWrapper() = default;
    virtual bool Call(const IBoundingData& first, const IBoundingData& second,
                      CollisionData& record, bool testOnly) const = 0;
};

// Calls the test with the shapes in the caller's order.
template <typename A, typename B>
class CollisionFnCastWrapper : public ICollisionFnWrapper
{
public:
    using Function = bool (*)(const A&, const B&, CollisionData&, bool);
    explicit CollisionFnCastWrapper(Function function) : m_Function(function) {}

    bool Call(const IBoundingData& first, const IBoundingData& second, CollisionData& record,
              bool testOnly) const override
    {
        return m_Function(static_cast<const A&>(first), static_cast<const B&>(second), record,
                          testOnly);
    }

private:
    Function m_Function;
};

// Serves the reversed pair: calls the test with the second shape first and, on a hit,
// swaps the record back into the caller's order.
template <typename A, typename B>
class CollisionFnSwapCastWrapper : public ICollisionFnWrapper
{
public:
    using Function = bool (*)(const A&, const B&, CollisionData&, bool);
    explicit CollisionFnSwapCastWrapper(Function function) : m_Function(function) {}

    bool Call(const IBoundingData& first, const IBoundingData& second, CollisionData& record,
              bool testOnly) const override
    {
        if (!m_Function(static_cast<const A&>(second), static_cast<const B&>(first), record,
                        testOnly))
        {
            return false;
        }
        record.Swap();
        return true;
    }

private:
    Function m_Function;
};
} // namespace Physics_
