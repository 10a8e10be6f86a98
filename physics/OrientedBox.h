#pragma once
// A box along its own three axes. Built from a centre and rotation angles; the axes are
// the rows of RotX(x) x RotY(y) x RotZ(z).

#include "physics/BoundingData.h"

namespace Physics_
{
class OrientedBox final : public IBox
{
public:
    OrientedBox(const NMath::Vector3& centre, float rotationX, float rotationY, float rotationZ,
                const NMath::Vector3& halfExtents, float margin, int32_t boundingId);

    // The centre transformed as a point, each axis as a direction (not renormalised).
    void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) override;
    int32_t GetBoundingID() const override { return m_BoundingId; }
    void SetBoundingID(int32_t id) override { m_BoundingId = id; }
    int32_t GetType() const override { return SHAPE_OBB; }
    std::unique_ptr<IBoundingData> Clone() const override;
    bool CopyFrom(const IBoundingData& source) override;
    // The unit box mesh scaled to the full size (margin included) and placed on the axes.
    void DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const override;

    NMath::Vector3 GetCenter() const override { return m_Centre; }
    void SetCenter(const NMath::Vector3& centre) override { m_Centre = centre; }
    float GetMargin() const override { return m_Margin; }
    void SetMargin(float margin) override { m_Margin = margin; }
    int32_t GetFaceNormalCount() const override { return 6; }
    NMath::Vector3* GetFaceNormals(NMath::Vector3* out) const override;
    NMath::Vector3 Support(const NMath::Vector3& direction, bool withMargin) const override;
    // Strictly inside on every axis: the faces are outside.
    bool ContainsPoint(const NMath::Vector3& point) const override;

    float GetHalfExtent(int axis, bool withMargin) const override
    {
        return m_HalfExtents[axis] + (withMargin ? m_Margin : 0.0f);
    }
    void SetHalfExtent(int axis, float halfExtent) override { m_HalfExtents[axis] = halfExtent; }
    NMath::Vector3 GetAxis(int axis) const override { return m_Axes[axis]; }
    void SetAxis(int axis, const NMath::Vector3& direction) override { m_Axes[axis] = direction; }

    // centre -/+ sum of axis_i x (half_i + margin).
    NMath::Vector3 GetMinCorner() const;
    NMath::Vector3 GetMaxCorner() const;

private:
    NMath::Vector3 CornerOffset() const;

    NMath::Vector3 m_Centre;
    NMath::Vector3 m_Axes[3];
    NMath::Vector3 m_HalfExtents;
    float m_Margin = 0.0f;
    int32_t m_BoundingId = NoBoundingId;
};
} // namespace Physics_
