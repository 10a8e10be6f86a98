#pragma once
// A ray: an origin and a direction whose length is meaningful (a paint hit carries one;
// the ray tests report times of impact in units of that length).

#include "physics/BoundingData.h"

namespace Physics_
{
class Ray final : public IBoundingData
{
public:
    Ray() = default;
    Ray(const NMath::Vector3& origin, const NMath::Vector3& direction,
        int32_t boundingId = NoBoundingId)
        : m_Origin(origin), m_Direction(direction), m_BoundingId(boundingId)
    {
    }

    // The origin transformed as a point; the direction replaced by the sweep vector.
    void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) override;
    int32_t GetBoundingID() const override { return m_BoundingId; }
    void SetBoundingID(int32_t id) override { m_BoundingId = id; }
    int32_t GetType() const override { return SHAPE_RAY; }
    std::unique_ptr<IBoundingData> Clone() const override;
    bool CopyFrom(const IBoundingData& source) override;
    // One line from the origin to origin + 50 x direction.
    void DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const override;

    const NMath::Vector3& GetOrigin() const { return m_Origin; }
    void SetOrigin(const NMath::Vector3& origin) { m_Origin = origin; }
    const NMath::Vector3& GetDirection() const { return m_Direction; }
    void SetDirection(const NMath::Vector3& direction) { m_Direction = direction; }

private:
    NMath::Vector3 m_Origin;
    NMath::Vector3 m_Direction;
    int32_t m_BoundingId = NoBoundingId;
};
} // namespace Physics_
