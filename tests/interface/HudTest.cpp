// The head-up display on a real renderer with the game's own definitions: the 200 screen
// splats and their recycling, their slide and fade, the wipe by a fast mouse, the level-change
// transition (its splats, the background's fade, the loading picture shown only when asked,
// the close on the next frame), the drop of every splat, and the ability icon for each buff
// with the stick arrow's picture.

#include "support/UITestSupport.h"

#include "core/Color.h"
#include "game/BuffComponent.h"
#include "game/Session.h"
#include "interface/Hud.h"
#include "physics/MotionComponent.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kPlaying = 3;
constexpr std::uint32_t kGreenPaint = 0xFF00FF00;

class HudTest : public KovTest::UIRendererTest
{
protected:
    void SetUp() override
    {
        UIRendererTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        Hud = std::make_unique<CHud>();
        g_pHud = Hud.get();
        Hud->SetInputState(&Input.State);
        // The settings file's reference paints.
        g_Settings.PaintColors[0] = {0.0f, 1.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[1] = {1.0f, 0.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[2] = {0.0f, 0.0f, 1.0f, 0.5f};
    }

    void TearDown() override
    {
        g_pSession = nullptr;
        Session.reset();
        g_pHud = nullptr;
        Hud.reset();
        UIRendererTest::TearDown();
    }

    // One HUD stage with this frame's mouse movement, then the purge.
    void HudFrame(int dx = 0, int dy = 0)
    {
        Input.Next(dx, dy, false);
        Hud->Update();
        Factory->PurgeDeadObjects();
    }

    int RestingSplats() const
    {
        int n = 0;
        for (const NGraphics::SScreenSplat* splat : Hud->GetActiveSplats())
        {
            n += splat->FadeStart == -1.0f;
        }
        return n;
    }

    static NObject::CSpriteComponent* Sprite(NObject::CGameObject* object)
    {
        return object ? NObject::CSpriteComponent::Of(*object) : nullptr;
    }
    static bool Shown(NObject::CGameObject* object)
    {
        const NObject::CSpriteComponent* sprite = Sprite(object);
        return sprite && sprite->Visible;
    }
    static std::uint8_t Alpha(NObject::CGameObject* object)
    {
        return std::uint8_t(Sprite(object)->GetColor() >> 24);
    }

    // A local player whose body has a buff and a motion component; the HUD reads them.
    NObject::CBuffComponent& MakeLocalPlayer()
    {
        Session = std::make_unique<CSession>();
        g_pSession = Session.get();
        EXPECT_TRUE(Session->AddPlayer(CSession::kLocalPlayerName, true, CSession::kLocalPlayerId,
                                       0u, 0xFF336699));
        Body = Factory->CreateObject("UIWindow");
        EXPECT_NE(Body, nullptr);
        NObject::CBuffComponent buff;
        Body->SetComponent(buff.Clone());
        NObject::MotionComponent motion(1.0f, 0.0f);
        Body->SetComponent(motion.Clone());
        // The local player's record; its objects are the test's own.
        Session->LocalPlayer = Session->Players.back().get();
        Session->LocalPlayer->PlayerObject = Body;
        return *Body->Get<NObject::CBuffComponent>();
    }

    std::unique_ptr<CHud> Hud;
    std::unique_ptr<CSession> Session;
    NObject::CGameObject* Body = nullptr;
};

TEST_F(HudTest, TheTwoHundredRecordsAreRecycledOldestFirst)
{
    EXPECT_EQ(Hud->GetFreeSplats().size(), 200u);
    Hud->AddSplats(200, kGreenPaint, -1.0f);
    ASSERT_EQ(Hud->GetActiveSplats().size(), 200u);
    EXPECT_TRUE(Hud->GetFreeSplats().empty());
    const NGraphics::SScreenSplat* oldest = Hud->GetActiveSplats().front();
    const NGraphics::SScreenSplat* second = *std::next(Hud->GetActiveSplats().begin());
    Hud->AddSplats(1, 0xFFFF0000, -1.0f);
    EXPECT_EQ(Hud->GetActiveSplats().size(), 200u);
    EXPECT_EQ(Hud->GetActiveSplats().back(), oldest);
    EXPECT_EQ(Hud->GetActiveSplats().front(), second);
    // The reused record is the new splat: red, resting, drawn at its picture's size.
    EXPECT_FLOAT_EQ(oldest->Color.r, 1.0f);
    EXPECT_FLOAT_EQ(oldest->Color.g, 0.0f);
    EXPECT_GE(oldest->Color.a, 0.5f);
    EXPECT_LT(oldest->Color.a, 0.7f);
    EXPECT_EQ(oldest->FadeStart, -1.0f);
    EXPECT_TRUE(oldest->NaturalSize);
    EXPECT_EQ(oldest->Textures.size(), 1u);
    Hud->ClearSplats();
    EXPECT_TRUE(Hud->GetActiveSplats().empty());
    EXPECT_EQ(Hud->GetFreeSplats().size(), 200u);
}

TEST_F(HudTest, TheEditorAddsNoSplats)
{
    g_Settings.bEditorMode = true;
    Hud->AddSplats(5, kGreenPaint, 1.0f);
    g_Settings.bEditorMode = false;
    EXPECT_TRUE(Hud->GetActiveSplats().empty());
}

TEST_F(HudTest, ASplatFadesInPlaceUntilItsSlideDelayThenSlidesAndIsFreed)
{
    Hud->AddSplats(1, kGreenPaint, 1.0f);
    NGraphics::SScreenSplat& splat = *Hud->GetActiveSplats().front();
    splat.SlideDelay = 0.5f;
    splat.FadeDuration = 1.0f;
    const NMath::Vector3 start = splat.Centre;
    const float startAlpha = splat.Color.a;
    for (int frame = 0; frame < 20; ++frame)
    {
        HudFrame();
    }
    EXPECT_EQ(splat.Centre.x, start.x);
    EXPECT_EQ(splat.Centre.y, start.y);
    EXPECT_LT(splat.Color.a, startAlpha);
    for (int frame = 0; frame < 20; ++frame)
    {
        HudFrame();
    }
    // Past the delay it drifts down the screen.
    EXPECT_GT(splat.Centre.y, start.y);
    for (int frame = 0; frame < 40 && !Hud->GetActiveSplats().empty(); ++frame)
    {
        HudFrame();
    }
    EXPECT_TRUE(Hud->GetActiveSplats().empty());
    EXPECT_EQ(Hud->GetFreeSplats().size(), 200u);
}

TEST_F(HudTest, AFastMouseWipesSomeOfTheNewestRestingSplats)
{
    struct SCase
    {
        int state, dx, dy, least, most;
    };
    const SCase cases[] = {
        {kPlaying, 6, 4, 0, 0},   {kPlaying, 7, 0, 6, 10}, {kPlaying, 0, -5, 6, 10},
        {kPlaying, -9, 0, 6, 10}, {1, 40, 40, 0, 0}, // in the main menu nothing is wiped
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " move " << c.dx << ", " << c.dy);
        Hud->ClearSplats();
        Hud->AddSplats(30, kGreenPaint, -1.0f);
        App.State = c.state;
        HudFrame(c.dx, c.dy);
        const int wiped = 30 - RestingSplats();
        EXPECT_GE(wiped, c.least);
        EXPECT_LE(wiped, c.most);
        // The newest go first, in the movement's direction.
        if (c.most > 0)
        {
            const NGraphics::SScreenSplat& newest = *Hud->GetActiveSplats().back();
            EXPECT_EQ(newest.FadeStart, 0.0f);
            EXPECT_GT(newest.Velocity.x * float(c.dx) + newest.Velocity.y * float(c.dy), 0.0f);
            EXPECT_EQ(Hud->GetActiveSplats().front()->FadeStart, -1.0f);
        }
    }
}

TEST_F(HudTest, ATransitionFillsTheScreenThenClosesOnTheNextFrame)
{
    ASSERT_TRUE(Hud->Init());
    Hud->SetHidden(kGreenPaint, false);
    EXPECT_TRUE(Hud->IsTransitionRunning());
    EXPECT_FALSE(Shown(Hud->Crosshair));
    HudFrame(30, 0);
    // The camera must not turn while the screen is covered.
    EXPECT_EQ(Input.State.MouseState.X, 0);
    EXPECT_EQ(Hud->GetActiveSplats().size(), 10u);
    NObject::CGameObject* background = Hud->GetTransitionBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(Shown(background));
    EXPECT_EQ(Sprite(background)->GetColor() & 0xFFFFFF, 0x00FF00u);
    int frames = 1;
    int lastAlpha = Alpha(background);
    while (!Hud->IsTransitionFinished() && frames < 400)
    {
        HudFrame();
        ++frames;
        EXPECT_GE(int(Alpha(background)), lastAlpha);
        lastAlpha = Alpha(background);
        if (frames == 90)
        {
            // Half way: half opaque.
            EXPECT_NEAR(Alpha(background), 128, 2);
        }
    }
    // Three seconds of frames at 60 a second.
    EXPECT_NEAR(frames, 181, 1);
    EXPECT_EQ(Alpha(background), 255);
    EXPECT_EQ(Hud->GetActiveSplats().size(), 200u);
    // A transition without "show loading" (a restart) shows no loading picture, even the
    // first time the picture is made.
    ASSERT_NE(Hud->GetLoadingWindow(), nullptr);
    EXPECT_FALSE(Hud->GetLoadingWindow()->Visible);
    EXPECT_TRUE(Hud->IsTransitionRunning());
    HudFrame();
    EXPECT_FALSE(Hud->IsTransitionRunning());
    EXPECT_TRUE(Shown(Hud->Crosshair));

    // The next one asks for the picture, 10 pixels from the bottom-right corner.
    Hud->SetHidden(kGreenPaint, true);
    while (!Hud->IsTransitionFinished() && frames < 800)
    {
        HudFrame();
        ++frames;
    }
    const NInterface::CWindowControl* loading = Hud->GetLoadingWindow();
    EXPECT_TRUE(loading->Visible);
    EXPECT_NEAR(loading->AbsolutePosition.x + loading->AbsoluteSize.x, kWidth - 10.0f, 0.5f);
    EXPECT_NEAR(loading->AbsolutePosition.y + loading->AbsoluteSize.y, kHeight - 10.0f, 0.5f);

    // The new level stands: every splat falls away, the background and picture go.
    Hud->DropAllSplats();
    EXPECT_EQ(RestingSplats(), 0);
    EXPECT_FALSE(Shown(background));
    EXPECT_FALSE(loading->Visible);
}

TEST_F(HudTest, TheIconShowsTheFirstBuffAndLingersAfterIt)
{
    ASSERT_TRUE(Hud->Init());
    NObject::CBuffComponent& buff = MakeLocalPlayer();
    App.State = kPlaying;
    struct SCase
    {
        const char* name;
        bool green, red, blue;
        float jumpIdle, unstick;
        int icon; // -1: none
    };
    const SCase cases[] = {
        {"green first", true, true, true, 5.0f, 5.0f, CHud::ICON_JUMP},
        {"red before blue", false, true, true, 5.0f, 5.0f, CHud::ICON_SPEED},
        {"blue", false, false, true, 5.0f, 5.0f, CHud::ICON_STICK},
        {"just jumped", false, false, false, 0.5f, 0.1f, CHud::ICON_JUMP},
        {"just unstuck", false, false, false, 1.0f, 0.1f, CHud::ICON_STICK},
        {"no paint", false, false, false, 5.0f, 0.2f, -1},
    };
    const std::uint32_t tints[CHud::ICON_COUNT] = {0xFF00FF00, 0xFFFF0000, 0xFF0000FF};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        buff.Green = c.green;
        buff.Red = c.red;
        buff.Blue = c.blue;
        buff.JumpIdleTimer = c.jumpIdle;
        buff.UnstickTimer = c.unstick;
        HudFrame();
        for (int icon = 0; icon < CHud::ICON_COUNT; ++icon)
        {
            NObject::CGameObject* object = Hud->GetIcon(CHud::EIcon(icon));
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(Shown(object), icon == c.icon) << "icon " << icon;
            if (icon == c.icon)
            {
                EXPECT_EQ(Sprite(object)->GetColor(), tints[icon]);
            }
        }
    }
    // During a transition no icon shows.
    buff.Green = true;
    Hud->SetHidden(kGreenPaint, false);
    HudFrame();
    EXPECT_FALSE(Shown(Hud->GetIcon(CHud::ICON_JUMP)));
}

