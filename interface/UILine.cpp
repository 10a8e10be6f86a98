#include "interface/UILine.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "interface/UIDrawing.h"
#include "platform/graphics/Line.h"

#include <map>

namespace NInterface
{
namespace
{
constexpr int kMaxStripPoints = 16;

std::shared_ptr<NPlatform::CLine> SharedLine()
{
    if (!g_pGraphics)
    {
        return nullptr;
    }
    NPlatform::CRenderDevice& device = g_pGraphics->GetDevice();
    static std::map<const NPlatform::CRenderDevice*, std::weak_ptr<NPlatform::CLine>> lines;
    std::weak_ptr<NPlatform::CLine>& slot = lines[&device];
    std::shared_ptr<NPlatform::CLine> line = slot.lock();
    if (!line)
    {
        line = std::make_shared<NPlatform::CLine>(device);
        line->SetWidth(1.0f);
        slot = line;
    }
    return line;
}
} // namespace

CUILine::CUILine() : Line_(SharedLine()) {}

CUILine::~CUILine() = default;

void CUILine::DrawStrip(const NMath::Vector2* points, int count, std::uint32_t argb)
{
    if (!Line_ || !points || count < 2 || !g_pGraphics)
    {
        return;
    }
    if (count > kMaxStripPoints)
    {
        count = kMaxStripPoints;
    }
    FlushUIBatch();
    const NPlatform::Viewport viewport = g_pGraphics->GetDevice().GetViewport();
    // Screen pixels to clip space; a point on a whole pixel coordinate lies on that pixel's
    // centre, as the lines were specified for, so the strip is shifted by half a pixel.
    const NMath::Matrix toClip = NMath::OrthoOffCenterLH(
        -0.5f, float(viewport.width) - 0.5f, float(viewport.height) - 0.5f, -0.5f, 0.0f, 1.0f);
    NMath::Vector3 strip[kMaxStripPoints];
    for (int i = 0; i < count; ++i)
    {
        strip[i] = {points[i].x, points[i].y, 0.0f};
    }
    Line_->SetWidth(1.0f);
    if (NPlatform::Succeeded(Line_->Begin()))
    {
        Line_->DrawTransform(strip, count, toClip, argb);
        Line_->End();
    }
}
} // namespace NInterface
