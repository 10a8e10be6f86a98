// The real program under Xvfb: the window size the desktop calls for, the too-small desktop
// with its log line, error box and exit status, closing the window, and the error log being
// rewritten at each start.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";

struct SScreenCase
{
    int width, height;
    int expectedWidth, expectedHeight;
};

class WindowSizeTest : public testing::TestWithParam<SScreenCase>
{
};

TEST_P(WindowSizeTest, WindowTakesTheSizeTheDesktopCallsFor)
{
    const SScreenCase& c = GetParam();
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(c.width, c.height));
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));

    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    const auto info = KovE2e::GetWindowInfo(display, window->id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, c.expectedWidth);
    EXPECT_EQ(info->height, c.expectedHeight);
    // Centred on the desktop.
    EXPECT_EQ(info->x, (c.width - c.expectedWidth) / 2);
    EXPECT_EQ(info->y, (c.height - c.expectedHeight) / 2);

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowSizeTest,
    testing::Values(SScreenCase{1280, 800, 1280, 800}, SScreenCase{1024, 768, 1024, 768}),
    [](const testing::TestParamInfo<SScreenCase>& info)
    { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

TEST(WindowE2eTest, DesktopBelowMinimumLogsShowsErrorBoxAndExits255)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(799, 600));
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));

    const auto box = KovE2e::WaitForWindow(display, "ERROR", 60s);
    ASSERT_TRUE(box) << game.Stderr();
    // The box blocks: the game is still there until it is dismissed.
    EXPECT_TRUE(game.IsRunning());
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_NE(log.find("ERROR: Your desktop resolution is 799x600, minimum required is 800x600\n"),
              std::string::npos)
        << log;
    // The game's own window was never shown.
    const auto gameWindow = KovE2e::WaitForWindow(display, kTitle, 0s);
    EXPECT_FALSE(gameWindow);

    ASSERT_TRUE(KovE2e::DismissBox(display, box->id, 60s));
    EXPECT_EQ(game.WaitForExit(60s), 255) << game.Stderr();
}

TEST(WindowE2eTest, ErrorLogIsRewrittenAtEachStart)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    folder.WriteFile("Errors.txt", "ERROR: a report of an earlier run\n");
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));

    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    EXPECT_EQ(folder.ReadFile("Errors.txt").find("an earlier run"), std::string::npos);

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}
} // namespace
