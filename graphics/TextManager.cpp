/*
 * Holds queued text in three layers and draws it through one sprite batch. Requests are checked
 * and copied into a layer by QueueText, then DrawAll opens the batch, walks the layers in number
 * order and picks a font for each entry through FontFor. Init has to succeed before anything
 * appears, because the batch is made last and DrawAll leaves without it. Around a device reset the
 * fonts and the batch must all be told, first of the loss and then of the return.
 */
#include "graphics/TextManager.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"

namespace NGraphics
{
void QueueText(const TextRequest& request)
{
    if (g_pTextManager)
    {
        g_pTextManager->QueueText(request);
    }
}

void CTextManager::QueueText(const TextRequest& request)
{
    // Tested while still signed: a layer of -1 turned into std::size_t would become a huge index.
    if (request.Layer < 0 || request.Layer >= kLayerCount)
    {
        return;
    }
    // The values follow the field order of TextEntry, which differs from that of TextRequest, so a
    // change to either struct must be matched here.
    Layers_[std::size_t(request.Layer)].push_back({request.Left, request.Top, request.Right,
                                                   request.Bottom, request.Color, request.Text,
                                                   request.Format, request.Font});
}

bool CTextManager::Init(NPlatform::CRenderDevice* device)
{
    // Stored before the null test, so a null device also stops SetFont from making fonts.
    Device_ = device;
    if (!device)
    {
        return false;
    }
    // The index is the font kind that FontFor looks up, so kind 2 gives height 24.
    const int heights[3] = {18, 20, 24};
    for (int i = 0; i < 3; ++i)
    {
        NPlatform::Result result = NPlatform::kOk;
        Fixed_[i] = NPlatform::CFont::Create(*device, "Arial", heights[i], 400, &result);
        if (!Fixed_[i])
        {
            CheckHResult(result);
            return false;
        }
    }
    Sprite_ = std::make_unique<NPlatform::CSpriteBatch>(*device);
    return true;
}

void CTextManager::SetFont(int which, const std::string& face, int height, int weight)
{
    if (which != 0 && which != 1)
    {
        return;
    }
    std::unique_ptr<NPlatform::CFont>& slot = which == 0 ? FontA_ : FontB_;
    // The old font goes first. If there is no device or creation fails, the slot stays empty,
    // FontFor returns null for that kind and DrawLayer skips its entries.
    slot.reset();
    if (!Device_)
    {
        return;
    }
    NPlatform::Result result = NPlatform::kOk;
    slot = NPlatform::CFont::Create(*Device_, face, height, weight, &result);
    if (!slot)
    {
        CheckHResult(result);
    }
}

void CTextManager::ClearLayer(int layer)
{
    if (layer >= 0 && layer < kLayerCount)
    {
        Layers_[std::size_t(layer)].clear();
    }
}

NPlatform::CFont* CTextManager::FontFor(int kind) const
{
    switch (kind)
    {
    case 0:
        return Fixed_[0].get();
    case 2:
        return Fixed_[2].get();
    case 3:
        return FontA_.get();
    case 4:
        return FontB_.get();
    // Kind 1 and unknown kinds share Arial 20: a request with kind 7 is still drawn.
    default:
        return Fixed_[1].get();
    }
}

std::uint32_t CTextManager::PackTextColor(const NMath::ColorF& color)
{
    return NMath::PackColor(color);
}

void CTextManager::DrawLayer(int layer)
{
    for (const TextEntry& entry : Layers_[std::size_t(layer)])
    {
        NPlatform::CFont* font = FontFor(entry.Font);
        if (!font)
        {
            continue;
        }
        NPlatform::IntRect rect{entry.Left, entry.Top, entry.Right, entry.Bottom};
        font->DrawText(Sprite_.get(), entry.Text, rect, entry.Format, PackTextColor(entry.Color));
    }
}

void CTextManager::DrawAll()
{
    if (!Sprite_)
    {
        return;
    }
    // A true result means failure, and End may not be called without a successful Begin.
    if (CheckHResult(Sprite_->Begin(NPlatform::CSpriteBatch::kAlphaBlend)))
    {
        return;
    }
    DrawLayer(0);
    Layers_[0].clear();
    DrawLayer(1);
    DrawLayer(2);
    Sprite_->End();
}

NPlatform::IntRect CTextManager::MeasureText(int font, const std::string& text)
{
    NPlatform::IntRect rect{};
    NPlatform::CFont* chosen = FontFor(font);
    if (!chosen)
    {
        return rect;
    }
    // With this flag the call fills in the rectangle instead of drawing, so it needs no sprite and
    // the colour has no effect.
    chosen->DrawText(nullptr, text, rect, NPlatform::kTextCalcRect, 0xFF000000);
    return rect;
}

void CTextManager::OnLostDevice()
{
    for (auto& font : Fixed_)
    {
        if (font)
        {
            font->OnLostDevice();
        }
    }
    if (Sprite_)
    {
        Sprite_->OnLostDevice();
    }
    // These two exist only after a successful SetFont, hence the null tests.
    for (auto* font : {FontA_.get(), FontB_.get()})
    {
        if (font)
        {
            font->OnLostDevice();
        }
    }
}

void CTextManager::OnResetDevice()
{
    for (auto& font : Fixed_)
    {
        if (font)
        {
            font->OnResetDevice();
        }
    }
    if (Sprite_)
    {
        Sprite_->OnResetDevice();
    }
    for (auto* font : {FontA_.get(), FontB_.get()})
    {
        if (font)
        {
            font->OnResetDevice();
        }
    }
}

void CTextManager::Release()
{
    for (auto& font : Fixed_)
    {
        font.reset();
    }
    FontA_.reset();
    FontB_.reset();
    // With the batch gone, DrawAll returns at its first test until Init makes a new one.
    Sprite_.reset();
    for (auto& layer : Layers_)
    {
        layer.clear();
    }
}
} // namespace NGraphics
