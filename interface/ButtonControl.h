#pragma once
// A button: a tinted picture whose colour follows the pointer (normal, hovered, pressed),
// with an optional caption (a label it owns) and an optional border. A release inside the
// button sets Clicked; the dialog that owns the button reads and clears it.

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UILine.h"

#include <string>

namespace NInterface
{
class CLabelControl;

class CButtonControl : public CUIControl
{
public:
    enum EState : std::int32_t
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
    };

    CButtonControl();
    // Deletes the caption; marks the sprite object dead.
    ~CButtonControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    // State 1 and Clicked.
    void OnMouseUp(const SUIMessage& message) override;
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    // Makes the caption on first use (a pass-through label with the next control id, font
    // size 22, at (0.15, 0.1) of the button with size (0.9, 0.9)), then sets its text.
    void SetText(const std::string& text);

    std::int32_t State = STATE_NORMAL;
    bool Clicked = false;
    std::uint32_t NormalColor = 0xFFFFFFFF;
    std::uint32_t HoverColor = 0xFF1EBFFF;
    std::uint32_t PressedColor = 0xFF1EBFFF;
    // Owned; also a child of the button.
    CLabelControl* Caption = nullptr;
    RectOutline BorderOutline{};
    CUILine BorderLine;
    std::uint32_t BorderColor = 0xFFFFFFFF;
    bool Border = false;
};
} // namespace NInterface
