// The real game under Xvfb, driven through its console with real key events: the back-quote
// opens it, "help" lists the commands, "loadlevel" with a level's name (typed in mixed case)
// loads that level, and a screenshot shows the console's lines on its background over the
// game. The console's lines are read back from the file KOV_CONSOLE_LOG names.

#include "support/ConsoleE2e.h"
#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SImage;

// The console's background: the dark blue-grey picture across the top of the screen, a
// little of the sky showing through it (the sky alone is far brighter, the floor grey).
bool IsConsoleBackground(const std::uint8_t* p)
{
    return p[0] < 80 && p[1] < 90 && p[2] < 110 && p[2] > p[0] + 8;
}

// The console's older lines are drawn in light grey, the prompt in white.
bool IsConsoleText(const std::uint8_t* p)
{
    return p[0] > 110 && p[1] > 110 && p[2] > 110;
}

struct SRegion
{
    int background = 0, text = 0, pixels = 0;
};

// The object count once two readings half a second apart agree: a level's load leaves the
// objects it replaces to be purged over the next frames.
int SettledObjectCount(KovE2e::CConsoleDriver& console)
{
    int count = console.ObjectCount();
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        std::this_thread::sleep_for(500ms);
        const int again = console.ObjectCount();
        if (again == count)
        {
            return count;
        }
        count = again;
    }
    return count;
}

SRegion Classify(const SImage& image, int top, int bottom, int left, int right)
{
    SRegion region;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const std::uint8_t* p = image.At(x, y);
            region.background += IsConsoleBackground(p);
            region.text += IsConsoleText(p);
            ++region.pixels;
        }
    }
    return region;
}
} // namespace

TEST(ConsoleE2eTest, RealKeysOpenTheConsoleListTheCommandsAndLoadALevel)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight));
    KovE2e::CGameFolder folder;
    // A level of the test's own, known by the name inside the file.
    folder.WriteFile("Game Data/Level Definitions/ConsoleCheck.xml", KovE2e::ConsoleCheckLevel());
    // And one with no objects, to count what stays from level to level.
    folder.WriteFile("Game Data/Level Definitions/ConsoleEmpty.xml",
                     "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>ConsoleEmpty</LevelName>\n"
                     "<SpawnPoint><Type>Player</Type><Position><x value=\"0\"/><y value=\"3\"/>"
                     "<z value=\"-10\"/></Position></SpawnPoint>\n</Level>\n");
    const std::string consoleLog = (folder / "console.txt").string();
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, {"KOV_CONSOLE_LOG=" + consoleLog}));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    KovE2e::CConsoleDriver console(display, window->id, consoleLog);
    ASSERT_TRUE(
        console.WaitFor("1: Type \"help\" to get a listing of all valid console commands.", 60s))
        << game.Stderr();
    // The game runs its frames once start-up has purged its objects.
    ASSERT_TRUE(KovE2e::WaitUntil([&] { return game.IsRunning(); }, 5s));
    std::this_thread::sleep_for(1s);

    ASSERT_TRUE(console.Open());
    ASSERT_GT(console.ObjectCount(), 0) << console.Text();

    ASSERT_TRUE(console.Enter("help"));
    ASSERT_TRUE(console.WaitFor(": setfov \n", 30s)) << console.Text();
    const std::string text = console.Text();
    EXPECT_NE(text.find(": createobject objectName\n"), std::string::npos);
    EXPECT_NE(text.find(": createobject objectname\n"), std::string::npos);
    EXPECT_NE(text.find(": physicsdebug -b: draw bounding, -k: draw kd-tree, -all, -none\n"),
              std::string::npos);

    ASSERT_TRUE(console.Enter("loadlevel ConsoleCheck"));
    ASSERT_TRUE(console.WaitFor(": >loadlevel ConsoleCheck\n", 30s)) << console.Text();
    const int loaded = SettledObjectCount(console);
    EXPECT_EQ(folder.ReadFile("Errors.txt").find("does not exist"), std::string::npos)
        << folder.ReadFile("Errors.txt");

    // The console over the game: its background across the top, its lines on it.
    ASSERT_TRUE(KovE2e::SendKeys(display, window->id, {"Print"}));
    const SImage open =
        KovE2e::ReadScreenshot(display, folder / "Screenshots/Kov_Screenshot_1.png", kWidth);
    ASSERT_EQ(open.width, kWidth);
    ASSERT_EQ(open.height, kHeight);
    // Right of the text (no line is that long), the background alone.
    const SRegion plain = Classify(open, 10, 270, kWidth - 300, kWidth);
    EXPECT_GT(plain.background, plain.pixels * 9 / 10);
    // Where the lines are: background with light text on it.
    const SRegion lines = Classify(open, 10, 285, 10, 400);
    EXPECT_GT(lines.background, lines.pixels / 2);
    EXPECT_GT(lines.text, 400);
    // Below the console the game shows through (not the console's background).
    const SRegion below = Classify(open, 320, kHeight, 0, kWidth);
    EXPECT_LT(below.background, below.pixels / 2);

    // Closed again: no background, no lines.
    ASSERT_TRUE(KovE2e::SendKeys(display, window->id, {"grave"}));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(KovE2e::SendKeys(display, window->id, {"Print"}));
    const SImage closed =
        KovE2e::ReadScreenshot(display, folder / "Screenshots/Kov_Screenshot_2.png", kWidth);
    ASSERT_EQ(closed.width, kWidth);
    const SRegion gone = Classify(closed, 10, 270, kWidth - 300, kWidth);
    EXPECT_LT(gone.background, gone.pixels / 2);

    // The level's floor, crates and pillars are registered objects: the empty level has five
    // fewer. (Against the count at the start it cannot be told: the main menu's level is
    // there then, and what it leaves behind goes over the following seconds.)
    ASSERT_TRUE(console.Open());
    ASSERT_TRUE(console.Enter("loadlevel ConsoleEmpty"));
    ASSERT_TRUE(console.WaitFor(": >loadlevel ConsoleEmpty\n", 30s)) << console.Text();
    const int empty = SettledObjectCount(console);
    ASSERT_GE(empty, 0) << console.Text();
    EXPECT_GE(loaded, empty + 5) << console.Text();

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}
