#pragma once
// A sphere: its centre is the core, its radius the margin.

#include "physics/BoundingData.h"

namespace Physics_
{
class Sphere final : public IConvexBounding
{
public:
    Sphere() = default;
    Sphere(const NMath::Vector3& centre, float radius, int32_t boundingId = NoBoundingId)
        : m_Centre(centre), m_Radius(radius), m_BoundingId(boundingId)
    {
    }

    // The centre transformed as a point; the radius unchanged.
    void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) override;
    int32_t GetBoundingID() const override { return m_BoundingId; }
    void SetBoundingID(int32_t id) override { m_BoundingId = id; }
    int32_t GetType() const override { return SHAPE_SPHERE; }
    std::unique_ptr<IBoundingData> Clone() const override;
    bool CopyFrom(const IBoundingData& source) override;
    void DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const override;

    NMath::Vector3 GetCenter() const override { return m_Centre; }
    void SetCenter(const NMath::Vector3& centre) override { m_Centre = centre; }
    float GetMargin() const override { return m_Radius; }
    void SetMargin(float radius) override { m_Radius = radius; }
    int32_t GetFaceNormalCount() const override { return 0; }
    NMath::Vector3* GetFaceNormals(NMath::Vector3* out) const override { return out; }
    // Without the margin the centre; with it the surface point along the direction (the
    // centre for a zero direction).
    NMath::Vector3 Support(const NMath::Vector3& direction, bool withMargin) const override;
    // Strictly inside: a point on the surface is outside.
    bool ContainsPoint(const NMath::Vector3& point) const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }

private:
    NMath::Vector3 m_Centre;
    float m_Radius = 0.0f;
    int32_t m_BoundingId = NoBoundingId;
};
} // namespace Physics_
