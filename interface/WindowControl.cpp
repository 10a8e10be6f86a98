/*
 * Draws a panel, drags it with the mouse and runs its delayed fade-out. The fade has no update of
 * its own: Render advances it by the frame time, from countdown to fading to hidden.
 */
#include "interface/WindowControl.h"

#include "core/Color.h"
#include "core/Globals.h"
#include "interface/UIFade.h"
#include "interface/UIManager.h"

namespace NInterface
{
CWindowControl::CWindowControl()
{
    Type = CONTROL_WINDOW;
}

CWindowControl::~CWindowControl()
{
    ReleaseSpriteObject();
}

void CWindowControl::Render()
{
    Drawing = true;
    // With a delay of 0.25 and frames of 0.125 the countdown ends in the second frame. It is then
    // set to -1, so it fires once; a duration of zero hides the panel without fading.
    if (FadeDelay >= 0.0f)
    {
        FadeDelay -= g_FrameDelta;
        if (FadeDelay <= 0.0f)
        {
            FadeDelay = -1.0f;
            if (FadeDuration > 0.0f)
            {
                FadeStartColor = Color;
                FadeElapsed = 0.0f;
                Fading = true;
            }
            else
            {
                Visible = false;
            }
        }
    }
    if (Fading && Visible)
    {
        FadeElapsed += g_FrameDelta;
        Color = FadeOutColor(FadeStartColor, FadeElapsed, FadeDuration);
        if (FadeElapsed >= FadeDuration)
        {
            // Cleared before the drawing below, so the frame that completes the fade no longer
            // shows the panel.
            Visible = false;
        }
    }
    if (Visible && Kind != KIND_ROOT)
    {
        DrawTexturedRect(AbsolutePosition, SpriteObject, AbsoluteSize, Color, Relative);
        if (Border)
        {
            BorderOutline = GetRectOutline(AbsolutePosition, AbsoluteSize);
            BorderLine.DrawStrip(BorderOutline.data(), int(BorderOutline.size()), BorderColor);
        }
    }
    // Outside the test above because the root window draws nothing itself, yet its children must
    // appear.
    RenderChildren();
}

void CWindowControl::OnMouseMove(const SUIMessage& message)
{
    if (Kind != KIND_ROOT && HeldButtons[0] && g_pUIManager && !g_pUIManager->DragLock)
    {
        Drag({message.DeltaX(), message.DeltaY()});
    }
}

void CWindowControl::OnResetDevice()
{
    BorderLine.OnResetDevice();
    UpdateLayout();
}

void CWindowControl::OnLostDevice()
{
    BorderLine.OnLostDevice();
}
} // namespace NInterface
