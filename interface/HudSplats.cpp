// The head-up display's screen splats: paint lying on the camera's lens. Records move between
// the free and the active list by splicing, so the lists never allocate after start-up.

#include "interface/Hud.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "interface/WindowControl.h"
#include "platform/InputState.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int kMainMenuState = 1;
// Mouse movement (pixels in a frame) that wipes the lens.
constexpr int kWipeX = 7;
constexpr int kWipeY = 5;

float Draw01()
{
    // With Rand() results of 0 to 32767 the quotient lies in 0 to just under 1, since 32767 /
    // 32768 is still below 1.
    return float(NPlatform::Rand()) / 32768.0f;
}

// The splat stays where it is until wiped.
bool IsResting(const NGraphics::SScreenSplat& splat)
{
    // The exact float comparison holds because AddSplats stores the literal -1 as the marker and
    // never computes it.
    return splat.FadeStart == -1.0f;
}

// Setting FadeStart to 0 ends the resting state, so UpdateSplats starts handling the record. With
// Elapsed and SlideDelay both 0 it moves on the very next update.
void StartSliding(NGraphics::SScreenSplat& splat, const NMath::Vector2& velocity,
                  float fadeDuration)
{
    splat.Velocity = velocity;
    splat.Elapsed = 0.0f;
    splat.FadeDuration = fadeDuration;
    splat.SlideDelay = 0.0f;
    splat.FadeStart = 0.0f;
}
} // namespace

void CHud::AddSplats(int count, std::uint32_t colour, float factor)
{
    if (g_Settings.bEditorMode)
    {
        return;
    }
    const NMath::ColorF paint = NMath::UnpackColor(colour);
    for (int i = 0; i < count; ++i)
    {
        // A free record, else the oldest one on the screen.
        NGraphics::ScreenSplatList& source = !FreeSplats_.empty() ? FreeSplats_ : ActiveSplats_;
        if (source.empty())
        {
            continue;
        }
        // Splicing to the back keeps the active list ordered from oldest to newest. When the
        // source is the active list itself, its front node simply moves to the back, so the record
        // count stays the same.
        ActiveSplats_.splice(ActiveSplats_.end(), source, source.begin());
        NGraphics::SScreenSplat& splat = *ActiveSplats_.back();
        // A reused record still carries the pictures of its previous splat.
        splat.Textures.clear();
        if (g_pGraphics)
        {
            g_pGraphics->AddRandomSplatTexture(splat.Textures);
        }
        // The alpha is drawn between 0.5 and 0.7; the alpha inside the colour argument is ignored.
        const float alpha = 0.5f + 0.2f * Draw01();
        splat.StartColor = {paint.r, paint.g, paint.b, alpha};
        splat.EndColor = {paint.r, paint.g, paint.b, 0.0f};
        splat.Color = splat.StartColor;
        splat.Centre = RandomScreenPoint();
        splat.Rotation = 0.0f;
        splat.Elapsed = 0.0f;
        if (factor == -1.0f)
        {
            splat.FadeStart = splat.FadeDuration = splat.SlideDelay = -1.0f;
        }
        else
        {
            // A factor of 2 gives a fade of 0.4 to 1 s and a slide delay of 0.2 to 0.6 s.
            splat.FadeDuration = factor * RandomFloat(0.2f, 0.5f);
            splat.SlideDelay = factor * RandomFloat(0.1f, 0.3f);
            splat.FadeStart = 0.0f;
        }
        // A slow drift down the screen.
        const float rx = Draw01();
        const float ry = Draw01();
        // Velocity is in screen sizes per second, so the drift looks alike at every resolution:
        // 0.05 to 0.1 downwards is 50 to 100 pixels per second on a screen 1000 pixels high.
        splat.Velocity = {0.02f * rx - 0.01f, 0.05f * ry + 0.05f};
        splat.NaturalSize = true;
    }
}

