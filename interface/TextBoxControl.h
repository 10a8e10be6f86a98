#pragma once
// A one-line editable text field ("Arial" 20) with a blinking caret, a border and a prompt
// text that the first press clears. It takes keys only while focused: printable characters
// are inserted at the caret (refused when they would not fit), Backspace deletes the one
// before it, Enter sets Entered (the owning dialog reads it), and the Left and Right arrow
// keys (codes above 255, so every printable character can be typed) move the caret.

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UIFont.h"
#include "interface/UILine.h"

#include <array>
#include <string>

namespace NInterface
{
class CTextBoxControl : public CUIControl
{
public:
    static constexpr const char* kFace = "Arial";
    static constexpr int kFontHeight = 20;
    static constexpr std::int32_t kBackspace = 8;
    static constexpr std::int32_t kEnter = 13;
    static constexpr std::int32_t kEscape = 27;
    // The console key's code as another keyboard layer sends it; never typed.
    static constexpr std::int32_t kConsoleKeyCode = 192;

    // The font, and the line height measured from it.
    CTextBoxControl();
    ~CTextBoxControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    // The first press clears the prompt; a left press puts the caret under the pointer.
    void OnMouseDown(const SUIMessage& message) override;
    void OnMouseUp(const SUIMessage&) override {}
    void OnKey(const SUIMessage& message) override;
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    // Inserts at the caret and moves the caret past the text; false (nothing changes) when
    // the box's width could not hold it.
    bool InsertText(const std::string& text);
    // Deletes count characters before the caret; nothing with the caret at the start.
    void DeleteChars(int count);
    // Width of the text in pixels as the font measures it (0 without a font).
    int MeasureText(const std::string& text) const;
    // Moves the caret before character index (nothing beyond the end of the text).
    void SetCaret(int index);
    // The index of the character under the point's x, or the text's length.
    int CaretFromPoint(const NMath::Vector2& point) const;

    CUILine CaretLine;
    std::array<NMath::Vector2, 2> CaretPoints{};
    float BlinkInterval = 0.5f;
    float BlinkTimer = 0.0f;
    bool CaretShown = false;
    std::int32_t CaretIndex = 0;
    std::uint32_t CaretColor = 0xFFFFFFFF;
    std::string Text;
    CUIFont Font;
    std::int32_t TextWidth = 0;
    std::uint32_t TextColor = 0xFFFFFFFF;
    float LineHeight = 0.0f;
    // The text is a prompt: the first press clears it.
    bool ShowingPrompt = true;
    bool Entered = false;
    RectOutline BorderOutline{};
    CUILine BorderLine;
    std::uint32_t BorderColor = 0xFFFFFFFF;
};
} // namespace NInterface
