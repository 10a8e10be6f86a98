// Sprite animations and the sprite component without a renderer: frame timing and end
// actions over a table, switching and rewinding animations, copies, the sprite's colour.

#include "graphics/SpriteComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using NObject::CSpriteComponent;
using NObject::SpriteAnimation;

namespace
{
NObject::SSpriteAnimationDescription Frames(int count, float duration, std::int32_t end)
{
    NObject::SSpriteAnimationDescription description;
    description.TextureName = "none.png";
    description.EndAction = end;
    for (int i = 0; i < count; ++i)
    {
        NObject::SSpriteFrame frame;
        frame.Left = i * 10;
        frame.Right = i * 10 + 10;
        frame.Bottom = 10;
        frame.Duration = duration;
        description.Frames.push_back(frame);
    }
    return description;
}

// The frame on show (its left edge / 10), or -1 with none.
int Shown(const SpriteAnimation& animation)
{
    const NObject::SSpriteFrame* frame = animation.GetCurrentFrame();
    return frame ? frame->Left / 10 : -1;
}

struct SStep
{
    float delta;
    std::int32_t status; // what Advance reports
    int frame;           // the frame on show afterwards
};

struct SCase
{
    const char* name;
    int frames;
    std::int32_t end;
    std::vector<SStep> steps;
};
} // namespace

TEST(SpriteAnimationTest, FrameTimingAndEndActions)
{
    constexpr std::int32_t kShow = NObject::kAnimationShowing;
    const SCase cases[] = {
        // Three 0.1 s frames, looping: 1, 2, 3, 1 ... each for at least 0.1 s; the excess
        // time is dropped at each change.
        {"loop",
         3,
         NObject::ANIMATION_LOOP,
         {{0.06f, kShow, 0},
          {0.06f, kShow, 1},
          {0.06f, kShow, 1},
          {0.06f, kShow, 2},
          {0.1f, kShow, 2},
          {0.01f, kShow, 0},
          {0.2f, kShow, 1}}},
        // Stopping: holds the last frame and reports 1 once its time is over, and later.
        {"stop",
         2,
         NObject::ANIMATION_STOP,
         {{0.11f, kShow, 1},
          {0.05f, kShow, 1},
          {0.06f, NObject::ANIMATION_STOP, 1},
          {0.0f, NObject::ANIMATION_STOP, 1},
          {1.0f, NObject::ANIMATION_STOP, 1}}},
        // Two frames, hiding at the end.
        {"invisible",
         2,
         NObject::ANIMATION_INVISIBLE,
         {{0.11f, kShow, 1}, {0.11f, NObject::ANIMATION_INVISIBLE, 1}}},
        // One hiding frame: 2 once its duration has passed, and again after each further one.
        {"one frame invisible",
         1,
         NObject::ANIMATION_INVISIBLE,
         {{0.05f, kShow, 0},
          {0.06f, NObject::ANIMATION_INVISIBLE, 0},
          {0.05f, kShow, 0},
          {0.06f, NObject::ANIMATION_INVISIBLE, 0}}},
        // One frame that loops or stops never changes.
        {"one frame loop", 1, NObject::ANIMATION_LOOP, {{5.0f, kShow, 0}}},
        {"one frame stop", 1, NObject::ANIMATION_STOP, {{5.0f, kShow, 0}}},
        // No frames: the end action, without a frame to read a duration from.
        {"empty invisible",
         0,
         NObject::ANIMATION_INVISIBLE,
         {{0.5f, NObject::ANIMATION_INVISIBLE, -1}}},
        {"empty stop", 0, NObject::ANIMATION_STOP, {{0.5f, NObject::ANIMATION_STOP, -1}}},
        {"empty loop", 0, NObject::ANIMATION_LOOP, {{0.5f, kShow, -1}}},
    };
    for (const SCase& c : cases)
    {
        SpriteAnimation animation;
        animation.Assign(Frames(c.frames, 0.1f, c.end), "a");
        int step = 0;
        for (const SStep& s : c.steps)
        {
            EXPECT_EQ(animation.Advance(s.delta), s.status) << c.name << " step " << step;
            EXPECT_EQ(Shown(animation), s.frame) << c.name << " step " << step;
            ++step;
        }
    }
}

TEST(SpriteAnimationTest, CopiesStartAtTheFirstFrame)
{
    SpriteAnimation animation;
    NObject::SSpriteAnimationDescription description = Frames(3, 0.1f, NObject::ANIMATION_LOOP);
    description.Color = 0x80112233;
    description.Width = 64;
    description.Height = 32;
    animation.Assign(description, "Walk");
    animation.Advance(0.15f);
    ASSERT_EQ(Shown(animation), 1);
    const SpriteAnimation copy(animation);
    EXPECT_EQ(copy.GetName(), "Walk");
    EXPECT_EQ(copy.TextureName, "none.png");
    EXPECT_EQ(copy.Color, 0x80112233u);
    EXPECT_EQ(copy.Width, 64.0f);
    EXPECT_EQ(copy.Height, 32.0f);
    EXPECT_EQ(copy.GetFrameCount(), 3u);
    EXPECT_EQ(Shown(copy), 0);
    EXPECT_EQ(copy.GetElapsed(), 0.0f);
    EXPECT_FALSE(copy.Texture); // no renderer
}

