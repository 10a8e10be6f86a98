/*
 * Collects lines and strips and draws them in a single Begin/End pass. AddLine and AddStrip copy
 * their points, so the caller's arrays need not outlive the call. Draw empties both lists whether
 * or not drawing worked, so failed frames do not pile up.
 */
#include "graphics/DebugLines.h"

#include "core/ReportHelpers.h"
#include "platform/graphics/Line.h"

#include <algorithm>

namespace NGraphics
{
void CDebugLines::AddLine(const NMath::Vector3& a, const NMath::Vector3& b, std::uint32_t colour)
{
    Lines_.push_back({a, b, colour});
}

void CDebugLines::AddStrip(const NMath::Vector3* points, std::uint32_t colour)
{
    if (!points)
    {
        return;
    }
    SStrip strip;
    strip.Points = std::make_unique<NMath::Vector3[]>(kStripPoints);
    // Reads exactly kStripPoints points: a shorter array would be read past its end.
    std::copy(points, points + kStripPoints, strip.Points.get());
    strip.Color = colour;
    Strips_.push_back(std::move(strip));
}

void CDebugLines::Draw(NPlatform::CLine* line, const NMath::Matrix& viewProjection)
{
    if (!line || NPlatform::Failed(line->Begin()))
    {
        // A drawer that cannot begin is worth an error only when something was waiting to be
        // drawn.
        if (!Lines_.empty() || !Strips_.empty())
        {
            LogError("Failed to render debug lines.");
        }
    }
    else
    {
        line->SetWidth(5.0f);
        for (const SLine& each : Lines_)
        {
            const NMath::Vector3 points[2] = {each.A, each.B};
            line->DrawTransform(points, 2, viewProjection, each.Color);
        }
        // The strips are drawn with the lines, in the same pass.
        for (const SStrip& strip : Strips_)
        {
            line->DrawTransform(strip.Points.get(), strip.Count, viewProjection, strip.Color);
        }
        line->End();
    }
    Clear();
}

void CDebugLines::Clear()
{
    Strips_.clear();
    Lines_.clear();
}
} // namespace NGraphics
