/*
 * Draws a text in the label's own font and runs its fade-out from Render, so the timers advance
 * only on frames in which the label is rendered. A FadeDelay of zero or more counts down; when it
 * expires, the label starts fading or, without a FadeDuration, disappears at once. The device
 * callbacks pass on to the font, which must exist for the text to be drawn.
 */
#include "interface/LabelControl.h"

#include "core/Globals.h"
#include "interface/UIFade.h"

namespace NInterface
{
namespace
{
constexpr int kDefaultFontSize = 20;
} // namespace

CLabelControl::CLabelControl()
{
    Type = CONTROL_LABEL;
    SetFontSize(kDefaultFontSize);
}

CLabelControl::~CLabelControl()
{
    Font.Release();
    ReleaseSpriteObject();
}

void CLabelControl::Render()
{
    Drawing = true;
    std::uint32_t drawn = TextColor;
    if (FadeDelay >= 0.0f)
    {
        FadeDelay -= g_FrameDelta;
        if (FadeDelay <= 0.0f)
        {
            // A negative delay switches the countdown off; otherwise every later frame would
            // restart the fade.
            FadeDelay = -1.0f;
            if (FadeDuration > 0.0f)
            {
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
        drawn = FadeOutColor(TextColor, FadeElapsed, FadeDuration);
        if (FadeElapsed >= FadeDuration)
        {
            Visible = false;
        }
    }
    if (Visible && Font.Exists())
    {
        const NPlatform::IntRect rect{int(AbsolutePosition.x), int(AbsolutePosition.y),
                                      int(AbsolutePosition.x + AbsoluteSize.x),
                                      int(AbsolutePosition.y + AbsoluteSize.y)};
        Font.Draw(Text, rect, NPlatform::kTextLeft | NPlatform::kTextTop, drawn);
    }
    // Children are rendered even when the label itself is hidden.
    RenderChildren();
}

void CLabelControl::OnResetDevice()
{
    Font.OnResetDevice();
    UpdateLayout();
}

void CLabelControl::OnLostDevice()
{
    Font.OnLostDevice();
}

void CLabelControl::SetFontSize(int size)
{
    Font.Release();
    Font.Create(kFace, size);
}
} // namespace NInterface
