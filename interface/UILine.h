#pragma once
// The user interface's lines: one-pixel strips through screen points (pixel coordinates,
// (0, 0) the top-left), in one A8R8G8B8 colour, for borders, outlines, carets and menu
// separators. Every control's line handle draws through one line object of the renderer's
// device, made on first use; without a renderer nothing is drawn.

#include "core/NMathTypes.h"

#include <cstdint>
#include <memory>

namespace NPlatform
{
class CLine;
}

namespace NInterface
{
class CUILine
{
public:
    // Takes the shared line of the renderer's device (none without a renderer).
    CUILine();
    ~CUILine();
    CUILine(const CUILine&) = delete;
    CUILine& operator=(const CUILine&) = delete;

    // Flushes the UI batch (so the line lies over what was drawn before it), then draws the
    // strip of count points.
    void DrawStrip(const NMath::Vector2* points, int count, std::uint32_t argb);

    // The device's loss and reset hooks the controls call; the line keeps nothing on the
    // device that a reset would lose.
    void OnLostDevice() {}
    void OnResetDevice() {}

    bool Exists() const { return Line_ != nullptr; }

private:
    std::shared_ptr<NPlatform::CLine> Line_;
};
} // namespace NInterface
