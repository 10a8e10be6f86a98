/*
 * Runs a button by polling: each Render compares the manager's mouse position with the button's
 * rectangle and derives the state and tint afresh. Clicks come separately, as a message that sets
 * Clicked. The caption is made on demand and drawn as a child, after the button's own picture and
 * border.
 */
#include "interface/ButtonControl.h"

#include "core/Globals.h"
#include "interface/LabelControl.h"
#include "interface/UIManager.h"

namespace NInterface
{
namespace
{
constexpr int kCaptionFontSize = 22;
} // namespace

CButtonControl::CButtonControl()
{
    Type = CONTROL_BUTTON;
}

CButtonControl::~CButtonControl()
{
    // Without walking the child list: other children may be gone already.
    Children.clear();
    delete Caption;
    Caption = nullptr;
    ReleaseSpriteObject();
}

void CButtonControl::Render()
{
    if (Visible)
    {
        if (Caption)
        {
            Caption->Visible = true;
        }
        const NMath::Vector2 mouse = g_pUIManager ? g_pUIManager->MousePosition : NMath::Vector2();
        // The hit test comes first, so a button held down outside the rectangle still gives the
        // normal look, while dragging a held button onto it gives the pressed one.
        if (!HitTest(mouse))
        {
            State = STATE_NORMAL;
            Color = NormalColor;
        }
        else if (HeldButtons[0])
        {
            State = STATE_PRESSED;
            Color = PressedColor;
        }
        else
        {
            State = STATE_HOVER;
            Color = HoverColor;
        }
        if (Caption)
        {
            // Set on each visible frame, so another caption colour would not last.
            Caption->TextColor = 0xFFFFFFFF;
        }
        DrawTexturedRect(AbsolutePosition, SpriteObject, AbsoluteSize, Color, Relative);
        if (Border)
        {
            BorderOutline = GetRectOutline(AbsolutePosition, AbsoluteSize);
            BorderLine.DrawStrip(BorderOutline.data(), int(BorderOutline.size()), BorderColor);
        }
    }
    else if (Caption)
    {
        Caption->Visible = false;
    }
    // Runs for a hidden button as well, which is why the caption's own flag is cleared above.
    RenderChildren();
}

void CButtonControl::OnMouseUp(const SUIMessage& /*message*/)
{
    // Holds only until the next visible Render works the state out again; Clicked stays set.
    State = STATE_HOVER;
    Clicked = true;
}

void CButtonControl::OnResetDevice()
{
    BorderLine.OnResetDevice();
    // The screen size may have changed with the reset, so the rectangle is worked out again.
    UpdateLayout();
}

void CButtonControl::OnLostDevice()
{
    BorderLine.OnLostDevice();
}

void CButtonControl::SetText(const std::string& text)
{
    if (!Caption)
    {
        Caption = new CLabelControl();
        Caption->Id = g_pUIManager ? g_pUIManager->TakeNextControlId() : 0;
        AddChild(this, Caption);
        Caption->Visible = true;
        Caption->PassThrough = true;
        Caption->SetFontSize(kCaptionFontSize);
        Caption->RelativePosition = {0.15f, 0.1f};
        Caption->RelativeSize = {0.9f, 0.9f};
        Caption->UpdateLayout();
    }
    // Later calls change only the text and keep the label, its id and its layout.
    Caption->Text = text;
}
} // namespace NInterface
