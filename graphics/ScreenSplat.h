#pragma once
// One paint splat lying on the screen as if the camera's lens had been hit. The head-up
// display owns the records, moves and fades them, and hands its list of active ones to the
// renderer, whose 2D pass draws them in list order (DrawHudSplat).

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "platform/graphics/Texture.h"

#include <list>
#include <vector>

namespace NGraphics
{
struct SScreenSplat
{
    // Textures of the renderer's cache, drawn one over the other.
    std::vector<NPlatform::TexturePtr> Textures;
    // x, y in pixels; z 0.
    NMath::Vector3 Centre;
    // Width and height as fractions of the back-buffer height (unless NaturalSize).
    float WidthFraction = 0.0f, HeightFraction = 0.0f;
    // Fractions of the back-buffer width and height per second.
    NMath::Vector2 Velocity;
    float Rotation = 0.0f;
    NMath::ColorF Color{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    // -1: the splat stays (no slide, no fade).
    float FadeStart = -1.0f;
    float FadeDuration = 0.0f;
    float Elapsed = 0.0f;
    // The splat moves only once Elapsed has reached it.
    float SlideDelay = 0.0f;
    // Drawn at the texture's own size.
    bool NaturalSize = false;
};

// The head-up display's active splats, oldest first.
using ScreenSplatList = std::list<SScreenSplat*>;
} // namespace NGraphics
