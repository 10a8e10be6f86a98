// Ray (Ray.h).

#include "physics/Ray.h"

#include "core/NMath.h"

#include <new>

namespace Physics_
{
void Ray::TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep)
{
    // The matrix acts on the origin alone; any rotation in it does not reach the direction.
    m_Origin = NMath::Transform(m_Origin, transform).XYZ();
    m_Direction = sweep;
}

std::unique_ptr<IBoundingData> Ray::Clone() const
{
    // A failed allocation gives a null pointer and no exception; ShapeSet::CopyFrom tests for it.
    return std::unique_ptr<IBoundingData>(new (std::nothrow) Ray(*this));
}

bool Ray::CopyFrom(const IBoundingData& source)
{
    // The type test guards the cast below; on a mismatch this ray keeps its values.
    if (source.GetType() != SHAPE_RAY)
    {
        return false;
    }
    *this = static_cast<const Ray&>(source);
    return true;
}

void Ray::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    drawer.AddDebugLine(m_Origin, m_Origin + m_Direction * 50.0f, colour);
}
} // namespace Physics_
