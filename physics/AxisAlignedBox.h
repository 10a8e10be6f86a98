#pragma once
// A box along the world axes: centre, half extents and a margin added to every half extent.
// A rotation never turns or grows it (a transform moves only the centre).

#include "physics/BoundingData.h"

namespace Physics_
{
class AxisAlignedBox final : public IBox
{
public:
    AxisAlignedBox() = default;
    AxisAlignedBox(const NMath::Vector3& centre, const NMath::Vector3& halfExtents,
                   float margin = 0.0f, int32_t boundingId = NoBoundingId)
        : m_Centre(centre), m_HalfExtents(halfExtents), m_Margin(margin), m_BoundingId(boundingId)
    {
    }
    // The box with these corners (margin 0).
    static AxisAlignedBox FromMinMax(const NMath::Vector3& min, const NMath::Vector3& max);

    void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) override;
    int32_t GetBoundingID() const override { return m_BoundingId; }
    void SetBoundingID(int32_t id) override { m_BoundingId = id; }
    int32_t GetType() const override { return SHAPE_AABB; }
    std::unique_ptr<IBoundingData> Clone() const override;
    bool CopyFrom(const IBoundingData& source) override;
    // 16 lines along a path through the corners, margin included.
    void DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const override;

    NMath::Vector3 GetCenter() const override { return m_Centre; }
    void SetCenter(const NMath::Vector3& centre) override { m_Centre = centre; }
    float GetMargin() const override { return m_Margin; }
    void SetMargin(float margin) override { m_Margin = margin; }
    int32_t GetFaceNormalCount() const override { return 6; }
    NMath::Vector3* GetFaceNormals(NMath::Vector3* out) const override;
    // Per component: the - side when the direction's component is negative, else the + side.
    NMath::Vector3 Support(const NMath::Vector3& direction, bool withMargin) const override;
    // Faces and corners are inside.
    bool ContainsPoint(const NMath::Vector3& point) const override;

    float GetHalfExtent(int axis, bool withMargin) const override
    {
        return m_HalfExtents[axis] + (withMargin ? m_Margin : 0.0f);
    }
    void SetHalfExtent(int axis, float halfExtent) override { m_HalfExtents[axis] = halfExtent; }
    NMath::Vector3 GetAxis(int axis) const override;
    // The axes are the world axes: setting one has no effect.
    void SetAxis(int, const NMath::Vector3&) override {}

    const NMath::Vector3& GetHalfExtents() const { return m_HalfExtents; }
    void SetHalfExtents(const NMath::Vector3& halfExtents) { m_HalfExtents = halfExtents; }
    // centre -/+ (half extents + margin).
    NMath::Vector3 GetMin() const;
    NMath::Vector3 GetMax() const;

private:
    NMath::Vector3 m_Centre;
    NMath::Vector3 m_HalfExtents;
    float m_Margin = 0.0f;
    int32_t m_BoundingId = NoBoundingId;
};
} // namespace Physics_
