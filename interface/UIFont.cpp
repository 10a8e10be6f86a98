/*
 * Hands out fonts shared by device, face, height and weight, and measures and draws text with
 * them. The cache holds weak references, so a font lives only while somebody holds it and is made
 * again when next asked for. Drawing joins the UI batch if it is begun and passes a null batch
 * otherwise.
 */
#include "interface/UIFont.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"
#include "interface/UIDrawing.h"

#include <map>
#include <tuple>

namespace NInterface
{
namespace
{
using FontKey = std::tuple<const NPlatform::CRenderDevice*, std::string, int, int>;

std::shared_ptr<NPlatform::CFont> SharedFont(const std::string& face, int height, int weight)
{
    if (!g_pGraphics || face.empty())
    {
        return nullptr;
    }
    NPlatform::CRenderDevice& device = g_pGraphics->GetDevice();
    static std::map<FontKey, std::weak_ptr<NPlatform::CFont>> fonts;
    // A new key gets an empty slot, which locks to null just as an expired one does. After a
    // failed creation the slot stays empty, so the next request tries again.
    std::weak_ptr<NPlatform::CFont>& slot = fonts[FontKey(&device, face, height, weight)];
    std::shared_ptr<NPlatform::CFont> font = slot.lock();
    if (!font)
    {
        font = NPlatform::CFont::Create(device, face, height, weight);
        if (!font)
        {
            LogError("Cannot create the font " + face + " of height " + std::to_string(height) +
                     " for the user interface");
            return nullptr;
        }
        slot = font;
    }
    return font;
}
} // namespace

void CUIFont::Create(const std::string& face, int height, int weight)
{
    Font_.reset();
    Font_ = SharedFont(face, height, weight);
}

NMath::Vector2 CUIFont::Measure(const std::string& text) const
{
    if (!Font_)
    {
        return {};
    }
    NPlatform::IntRect rect{0, 0, 0, 0};
    // With kTextCalcRect the call writes the text's extent into rect; starting from (0, 0), right
    // and bottom are the width and height.
    Font_->DrawText(nullptr, text, rect,
                    NPlatform::kTextLeft | NPlatform::kTextTop | NPlatform::kTextCalcRect,
                    0xFFFFFFFF);
    return {float(rect.right), float(rect.bottom)};
}

int CUIFont::CharWidth(char c) const
{
    return Font_ ? Font_->MeasureLine(std::string(1, c)) : 0;
}

void CUIFont::Draw(const std::string& text, const NPlatform::IntRect& rect, unsigned format,
                   std::uint32_t argb) const
{
    if (!Font_ || text.empty())
    {
        return;
    }
    // A copy, because DrawText can write to its rectangle, as Measure relies on.
    NPlatform::IntRect area = rect;
    Font_->DrawText(ActiveUIBatch(), text, area, format, argb);
}
} // namespace NInterface
