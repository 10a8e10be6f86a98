#pragma once
// All screen text goes through the text manager: anything queues a request into one of three
// layers, and the frame draws them once (after the user interface). Layer 0 is emptied after
// each draw; layers 1 (the pass-timing overlay) and 2 (the profiler) keep their entries until
// their owner empties them.

#include "core/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NGraphics
{
struct TextRequest
{
    int Layer = 0; // 0, 1 or 2; others are dropped
    int Left = 0;
    int Top = 0;
    std::string Text;
    int Font = 0;            // kind: 0 Arial 18, 1 Arial 20, 2 Arial 24, 3 and 4 replaceable
    unsigned int Format = 0; // text format flags (platform/graphics/Font.h); 0 left/top
    int Right = 0;
    int Bottom = 0;
    NMath::ColorF Color;
};

struct TextEntry
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    NMath::ColorF Color;
    std::string Text;
    unsigned int Format = 0;
    int Font = 0;
};

class CTextManager
{
public:
    static constexpr int kLayerCount = 3;

    void QueueText(const TextRequest& request);
    // The three fixed fonts, then the text sprite; false at the first failure.
    bool Init(NPlatform::CRenderDevice* device);
    // which 0: font A (kind 3), 1: font B (kind 4).
    void SetFont(int which, const std::string& face, int height, int weight);
    void ClearLayer(int layer);
    void DrawAll();
    NPlatform::IntRect MeasureText(int font, const std::string& text);
    void OnLostDevice();
    void OnResetDevice();
    void Release();

    const std::vector<TextEntry>& GetLayer(int layer) const { return Layers_[std::size_t(layer)]; }
    // The font drawing a kind (null when it has none).
    NPlatform::CFont* FontFor(int kind) const;
    // A colour as the text draws it: each channel 255 at 1 or more, 0 at 0 or less, else
    // x * 255 + 0.5 truncated; alpha in the top byte.
    static std::uint32_t PackTextColor(const NMath::ColorF& color);

private:
    void DrawLayer(int layer);

    std::array<std::vector<TextEntry>, kLayerCount> Layers_;
    std::unique_ptr<NPlatform::CFont> Fixed_[3];
    std::unique_ptr<NPlatform::CFont> FontA_, FontB_;
    std::unique_ptr<NPlatform::CSpriteBatch> Sprite_;
    NPlatform::CRenderDevice* Device_ = nullptr; // not owned
};

// Queues a request with the one text manager (nothing happens before it exists).
void QueueText(const TextRequest& request);
} // namespace NGraphics
