// AxisAlignedBox (AxisAlignedBox.h).

#include "physics/AxisAlignedBox.h"

#include "core/NMath.h"

#include <new>

namespace Physics_
{
namespace
{
// Answers the geometric queries on a box that stays aligned with the world axes, so its state is
// only a centre, half extents and a margin. Containment and debug drawing both work from the
// minimum and maximum corners, which already include the margin. Support instead lets its caller
// choose, because GJK needs the core without it.
const NMath::Vector3 kWorldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
} // namespace

AxisAlignedBox AxisAlignedBox::FromMinMax(const NMath::Vector3& min, const NMath::Vector3& max)
{
    // Per axis, min 2 and max 6 give half extent 2 and centre 4.
    const NMath::Vector3 half = (max - min) * 0.5f;
    return AxisAlignedBox(min + half, half);
}

void AxisAlignedBox::TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3&)
{
    // The centre goes through as a point, so translation applies; the half extents stay as they
    // were, even under a scaling matrix.
    m_Centre = NMath::Transform(m_Centre, transform).XYZ();
}

std::unique_ptr<IBoundingData> AxisAlignedBox::Clone() const
{
    return std::unique_ptr<IBoundingData>(new (std::nothrow) AxisAlignedBox(*this));
}

bool AxisAlignedBox::CopyFrom(const IBoundingData& source)
{
    // The type check must come first: it is what makes the static_cast below valid.
    if (source.GetType() != SHAPE_AABB)
    {
        return false;
    }
    *this = static_cast<const AxisAlignedBox&>(source);
    return true;
}

void AxisAlignedBox::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    // n = minimum, x = maximum of each axis (x, y, z); one path through 17 corners.
    static const char* const kPath[17] = {"nnn", "nnx", "nxx", "nxn", "nnn", "xnn",
                                          "xxn", "nxn", "nxx", "xxx", "xxn", "xnn",
                                          "xnx", "xxx", "nxx", "nnx", "xnx"};
    const NMath::Vector3 min = GetMin();
    const NMath::Vector3 max = GetMax();
    auto corner = [&](const char* code)
    {
        return NMath::Vector3(code[0] == 'n' ? min.x : max.x, code[1] == 'n' ? min.y : max.y,
                              code[2] == 'n' ? min.z : max.z);
    };
    // Sixteen segments cover all 12 edges; four edges are drawn twice so that the path never
    // breaks.
    for (int i = 0; i < 16; ++i)
    {
        drawer.AddDebugLine(corner(kPath[i]), corner(kPath[i + 1]), colour);
    }
}

NMath::Vector3* AxisAlignedBox::GetFaceNormals(NMath::Vector3* out) const
{
    // The caller's array needs room for six vectors.
    for (const NMath::Vector3& axis : kWorldAxes)
    {
        *out++ = axis;
        *out++ = -axis;
    }
    return out;
}

NMath::Vector3 AxisAlignedBox::Support(const NMath::Vector3& direction, bool withMargin) const
{
    NMath::Vector3 point;
    for (int i = 0; i < 3; ++i)
    {
        const float h = GetHalfExtent(i, withMargin);
        // A zero component takes the + side: centre 5 and h 2 give 7 for direction 0, and 3 for
        // -1.
        point[i] = direction[i] < 0.0f ? m_Centre[i] - h : m_Centre[i] + h;
    }
    return point;
}

bool AxisAlignedBox::ContainsPoint(const NMath::Vector3& point) const
{
    const NMath::Vector3 min = GetMin();
    const NMath::Vector3 max = GetMax();
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y &&
           min.z <= point.z && point.z <= max.z;
}

NMath::Vector3 AxisAlignedBox::GetAxis(int axis) const
{
    return kWorldAxes[axis];
}

NMath::Vector3 AxisAlignedBox::GetMin() const
{
    const float m = m_Margin;
    return m_Centre - NMath::Vector3(m_HalfExtents.x + m, m_HalfExtents.y + m, m_HalfExtents.z + m);
}

NMath::Vector3 AxisAlignedBox::GetMax() const
{
    const float m = m_Margin;
    return m_Centre + NMath::Vector3(m_HalfExtents.x + m, m_HalfExtents.y + m, m_HalfExtents.z + m);
}
} // namespace Physics_
