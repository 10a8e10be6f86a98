#pragma once
// The interfaces of the bounding shapes. Every collision volume is a Ray, LineSegment,
// AxisAlignedBox, OrientedBox or Sphere. Convex shapes are a core plus a margin: a sphere
// is its centre with the radius as margin, a box its core box grown by the margin on every
// half extent, a segment has margin 0. GJK works on the cores and adds the margins itself.
//
// Points transform as row vectors with w = 1, directions with w = 0 (v x M).

#include "core/DebugDrawable.h"
#include "core/NMathTypes.h"
#include "core/Transformable.h"

#include <cstdint>
#include <memory>

namespace Physics_
{
class CollisionData;

// Type numbers; they index the pair-test table.
enum ShapeType : int32_t
{
    SHAPE_RAY = 0,
    SHAPE_SEGMENT = 1,
    SHAPE_AABB = 2,
    SHAPE_OBB = 3,
    SHAPE_SPHERE = 4,
    SHAPE_TYPE_COUNT = 5,
};

// The bounding id that means "no role".
inline constexpr int32_t NoBoundingId = 21;

class IConvexBounding;

class IBoundingData : public NMath::ITransformable<IBoundingData>, public NGraphics::IDebugDrawable
{
public:
    virtual int32_t GetBoundingID() const = 0;
    virtual void SetBoundingID(int32_t id) = 0;
    virtual int32_t GetType() const = 0;
    // Tests this shape against another through the pair table and fills the record's
    // bounding ids and geometry. testOnly asks for a yes or no (the points and normal are
    // then not computed). Pairs without a test (ray or segment against ray or segment)
    // never hit.
    bool Collide(const IBoundingData& other, CollisionData& record, bool testOnly) const;
    // A field-by-field copy; null when memory is exhausted.
    virtual std::unique_ptr<IBoundingData> Clone() const = 0;
    // Becomes a field-by-field copy of the source; false, and unchanged, when the source is
    // a shape of another type.
    virtual bool CopyFrom(const IBoundingData& source) = 0;
    // Moves this shape by the matrix; the sweep is the path a ray or segment covers (other
    // shapes ignore it).
    virtual void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) = 0;
    // Clone, then TransformInPlace; null when memory is exhausted.
    std::unique_ptr<IBoundingData> TransformedCopy(const NMath::Matrix& transform,
                                                   const NMath::Vector3& sweep) const final
    {
        std::unique_ptr<IBoundingData> copy = Clone();
        if (copy)
        {
            copy->TransformInPlace(transform, sweep);
        }
        return copy;
    }

    // The shape as a convex one, or null for a ray.
    virtual const IConvexBounding* AsConvex() const { return nullptr; }
};

class IConvexBounding : public IBoundingData
{
public:
    // Spheres and boxes: the centre; a segment: its start point.
    virtual NMath::Vector3 GetCenter() const = 0;
    virtual void SetCenter(const NMath::Vector3& centre) = 0;
    // Boxes: the margin; a sphere: its radius; a segment: always 0.
    virtual float GetMargin() const = 0;
    virtual void SetMargin(float margin) = 0;
    virtual int32_t GetFaceNormalCount() const = 0;
    // Writes the face normals (boxes: axis 0, -axis 0, axis 1, -axis 1, axis 2, -axis 2)
    // and returns the end of the written part.
    virtual NMath::Vector3* GetFaceNormals(NMath::Vector3* out) const = 0;
    // The point of the shape farthest along the direction, with or without the margin.
    virtual NMath::Vector3 Support(const NMath::Vector3& direction, bool withMargin) const = 0;
    virtual bool ContainsPoint(const NMath::Vector3& point) const = 0;

    const IConvexBounding* AsConvex() const override { return this; }
};

class IBox : public IConvexBounding
{
public:
    // Half extent along axis 0..2, plus the margin when asked.
    virtual float GetHalfExtent(int axis, bool withMargin) const = 0;
    virtual void SetHalfExtent(int axis, float halfExtent) = 0;
    virtual NMath::Vector3 GetAxis(int axis) const = 0;
    virtual void SetAxis(int axis, const NMath::Vector3& direction) = 0;
};
} // namespace Physics_
