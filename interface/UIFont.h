#pragma once
// The user interface's fonts: a face name and a cell height in pixels (weight 400, not
// italic), measured and drawn with the same glyphs. Controls of the same face and height
// share one font of the renderer's device. Without a renderer (or when the face cannot be
// loaded) a font is empty: it measures 0 and draws nothing.

#include "core/NMathTypes.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace NInterface
{
class CUIFont
{
public:
    CUIFont() = default;
    // Releases the font held before (an empty face name leaves the font empty).
    void Create(const std::string& face, int height, int weight = 400);
    void Release() { Font_.reset(); }
    bool Exists() const { return Font_ != nullptr; }

    // The rectangle the text takes, laid out from (0, 0) on one line: the width and height
    // in pixels (0 without a font).
    NMath::Vector2 Measure(const std::string& text) const;
    // The advance of one character in pixels (0 without a font).
    int CharWidth(char c) const;
    // Draws the text inside the rectangle (clipped to it) with the text format flags
    // (platform/graphics/Font.h), through the UI batch when it is begun.
    void Draw(const std::string& text, const NPlatform::IntRect& rect, unsigned format,
              std::uint32_t argb) const;

    // The device's loss and reset hooks the controls call; the glyphs are kept in memory
    // and uploaded again on the next draw.
    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    std::shared_ptr<NPlatform::CFont> Font_;
};
} // namespace NInterface
