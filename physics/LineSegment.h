#pragma once
// A line segment from its start to start + delta. A swept body's world shape is one: the
// physics step sets the delta to the body's motion over one step.

#include "physics/BoundingData.h"

namespace Physics_
{
class LineSegment final : public IConvexBounding
{
public:
    explicit LineSegment(int32_t boundingId = NoBoundingId) : m_BoundingId(boundingId) {}
    LineSegment(const NMath::Vector3& start, const NMath::Vector3& delta,
                int32_t boundingId = NoBoundingId)
        : m_Start(start), m_Delta(delta), m_BoundingId(boundingId)
    {
    }

    // The start transformed as a point; the delta replaced by the sweep vector.
    void TransformInPlace(const NMath::Matrix& transform, const NMath::Vector3& sweep) override;
    int32_t GetBoundingID() const override { return m_BoundingId; }
    void SetBoundingID(int32_t id) override { m_BoundingId = id; }
    int32_t GetType() const override { return SHAPE_SEGMENT; }
    std::unique_ptr<IBoundingData> Clone() const override;
    bool CopyFrom(const IBoundingData& source) override;
    void DebugDraw(NGraphics::IDebugDrawer& drawer, uint32_t colour) const override;

    NMath::Vector3 GetCenter() const override { return m_Start; }
    void SetCenter(const NMath::Vector3& centre) override { m_Start = centre; }
    float GetMargin() const override { return 0.0f; }
    void SetMargin(float) override {}
    int32_t GetFaceNormalCount() const override { return 0; }
    NMath::Vector3* GetFaceNormals(NMath::Vector3* out) const override { return out; }
    // The end when it lies farther along the direction than the start, else the start.
    NMath::Vector3 Support(const NMath::Vector3& direction, bool withMargin) const override;
    bool ContainsPoint(const NMath::Vector3& point) const override;

    const NMath::Vector3& GetStart() const { return m_Start; }
    void SetStart(const NMath::Vector3& start) { m_Start = start; }
    const NMath::Vector3& GetDelta() const { return m_Delta; }
    void SetDelta(const NMath::Vector3& delta) { m_Delta = delta; }
    NMath::Vector3 GetEnd() const { return m_Start + m_Delta; }

private:
    NMath::Vector3 m_Start;
    NMath::Vector3 m_Delta;
    int32_t m_BoundingId = NoBoundingId;
};
} // namespace Physics_