namespace
{
CSpriteComponent TwoAnimations()
{
    CSpriteComponent::AnimationMap animations;
    for (const char* name : {"Walk", "Idle"})
    {
        auto animation = std::make_unique<SpriteAnimation>();
        NObject::SSpriteAnimationDescription description = Frames(2, 0.1f, NObject::ANIMATION_LOOP);
        description.Color = name[0] == 'W' ? 0xFF00FF00 : 0xFFFF0000;
        animation->Assign(description, name);
        animations[name] = std::move(animation);
    }
    CSpriteComponent sprite;
    sprite.CopyAnimations(animations);
    return sprite;
}
} // namespace

TEST(SpriteComponentTest, TheFirstAnimationByNameIsCurrent)
{
    CSpriteComponent sprite = TwoAnimations();
    ASSERT_TRUE(sprite.GetCurrentAnimation());
    EXPECT_EQ(sprite.GetCurrentAnimation()->GetName(), "Idle");
    EXPECT_EQ(sprite.GetColor(), 0xFFFF0000u);
    EXPECT_EQ(sprite.GetType(), NObject::COMPONENT_GRAPHICS);
    // A fresh sprite: kind 4, hidden, no size, no animation (the colour reads white).
    const CSpriteComponent fresh;
    EXPECT_EQ(fresh.GetGraphicsType(), NObject::CGraphicsComponent::GRAPHICS_NONE);
    EXPECT_FALSE(fresh.Visible);
    EXPECT_EQ(fresh.Width, -1.0f);
    EXPECT_EQ(fresh.Height, -1.0f);
    EXPECT_EQ(fresh.GetColor(), 0xFFFFFFFFu);
}

TEST(SpriteComponentTest, SetAnimationSwitchesRewindsAndReportsUnknownNames)
{
    LogCapture log;
    CSpriteComponent sprite = TwoAnimations();
    sprite.GetCurrentAnimation()->Advance(0.15f);
    // The current one by name: not rewound.
    sprite.SetAnimation("Idle");
    EXPECT_EQ(Shown(*sprite.GetCurrentAnimation()), 1);
    // Another: current and rewound.
    sprite.SetAnimation("Walk");
    EXPECT_EQ(sprite.GetCurrentAnimation()->GetName(), "Walk");
    EXPECT_EQ(Shown(*sprite.GetCurrentAnimation()), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
    // Unknown: logged, nothing changes, nothing added.
    sprite.SetAnimation("Run");
    EXPECT_TRUE(log.Contains("Animation Run Not found for sprite"));
    EXPECT_EQ(sprite.GetCurrentAnimation()->GetName(), "Walk");
    EXPECT_EQ(sprite.GetAnimations().size(), 2u);

    sprite.GetCurrentAnimation()->Advance(0.15f);
    sprite.ResetCurrentAnimation();
    EXPECT_EQ(Shown(*sprite.GetCurrentAnimation()), 0);
}

TEST(SpriteComponentTest, ClonesCopyEveryFieldAndTheirOwnAnimations)
{
    CSpriteComponent sprite = TwoAnimations();
    sprite.Transparent = true;
    sprite.Visible = true;
    sprite.Width = 64;
    sprite.Height = 32;
    sprite.GraphicsKind = NObject::CGraphicsComponent::GRAPHICS_BILLBOARD;
    sprite.SetAnimation("Walk");
    const NObject::ComponentPtr clone = sprite.Clone();
    auto* copy = dynamic_cast<CSpriteComponent*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Transparent);
    EXPECT_TRUE(copy->Visible);
    EXPECT_EQ(copy->Width, 64.0f);
    EXPECT_EQ(copy->Height, 32.0f);
    EXPECT_EQ(copy->GetGraphicsType(), NObject::CGraphicsComponent::GRAPHICS_BILLBOARD);
    ASSERT_EQ(copy->GetAnimations().size(), 2u);
    // The copy's current animation is its first by name, and its own.
    EXPECT_EQ(copy->GetCurrentAnimation()->GetName(), "Idle");
    EXPECT_NE(copy->GetCurrentAnimation(), sprite.GetAnimations().at("Idle").get());
    // The colour belongs to the current animation.
    copy->SetColor(0x12345678);
    EXPECT_EQ(copy->GetColor(), 0x12345678u);
    EXPECT_EQ(copy->GetAnimations().at("Idle")->Color, 0x12345678u);
    EXPECT_EQ(sprite.GetAnimations().at("Idle")->Color, 0xFFFF0000u);
}
