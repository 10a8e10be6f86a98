// LineSegment (LineSegment.h).

#include "physics/LineSegment.h"

#include "core/NMath.h"
#include "core/NMathTolerance.h"

#include <new>

namespace Physics_
{
// The transform never touches the delta, so a rotation moves the start but does not turn the
// segment.
void LineSegment::TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep)
{
    m_Start = NMath::Transform(m_Start, transform).XYZ();
    m_Delta = sweep;
}

std::unique_ptr<IBoundingData> LineSegment::Clone() const
{
    // A failed allocation gives an empty pointer instead of an exception.
    return std::unique_ptr<IBoundingData>(new (std::nothrow) LineSegment(*this));
}

// The type tag makes the downcast valid; on a match the bounding id is copied along with the
// geometry.
bool LineSegment::CopyFrom(const IBoundingData& source)
{
    if (source.GetType() != SHAPE_SEGMENT)
    {
        return false;
    }
    *this = static_cast<const LineSegment&>(source);
    return true;
}

void LineSegment::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    drawer.AddDebugLine(m_Start, GetEnd(), colour);
}

// A direction perpendicular to the segment is a tie and gives the start. The margin flag is
// ignored because the margin is 0.
NMath::Vector3 LineSegment::Support(const NMath::Vector3& direction, bool) const
{
    const NMath::Vector3 end = GetEnd();
    return NMath::Dot(direction, end) > NMath::Dot(direction, m_Start) ? end : m_Start;
}

bool LineSegment::ContainsPoint(const NMath::Vector3& point) const
{
    const float lengthSq = NMath::Dot(m_Delta, m_Delta);
    if (lengthSq == 0.0f)
    {
        // A point segment: the parameter below would be 0/0.
        return NMath::ApproxEqual(point, m_Start, NMath::CollisionTolerance);
    }
    // Projects the point on the line: delta (4,0,0) and a point 1 along it give 4 / 16 = 0.25.
    const float t = NMath::Dot(m_Delta, point - m_Start) / lengthSq;
    if (t < 0.0f || t > 1.0f)
    {
        return false;
    }
    return NMath::ApproxEqual(point, m_Start + m_Delta * t, NMath::CollisionTolerance);
}
} // namespace Physics_
