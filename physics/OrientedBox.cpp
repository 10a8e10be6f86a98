// OrientedBox (OrientedBox.h).

#include "physics/OrientedBox.h"

#include "core/NMath.h"

#include <new>

namespace Physics_
{
OrientedBox::OrientedBox(const NMath::Vector3& centre, float rotationX, float rotationY,
                         float rotationZ, const NMath::Vector3& halfExtents, float margin,
                         int32_t boundingId)
    : m_Centre(centre), m_HalfExtents(halfExtents), m_Margin(margin), m_BoundingId(boundingId)
{
    const NMath::Matrix rotation =
        NMath::RotationX(rotationX) * NMath::RotationY(rotationY) * NMath::RotationZ(rotationZ);
    for (int i = 0; i < 3; ++i)
    {
        // Extents are measured along the axes, so rounding left in the rotation product would
        // otherwise change the box's size slightly.
        m_Axes[i] = NMath::Normalize(rotation.Row(i));
    }
}

// The sweep is ignored. As the axes keep whatever length the transform gives them, a scaling
// transform stretches the box while the half extents stay the same.
void OrientedBox::TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3&)
{
    m_Centre = NMath::Transform(m_Centre, transform).XYZ();
    for (NMath::Vector3& axis : m_Axes)
    {
        axis = NMath::TransformNormal(axis, transform);
    }
}

std::unique_ptr<IBoundingData> OrientedBox::Clone() const
{
    // Gives an empty pointer when the allocation fails.
    return std::unique_ptr<IBoundingData>(new (std::nothrow) OrientedBox(*this));
}

// The tag check guards the downcast; on a mismatch this box is left unchanged.
bool OrientedBox::CopyFrom(const IBoundingData& source)
{
    if (source.GetType() != SHAPE_OBB)
    {
        return false;
    }
    *this = static_cast<const OrientedBox&>(source);
    return true;
}

void OrientedBox::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    NMath::Matrix basis;
    for (int i = 0; i < 3; ++i)
    {
        basis.SetRow(i, m_Axes[i], 0.0f);
    }
    basis.SetRow(3, m_Centre, 1.0f);
    // Doubled because the extents are halves: half 1.5 with margin 0.5 draws 4 wide. The scale
    // comes first in the product, so it acts along the box's own axes.
    const NMath::Matrix scale =
        NMath::Scaling(2.0f * GetHalfExtent(0, true), 2.0f * GetHalfExtent(1, true),
                       2.0f * GetHalfExtent(2, true));
    drawer.AddDebugMesh(NGraphics::DebugMesh::Box, scale * basis, colour, false);
}

// Writes each axis followed by its opposite, so the buffer needs room for six vectors; the
// returned pointer is just past the last one, ready for appending.
NMath::Vector3* OrientedBox::GetFaceNormals(NMath::Vector3* out) const
{
    for (const NMath::Vector3& axis : m_Axes)
    {
        *out++ = axis;
        *out++ = -axis;
    }
    return out;
}

// Picks the corner farthest along the direction, one sign per axis; a zero dot takes the positive
// side. With world axes, centre 0 and halves (1,2,3), direction (1,-1,0) gives (1,-2,3).
NMath::Vector3 OrientedBox::Support(const NMath::Vector3& direction, bool withMargin) const
{
    NMath::Vector3 point = m_Centre;
    for (int i = 0; i < 3; ++i)
    {
        const NMath::Vector3 offset = m_Axes[i] * GetHalfExtent(i, withMargin);
        if (NMath::Dot(m_Axes[i], direction) < 0.0f)
        {
            point -= offset;
        }
        else
        {
            point += offset;
        }
    }
    return point;
}

bool OrientedBox::ContainsPoint(const NMath::Vector3& point) const
{
    const NMath::Vector3 minCorner = GetMinCorner();
    const NMath::Vector3 maxCorner = GetMaxCorner();
    for (const NMath::Vector3& axis : m_Axes)
    {
        const float p = NMath::Dot(point, axis);
        // With unit perpendicular axes, a centre projecting to 5, half 2 and margin 0.5 accept 2.5
        // < p < 7.5. The negated test also rejects NaN.
        if (!(NMath::Dot(minCorner, axis) < p && p < NMath::Dot(maxCorner, axis)))
        {
            return false;
        }
    }
    return true;
}

NMath::Vector3 OrientedBox::CornerOffset() const
{
    NMath::Vector3 offset;
    for (int i = 0; i < 3; ++i)
    {
        offset += m_Axes[i] * GetHalfExtent(i, true);
    }
    return offset;
}

// Minimum along the box's own axes; on a rotated box it need not have the smallest world
// coordinates.
NMath::Vector3 OrientedBox::GetMinCorner() const
{
    return m_Centre - CornerOffset();
}

NMath::Vector3 OrientedBox::GetMaxCorner() const
{
    return m_Centre + CornerOffset();
}
} // namespace Physics_
