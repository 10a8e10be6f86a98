#pragma once
// A line of text in its own font ("Comic Sans MS"), left- and top-aligned in the label's
// rectangle and clipped to it; it can fade out after a delay and hide itself, without
// changing its text colour.

#include "interface/UIControl.h"
#include "interface/UIFont.h"

#include <string>

namespace NInterface
{
class CLabelControl : public CUIControl
{
public:
    static constexpr const char* kFace = "Comic Sans MS";

    // Font size 20.
    CLabelControl();
    ~CLabelControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    void OnMouseUp(const SUIMessage&) override {}
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    // A new font of that height (the previous one released first).
    void SetFontSize(int size);

    std::string Text;
    std::uint32_t TextColor = 0xFF000000;
    float FadeDelay = -1.0f;
    bool Fading = false;
    float FadeElapsed = 0.0f;
    float FadeDuration = 0.0f;
    CUIFont Font;
};
} // namespace NInterface
