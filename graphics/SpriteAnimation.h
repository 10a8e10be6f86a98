#pragma once
// A named sprite animation: one texture, a list of frame rectangles with durations, a
// colour, and what happens when the last frame's time is over (loop, stop on it, or hide
// the sprite). The sprite passes advance it once per drawn frame.
//
// The texture is looked up by name in the renderer's cache whenever a record is copied
// (the definition reader's record has none: definitions load before the cache opens).

#include "platform/graphics/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NObject
{
enum SpriteAnimationEnd : std::int32_t
{
    ANIMATION_LOOP = 0,
    ANIMATION_STOP = 1,
    ANIMATION_INVISIBLE = 2,
};

// What Advance reports besides the end actions: a frame is showing.
inline constexpr std::int32_t kAnimationShowing = 3;

// A texel rectangle of the texture and how long it shows.
struct SSpriteFrame
{
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    // Radians; the definition reader always leaves it 0.
    float Rotation = 0.0f;
    float Duration = 0.0f;
};

// What the definition reader fills (everything of an animation but its name and texture).
struct SSpriteAnimationDescription
{
    std::string TextureName;
    // The image's size in pixels.
    float Width = 0.0f, Height = 0.0f;
    std::int32_t EndAction = ANIMATION_LOOP;
    std::uint32_t Color = 0xFFFFFFFF;
    std::vector<SSpriteFrame> Frames;
};

class SpriteAnimation
{
public:
    SpriteAnimation() = default;
    // Every field and frame, the texture looked up again by name (kept as it is without a
    // name), rewound.
    SpriteAnimation(const SpriteAnimation& source);
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    // The reader's path: name, texture name, size, end action, colour and a copy of each
    // frame; rewound. The texture is left for the copy into a component.
    void Assign(const SSpriteAnimationDescription& description, const std::string& name);

    // One frame's worth of time (the frame delta): kAnimationShowing while a frame shows,
    // ANIMATION_STOP once a stopping animation is over (and on every later call),
    // ANIMATION_INVISIBLE when a hiding animation is over. Without frames it reports its end
    // action (kAnimationShowing for a looping one) and reads no duration.
    std::int32_t Advance(float delta);
    // First frame, elapsed 0.
    void Rewind();
    // Looks the texture name up in the renderer's cache again; keeps the old texture when
    // the cache has none.
    void ReloadTexture();

    const std::string& GetName() const { return Name_; }
    const SSpriteFrame* GetCurrentFrame() const
    {
        return Current_ < Frames_.size() ? &Frames_[Current_] : nullptr;
    }
    std::size_t GetFrameCount() const { return Frames_.size(); }
    float GetElapsed() const { return Elapsed_; }

    std::uint32_t Color = 0xFFFFFFFF;
    NPlatform::TexturePtr Texture;
    std::string TextureName;
    float Width = 0.0f, Height = 0.0f;
    std::int32_t EndAction = ANIMATION_LOOP;

private:
    std::string Name_;
    float Elapsed_ = 0.0f;
    std::vector<SSpriteFrame> Frames_;
    // The frame on show, and the place in the list: a stopping animation's place moves past
    // the last frame while the last frame stays on show.
    std::size_t Current_ = 0;
    std::size_t Position_ = 0;
};
} // namespace NObject
