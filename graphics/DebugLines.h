#pragma once
// The world-space lines of one frame: single lines (the collision shapes' outlines) and
// strips of 20 points (the line particles'), drawn over the scene at the end of the 3D pass
// and forgotten.

#include "core/NMathTypes.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace NPlatform
{
class CLine;
}

namespace NGraphics
{
class CDebugLines
{
public:
    static constexpr int kStripPoints = 20;

    struct SLine
    {
        NMath::Vector3 A, B;
        std::uint32_t Color = 0;
    };
    struct SStrip
    {
        std::unique_ptr<NMath::Vector3[]> Points;
        int Count = kStripPoints;
        std::uint32_t Color = 0;
    };

    void AddLine(const NMath::Vector3& a, const NMath::Vector3& b, std::uint32_t colour);
    // kStripPoints points; none does nothing.
    void AddStrip(const NMath::Vector3* points, std::uint32_t colour);
    // Draws every line and strip with the line drawer under the view-projection, then
    // forgets them all. Without a drawer that begins, what there was is logged as not drawn.
    void Draw(NPlatform::CLine* line, const NMath::Matrix& viewProjection);
    void Clear();

    const std::vector<SLine>& GetLines() const { return Lines_; }
    std::size_t GetStripCount() const { return Strips_.size(); }

private:
    std::vector<SLine> Lines_;
    std::list<SStrip> Strips_;
};
} // namespace NGraphics
