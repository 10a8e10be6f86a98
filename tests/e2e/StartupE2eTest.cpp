// Start-up failures and bad settings with the real program.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
// The program has to end by itself here: the test dismisses no box, it just waits for the exit
// status.
TEST(StartupE2eTest, WithoutADisplayTheCauseIsLoggedAndTheGameExits255)
{
    // X only, with a display number nobody serves.
    KovE2e::CVirtualDisplay noDisplay; // never started
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    // Forcing the x11 driver keeps SDL from falling back to another one, such as Wayland, and
    // starting after all.
    ASSERT_TRUE(game.Start(noDisplay, folder, {"DISPLAY=:9999", "SDL_VIDEODRIVER=x11"}));
    EXPECT_EQ(game.WaitForExit(60s), 255) << game.Stderr();
    const std::string log = folder.ReadFile("Errors.txt");
    // Only the fixed prefix is matched; the cause that follows the colon is left open.
    EXPECT_NE(log.find("ERROR: Cannot start the video system: "), std::string::npos) << log;
}

TEST(StartupE2eTest, AZeroFrameRateIsLoggedAndTheGameStillRunsAndCloses)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    folder.SetSetting("fMaxFPS", "0");
    folder.SetSetting("uNormalHeight", "-1");
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));

    const auto window = KovE2e::WaitForWindow(display, "Pallidor", 60s);
    ASSERT_TRUE(window) << game.Stderr();
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    // Read once start-up has finished, since the window alone does not show that the settings'
    // reports are written.
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_NE(log.find("fMaxFPS"), std::string::npos) << log;
    EXPECT_NE(log.find("uNormalHeight"), std::string::npos) << log;
    // Keys reach the running game without harm.
    EXPECT_TRUE(KovE2e::SendKeys(display, window->id, {"a", "BackSpace", "Tab", "Return"}));
    EXPECT_TRUE(game.IsRunning());

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    // A crash on a key handled after the IsRunning check would still show here, as a status other
    // than 0.
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}
} // namespace
