/*
 * Edits and draws one line of text, tracking the caret both as an index into Text and as two
 * ready-made screen points. The key and press handlers funnel into InsertText, DeleteChars and
 * SetCaret, and SetCaret is where index and points are set together. TextWidth caches the width of
 * Text for the fit test in InsertText, so code that changes Text has to refresh it as well.
 */
#include "interface/TextBoxControl.h"

#include "core/Globals.h"
#include "interface/UIManager.h"
#include "platform/Keys.h"

namespace NInterface
{
namespace
{
constexpr float kTextInset = 5.0f;
constexpr const char* kLineHeightSample = "TESTING";

// The keys the console takes: they never reach a text field.
bool IsConsoleKey(std::int32_t code)
{
    return code == '`' || code == '~';
}
} // namespace

CTextBoxControl::CTextBoxControl()
{
    Type = CONTROL_TEXT_BOX;
    Font.Create(kFace, kFontHeight);
    // Measured after Create, since the font has to exist first; only the height of the sample
    // counts.
    LineHeight = Font.Measure(kLineHeightSample).y;
}

CTextBoxControl::~CTextBoxControl()
{
    Font.Release();
    ReleaseSpriteObject();
}

void CTextBoxControl::Render()
{
    Drawing = true;
    BlinkTimer += g_FrameDelta;
    if (BlinkTimer >= BlinkInterval)
    {
        // Subtracting keeps the remainder, so the blink rate does not drift with the frame time:
        // 0.49 + 0.03 gives 0.52, and 0.02 is carried over.
        BlinkTimer -= BlinkInterval;
        CaretShown = !CaretShown;
    }
    if (Visible && Font.Exists())
    {
        DrawTexturedRect(AbsolutePosition, SpriteObject, AbsoluteSize, Color, true);
        BorderOutline = GetRectOutline(AbsolutePosition, AbsoluteSize);
        BorderLine.DrawStrip(BorderOutline.data(), int(BorderOutline.size()), BorderColor);
        const float x = AbsolutePosition.x + kTextInset, y = AbsolutePosition.y + kTextInset;
        const NPlatform::IntRect rect{int(x), int(y), int(x + AbsoluteSize.x),
                                      int(y + AbsoluteSize.y)};
        Font.Draw(Text, rect, NPlatform::kTextLeft | NPlatform::kTextTop, TextColor);
        if (CaretShown && Focused)
        {
            CaretLine.DrawStrip(CaretPoints.data(), int(CaretPoints.size()), CaretColor);
        }
    }
    RenderChildren();
}

void CTextBoxControl::OnMouseDown(const SUIMessage& message)
{
    if (ShowingPrompt)
    {
        Text.clear();
        TextWidth = 0;
        CaretIndex = 0;
        ShowingPrompt = false;
    }
    if (message.Button() == 0 && g_pUIManager)
    {
        // When a prompt has just been cleared, Text is empty and this puts the caret at 0.
        SetCaret(CaretFromPoint(g_pUIManager->MousePosition));
    }
}

void CTextBoxControl::OnKey(const SUIMessage& message)
{
    const std::int32_t code = message.Code();
    if (!Focused || IsConsoleKey(code))
    {
        return;
    }
    switch (code)
    {
    case kBackspace:
        DeleteChars(1);
        return;
    case kEnter:
        Entered = true;
        return;
    case kEscape:
    case kConsoleKeyCode:
        return;
    case NKey::UiKeyCode(NKey::Left):
        // SetCaret ignores an index outside the text, so Left at the start and Right at the end do
        // nothing.
        SetCaret(CaretIndex - 1);
        return;
    case NKey::UiKeyCode(NKey::Right):
        SetCaret(CaretIndex + 1);
        return;
    default:
        break;
    }
    // Other keys (codes above 255) and control characters are not text.
    if (code < ' ' || code > 0xFF)
    {
        return;
    }
    InsertText(std::string(1, char(code)));
}

void CTextBoxControl::OnResetDevice()
{
    Font.OnResetDevice();
    CaretLine.OnResetDevice();
    BorderLine.OnResetDevice();
    UpdateLayout();
}

void CTextBoxControl::OnLostDevice()
{
    Font.OnLostDevice();
    CaretLine.OnLostDevice();
    BorderLine.OnLostDevice();
}

int CTextBoxControl::MeasureText(const std::string& text) const
{
    return int(Font.Measure(text).x);
}

bool CTextBoxControl::InsertText(const std::string& text)
{
    // An exact fit is accepted: in a box 200 wide holding 180, a piece of 20 goes in and one of 21
    // is refused.
    if (int(AbsoluteSize.x) < MeasureText(text) + TextWidth)
    {
        return false;
    }
    const std::size_t at = std::min(std::size_t(std::max(CaretIndex, 0)), Text.size());
    Text.insert(at, text);
    TextWidth = MeasureText(Text);
    // Has to follow the insertion, because SetCaret refuses an index beyond the current length.
    SetCaret(int(at + text.size()));
    return true;
}

void CTextBoxControl::DeleteChars(int count)
{
    if (CaretIndex <= 0 || count <= 0)
    {
        return;
    }
    // Never past the start of the text.
    if (count > CaretIndex)
    {
        count = CaretIndex;
    }
    // The caret moves first and then marks where to erase: with "abcd", caret 3 and count 2, it
    // goes to 1 and erase(1, 2) leaves "ad".
    SetCaret(CaretIndex - count);
    Text.erase(std::size_t(CaretIndex), std::size_t(count));
    TextWidth = MeasureText(Text);
}

void CTextBoxControl::SetCaret(int index)
{
    if (index < 0 || std::size_t(index) > Text.size())
    {
        return;
    }
    const float w = float(MeasureText(Text.substr(0, std::size_t(index))));
    const float x = AbsolutePosition.x + (w - 1.0f) + kTextInset;
    CaretPoints[0] = {x, AbsolutePosition.y + kTextInset};
    CaretPoints[1] = {x, AbsolutePosition.y + AbsoluteSize.y * 0.5f + kTextInset};
    CaretIndex = index;
}

int CTextBoxControl::CaretFromPoint(const NMath::Vector2& point) const
{
    int start = int(AbsolutePosition.x);
    for (std::size_t i = 0; i < Text.size(); ++i)
    {
        const int end = start + Font.CharWidth(Text[i]);
        // Both edges count, so a shared edge belongs to the earlier character. With the box at 100
        // and characters 10 wide, x = 110 gives 0 and x = 115 gives 1.
        if (float(start) <= point.x && point.x <= float(end))
        {
            return int(i);
        }
        start = end;
    }
    return int(Text.size());
}
} // namespace NInterface
