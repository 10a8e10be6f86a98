// The keyboard and mouse snapshot: held keys and the edges between two reads.

#include "framework/Input.h"
#include "core/Globals.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

namespace
{
// Feeds made-up key and button states into the input snapshot and checks the held states and edges
// that follow. One call of the helper stands for one read, so an edge comes from the difference
// between two successive calls. The focus tests go through Update instead, whose outcome depends
// on the window published in g_pWindow and on the focus messages that window was given.
void Feed(CInput& input, std::initializer_list<int> held, std::initializer_list<int> buttons = {})
{
    std::uint8_t keys[NKey::kCount] = {};
    for (int key : held)
    {
        keys[key] = NPlatform::kHeld;
    }
    NPlatform::SMouseState mouse;
    for (int button : buttons)
    {
        mouse.Buttons[button] = NPlatform::kHeld;
    }
    input.SetStateForTest(keys, mouse);
}

TEST(InputTest, PressAndReleaseEdgesBetweenTwoReads)
{
    CInput input;
    ASSERT_TRUE(input.Init());
    // Nothing was held before this first read, so both keys count as pressed now.
    Feed(input, {NKey::PrintScreen, NKey::W});
    EXPECT_TRUE(input.IsKeyDown(NKey::PrintScreen));
    EXPECT_TRUE(input.IsKeyPressed(NKey::PrintScreen));
    EXPECT_FALSE(input.IsKeyDown(NKey::S));

    Feed(input, {NKey::PrintScreen});
    EXPECT_TRUE(input.IsKeyDown(NKey::PrintScreen));
    EXPECT_FALSE(input.IsKeyPressed(NKey::PrintScreen)); // held, not pressed again
    EXPECT_TRUE(input.IsKeyReleased(NKey::W));

    Feed(input, {});
    EXPECT_TRUE(input.IsKeyReleased(NKey::PrintScreen));
    // W was up in both of the last two reads, so its release edge lasted one read.
    EXPECT_FALSE(input.IsKeyReleased(NKey::W));
}

TEST(InputTest, MouseButtonClicks)
{
    CInput input;
    Feed(input, {}, {0});
    EXPECT_TRUE(input.IsMouseButtonDown(0));
    EXPECT_TRUE(input.IsMouseButtonClicked(0));
    Feed(input, {}, {0, 1});
    // Button 0 was held in both reads, so it does not click again; button 1 is new.
    EXPECT_FALSE(input.IsMouseButtonClicked(0));
    EXPECT_TRUE(input.IsMouseButtonClicked(1));
}

TEST(InputTest, OutOfRangeKeysAndButtonsAreNeverHeld)
{
    CInput input;
    EXPECT_FALSE(input.IsKeyDown(-1));
    EXPECT_FALSE(input.IsKeyPressed(256));
    EXPECT_FALSE(input.IsMouseButtonDown(4));
    EXPECT_FALSE(input.IsMouseButtonClicked(-1));
}

TEST(InputTest, WithoutFocusNothingIsReadAndTheSnapshotStays)
{
    CInput input;
    Feed(input, {NKey::A});
    g_pWindow = nullptr;
    // Without a window there is no read at all, and current and previous states both stay, so even
    // the press edge of A survives.
    EXPECT_FALSE(input.Update());
    EXPECT_TRUE(input.IsKeyDown(NKey::A));
    EXPECT_TRUE(input.IsKeyPressed(NKey::A));
}
TEST(InputTest, WithoutAFreshReadTheMouseReportsNoMovement)
{
    CInput input;
    NPlatform::SMouseState mouse;
    mouse.X = 40;
    mouse.Y = -7;
    mouse.Wheel = 120;
    std::uint8_t keys[NKey::kCount] = {};
    input.SetStateForTest(keys, mouse);
    g_pWindow = nullptr;
    EXPECT_FALSE(input.Update());
    // Movement is relative: a stale 40 would be applied again in each frame without a read. Unlike
    // the held keys, it is therefore zeroed.
    EXPECT_EQ(input.MouseState.X, 0);
    EXPECT_EQ(input.MouseState.Y, 0);
    EXPECT_EQ(input.MouseState.Wheel, 0);
}

TEST(InputTest, LosingTheFocusLetsGoOfEveryKeyAndButton)
{
    NWindow::CWindow window;
    g_pWindow = &window;
    // Update reads only while the window has focus, so the gain must be reported first.
    window.HandleMessage({NPlatform::EWindowEvent::FocusGained, 0});
    CInput input;
    ASSERT_TRUE(input.Init());
    EXPECT_TRUE(input.Update()); // focused: a fresh read
    // Replaces the state that Update has just read, so the test does not depend on the real
    // keyboard.
    Feed(input, {NKey::W, NKey::Q}, {NPlatform::MOUSE_RIGHT});
    input.MouseState.X = 25;
    ASSERT_TRUE(input.IsKeyDown(NKey::W));

    window.HandleMessage({NPlatform::EWindowEvent::FocusLost, 0});
    EXPECT_FALSE(input.Update());
    EXPECT_FALSE(input.IsKeyDown(NKey::W));
    EXPECT_FALSE(input.IsKeyDown(NKey::Q));
    // Clearing the current state alone would make W look released, so the previous state has to be
    // cleared too.
    EXPECT_FALSE(input.IsKeyReleased(NKey::W)); // no edge left behind either
    EXPECT_FALSE(input.IsMouseButtonDown(NPlatform::MOUSE_RIGHT));
    EXPECT_EQ(input.MouseState.X, 0);
    // Still away: nothing comes back.
    EXPECT_FALSE(input.Update());
    EXPECT_FALSE(input.IsKeyDown(NKey::W));
    // The window is a local, so the global must not outlive it.
    g_pWindow = nullptr;
}
} // namespace
