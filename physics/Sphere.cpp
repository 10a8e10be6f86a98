// Sphere (Sphere.h).

#include "physics/Sphere.h"

#include "core/NMath.h"
#include "core/NMathTolerance.h"

#include <cmath>
#include <new>

namespace Physics_
{
void Sphere::TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3&)
{
    // Scale in the matrix moves the centre but does not change the radius.
    m_Centre = NMath::Transform(m_Centre, transform).XYZ();
}

std::unique_ptr<IBoundingData> Sphere::Clone() const
{
    return std::unique_ptr<IBoundingData>(new (std::nothrow) Sphere(*this));
}

bool Sphere::CopyFrom(const IBoundingData& source)
{
    // Guards the cast below; a source of another type leaves this sphere as it was.
    if (source.GetType() != SHAPE_SPHERE)
    {
        return false;
    }
    *this = static_cast<const Sphere&>(source);
    return true;
}

void Sphere::DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const
{
    NMath::Matrix world = NMath::Scaling(m_Radius, m_Radius, m_Radius);
    // The scaling fills the upper three rows with the radius; the centre goes into the translation
    // row.
    world.SetRow(3, m_Centre, 1.0f);
    drawer.AddDebugMesh(NGraphics::DebugMesh::Sphere, world, colour, false);
}

NMath::Vector3 Sphere::Support(const NMath::Vector3& direction, bool withMargin) const
{
    if (!withMargin)
    {
        return m_Centre;
    }
    const float lengthSq = NMath::Dot(direction, direction);
    if (lengthSq == 0.0f)
    {
        // No direction to go along; no caller asks, and the centre is a safe answer.
        return m_Centre;
    }
    NMath::Vector3 unit = direction;
    // A direction already close to unit length is used as it is, which saves the square root.
    // Otherwise it is scaled: (0, 3, 4) has a squared length of 25 and becomes (0, 0.6, 0.8), so a
    // radius of 2 adds (0, 1.2, 1.6) to the centre.
    if (!NMath::NearlyEqual(lengthSq, 1.0f, NMath::CollisionTolerance))
    {
        unit = direction * (1.0f / std::sqrt(lengthSq));
    }
    return m_Centre + unit * m_Radius;
}

bool Sphere::ContainsPoint(const NMath::Vector3& point) const
{
    const NMath::Vector3 offset = point - m_Centre;
    // Comparing squares needs no square root. With a radius of 0 no point is inside, not even the
    // centre.
    return m_Radius * m_Radius > NMath::Dot(offset, offset);
}
} // namespace Physics_