TEST_F(HudTest, TheStickIconShowsTheSurfaceTheGravityPointsTo)
{
    ASSERT_TRUE(Hud->Init());
    NObject::CBuffComponent& buff = MakeLocalPlayer();
    buff.Blue = true;
    App.State = kPlaying;
    struct SCase
    {
        NMath::Vector3 gravity;
        const char* picture;
    };
    const SCase cases[] = {
        {{0.0f, 3.0f, 0.0f}, "Stick_Ceiling"},
        {{0.1f, -1.0f, 0.0f}, "Stick_Floor"},
        {{1.0f, 0.2f, 0.0f}, "Stick_Wall"},
        {{0.0f, 0.0f, -2.0f}, "Stick_Wall"},
        // Equal angles: the first axis of +Y, -Y, +X ... wins.
        {{1.0f, 1.0f, 0.0f}, "Stick_Ceiling"},
    };
    NObject::MotionComponent& motion = *Body->Get<NObject::MotionComponent>();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.picture);
        motion.SetDirection(c.gravity);
        HudFrame();
        const NObject::CSpriteComponent* sprite = Sprite(Hud->GetIcon(CHud::ICON_STICK));
        ASSERT_NE(sprite->GetCurrentAnimation(), nullptr);
        EXPECT_EQ(sprite->GetCurrentAnimation()->GetName(), c.picture);
        // Each picture of the icon in the blue paint's tint.
        EXPECT_EQ(sprite->GetColor(), 0xFF0000FFu);
    }
}

TEST_F(HudTest, TheMessageShowsForItsTime)
{
    Hud->ShowMessage("Screenshot saved", 0.05f);
    HudFrame();
    EXPECT_GT(Hud->GetMessageTime(), 0.0f);
    HudFrame();
    HudFrame();
    HudFrame();
    EXPECT_LE(Hud->GetMessageTime(), 0.0f);
}
} // namespace