void CHud::UpdateSplats()
{
    const float width = float(g_Settings.uScreenWidth);
    const float height = float(g_Settings.uScreenHeight);
    for (auto it = ActiveSplats_.begin(); it != ActiveSplats_.end();)
    {
        NGraphics::SScreenSplat& splat = **it;
        // The iterator steps on before the record can be spliced away; afterwards its node belongs
        // to the free list and stepping from it would continue there.
        const auto current = it++;
        if (IsResting(splat))
        {
            continue;
        }
        // The delay holds back only the movement. The fade counts from FadeStart, so a splat with
        // a 0.3 s delay and a 0.2 s fade vanishes without sliding.
        if (splat.SlideDelay <= splat.Elapsed)
        {
            splat.Centre.x += splat.Velocity.x * width * g_FrameDelta;
            splat.Centre.y += splat.Velocity.y * height * g_FrameDelta;
        }
        splat.Elapsed += g_FrameDelta;
        const float t = splat.Elapsed - splat.FadeStart;
        if (t < 0.0f)
        {
            continue;
        }
        // A fade of no length is over at once (and divides by nothing).
        const float f = splat.FadeDuration > 0.0f ? t / splat.FadeDuration : 1.0f;
        splat.Color = {splat.StartColor.r + (splat.EndColor.r - splat.StartColor.r) * f,
                       splat.StartColor.g + (splat.EndColor.g - splat.StartColor.g) * f,
                       splat.StartColor.b + (splat.EndColor.b - splat.StartColor.b) * f,
                       splat.StartColor.a + (splat.EndColor.a - splat.StartColor.a) * f};
        // The fraction is not clamped, so a long frame can push alpha below zero; testing for zero
        // or less still frees the record.
        if (splat.Color.a <= 0.0f)
        {
            FreeSplats_.splice(FreeSplats_.end(), ActiveSplats_, current);
        }
    }
}

void CHud::WipeSplatsOnMouse()
{
    const int state = g_pApplication ? g_pApplication->GetState() : 0;
    // Splats laid down by a running transition must stay, as they cover the screen.
    if (state == kMainMenuState || TransitionRunning_ || ActiveSplats_.empty() || !Input_)
    {
        return;
    }
    const int dx = Input_->MouseState.X;
    const int dy = Input_->MouseState.Y;
    // One axis is enough to wipe: a movement of (7, 0) does, (6, 4) does not.
    if (std::abs(dx) < kWipeX && std::abs(dy) < kWipeY)
    {
        return;
    }
    const int n = RandomInt(10, 5);
    int started = 0;
    // Walks from the newest splat back and sets at most n + 1 resting ones moving. Those already
    // sliding are skipped without counting, and the records stay active until UpdateSplats has
    // faded them.
    for (auto it = ActiveSplats_.rbegin(); it != ActiveSplats_.rend() && started < n + 1; ++it)
    {
        NGraphics::SScreenSplat& splat = **it;
        if (!IsResting(splat))
        {
            continue;
        }
        // The mouse movement far outweighs the jitter: 8 pixels become about 4 screen widths per
        // second, so the splat flies off the way the mouse went.
        const float vx = RandomFloat(-0.1f, 0.1f) + float(dx) * 0.5f;
        const float vy = RandomFloat(-0.1f, 0.1f) + float(dy) * 0.5f;
        StartSliding(splat, {vx, vy}, RandomFloat(0.25f, 0.5f));
        ++started;
    }
}

void CHud::ClearSplats()
{
    FreeSplats_.splice(FreeSplats_.end(), ActiveSplats_);
}

void CHud::DropAllSplats()
{
    for (auto it = ActiveSplats_.rbegin(); it != ActiveSplats_.rend(); ++it)
    {
        const float rx = Draw01();
        const float ry = Draw01();
        NMath::Vector2 direction(2.0f * rx - 1.0f, 2.0f * ry - 1.0f);
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Normalising gives every splat the same speed, one screen size per second. A zero vector
        // cannot be normalised, so it falls straight down instead.
        direction = length > 0.0f ? NMath::Vector2(direction.x / length, direction.y / length)
                                  : NMath::Vector2(0.0f, 1.0f);
        // Splats already sliding are restarted too: their fade begins again from StartColor and
        // lasts 3.25 to 3.5 s.
        StartSliding(**it, direction, 3.25f + 0.25f * Draw01());
    }
    if (NObject::CSpriteComponent* sprite =
            TransitionBackground_ ? NObject::CSpriteComponent::Of(*TransitionBackground_) : nullptr)
    {
        // The background is hidden but kept, because UpdateLevelTransition creates one only when
        // the pointer is null and shows it again itself.
        sprite->SetVisible(false);
    }
    if (LoadingWindow_)
    {
        LoadingWindow_->Visible = false;
    }
}
