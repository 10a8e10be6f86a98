/*
 * Plays a list of timed frames and reports when it is over. Assign fills a record, and copying
 * that record into a component is where the texture gets looked up. Advance adds the frame delta
 * to the elapsed time and moves on by at most one frame per call. Current_ is the frame shown,
 * while Position_ may stand one past the end to mark a finished animation until Rewind clears it.
 */
#include "graphics/SpriteAnimation.h"

#include "core/Globals.h"
#include "graphics/Graphics.h"

namespace NObject
{
SpriteAnimation::SpriteAnimation(const SpriteAnimation& source)
    : Color(source.Color), TextureName(source.TextureName), Width(source.Width),
      Height(source.Height), EndAction(source.EndAction), Name_(source.Name_),
      Frames_(source.Frames_)
{
    // A record without a texture name (made in code) keeps the texture it was given.
    Texture = TextureName.empty() ? source.Texture
              : g_pGraphics       ? g_pGraphics->GetTexture(TextureName)
                                  : nullptr;
    Rewind();
}

void SpriteAnimation::Assign(const SSpriteAnimationDescription& description,
                             const std::string& name)
{
    Name_ = name;
    TextureName = description.TextureName;
    Width = description.Width;
    Height = description.Height;
    EndAction = description.EndAction;
    Color = description.Color;
    // Adds to the frames already held; the reader calls this on a new, empty record.
    Frames_.insert(Frames_.end(), description.Frames.begin(), description.Frames.end());
    Rewind();
}

void SpriteAnimation::Rewind()
{
    Current_ = 0;
    Position_ = 0;
    Elapsed_ = 0.0f;
}

void SpriteAnimation::ReloadTexture()
{
    if (!g_pGraphics || TextureName.empty())
    {
        return;
    }
    if (NPlatform::TexturePtr texture = g_pGraphics->GetTexture(TextureName))
    {
        Texture = std::move(texture);
    }
}

std::int32_t SpriteAnimation::Advance(float delta)
{
    if (Frames_.empty())
    {
        // Nothing to time: the end action stands (a looping one just "shows").
        return EndAction != ANIMATION_LOOP ? EndAction : kAnimationShowing;
    }
    if (Frames_.size() > 1)
    {
        Elapsed_ += delta;
        if (Frames_[Current_].Duration < Elapsed_)
        {
            if (Position_ >= Frames_.size() && EndAction != ANIMATION_LOOP)
            {
                return EndAction;
            }
            ++Position_;
            if (Position_ >= Frames_.size())
            {
                if (EndAction != ANIMATION_LOOP)
                {
                    // Elapsed_ is not cleared, so the next call gets past the duration test and
                    // returns above. With two frames, Position_ is now 2 and Current_ still 1.
                    return EndAction;
                }
                Position_ = 0;
            }
            Current_ = Position_;
            // The time past the frame's end is dropped.
            Elapsed_ = 0.0f;
        }
    }
    else if (EndAction == ANIMATION_INVISIBLE)
    {
        Elapsed_ += delta;
        if (Frames_[Current_].Duration < Elapsed_)
        {
            // Starting from zero gives a sprite that is made visible again its full duration.
            Elapsed_ = 0.0f;
            return ANIMATION_INVISIBLE;
        }
    }
    return kAnimationShowing;
}
} // namespace NObject
