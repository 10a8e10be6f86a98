// Ray (Ray.h).

#include "physics/Ray.h"

#include "framework/NMath.h"

#include <new>

namespace Physics_
{
std::unique_ptr<IBoundingData> Ray::TransformedCopy(const NMath::Matrix& transform,
                                                    const NMath::Vector3& sweep) const
{
    std::unique_ptr<Ray> copy(new (std::nothrow) Ray(*this));
    if (copy)
    {
        copy->m_Origin = NMath::Transform(m_Origin, transform).XYZ();
        copy->m_Direction = sweep;
    }
    return copy;
}

std::unique_ptr<IBoundingData> Ray::Clone() const
{
    return std::unique_ptr<IBoundingData>(new (std::nothrow) Ray(*this));
}

void Ray::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    drawer.AddDebugLine(m_Origin, m_Origin + m_Direction * 50.0f, colour);
}
} // namespace Physics_
