#pragma once
// A panel: a tinted picture, optionally bordered, that follows the mouse while the left
// button pressed on it is held (unless the UI manager's drag lock is on), and that can fade
// out after a delay and hide itself. The UI manager's root window is a window of kind 1: it
// is not drawn and not dragged, only its children are.

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UILine.h"

namespace NInterface
{
class CWindowControl : public CUIControl
{
public:
    enum EKind : std::int32_t
    {
        KIND_PLAIN = 0,
        KIND_ROOT = 1,
        KIND_FACTORY = 2,
    };

    CWindowControl();
    ~CWindowControl() override;

    void Render() override;
    // Drag.
    void OnMouseMove(const SUIMessage& message) override;
    void OnMouseDown(const SUIMessage&) override {}
    void OnMouseUp(const SUIMessage&) override {}
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    std::int32_t Kind = KIND_PLAIN;
    // The colour when the fade began.
    std::uint32_t FadeStartColor = 0;
    // Counts down; negative: no fade pending.
    float FadeDelay = -1.0f;
    float FadeDuration = 0.0f;
    float FadeElapsed = 0.0f;
    bool Fading = false;
    RectOutline BorderOutline{};
    CUILine BorderLine;
    std::uint32_t BorderColor = 0xFFFFFFFF;
    bool Border = false;
};
} // namespace NInterface
