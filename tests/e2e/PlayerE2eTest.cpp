// The real game under Xvfb with the local player on the fixed test scene (KOV_TEST_SCENE
// and KOV_TEST_PLAYER): the player comes to stand on the floor with the camera at its head,
// held W (real key events through the X server) walks it towards the goal, and mouse
// motion turns the view, and with the console open W is typed into the console and walks
// nowhere. Everything is read from the screenshots the game saves (and the console's lines
// from the file KOV_CONSOLE_LOG names).

#include "support/ConsoleE2e.h"
#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SImage;

// The goal's gold: bright yellow, nothing else in the scene comes close.
bool IsGold(const std::uint8_t* p)
{
    return p[0] > 200 && p[1] > 170 && p[2] < 100;
}

struct SGold
{
    int pixels = 0;
    double centreX = 0.0, centreY = 0.0;
    // The highest row with the colour, and the middle of it there: the tip of the goal's
    // diamond, which nothing in the scene passes in front of.
    int topY = -1;
    double topX = 0.0;
};

// The crate's light brown wood (the red enemy and the gold are told apart by their green).
bool IsCrate(const std::uint8_t* p)
{
    return p[0] > 120 && p[1] < 165 && p[0] > p[1] + 30 && p[1] > p[2] + 20;
}

using PixelTest = bool (*)(const std::uint8_t*);

// How many pixels of a colour the picture shows, and where their centre is.
SGold GoldIn(const SImage& image, PixelTest is = IsGold)
{
    SGold gold;
    double sumX = 0.0, sumY = 0.0, topSumX = 0.0;
    int topCount = 0;
    for (int y = 0; y < image.height; y += 2)
    {
        for (int x = 0; x < image.width; x += 2)
        {
            if (is(image.At(x, y)))
            {
                ++gold.pixels;
                sumX += x;
                sumY += y;
                if (gold.topY < 0 || gold.topY == y)
                {
                    gold.topY = y;
                    topSumX += x;
                    ++topCount;
                }
            }
        }
    }
    gold.topX = topCount ? topSumX / topCount : 0.0;
    gold.centreX = gold.pixels ? sumX / gold.pixels : 0.0;
    gold.centreY = gold.pixels ? sumY / gold.pixels : 0.0;
    return gold;
}

// The warm colours of what stands on the floor: the enemy's reds and the crate's brown.
bool IsWarm(const std::uint8_t* p)
{
    return p[0] > 80 && p[0] > p[1] + 40 && p[0] > p[2] + 40;
}

// The floor fills the bottom of the picture: grey, not the sky's blue. The goal, and the
// enemy or the crate the walk passes close by, may stand in front of it: their colours are not
// counted.
bool FloorBelow(const SImage& image)
{
    int grey = 0, seen = 0;
    for (int x = 0; x < image.width; x += 8)
    {
        const std::uint8_t* p = image.At(x, image.height - 10);
        if (IsGold(p) || IsWarm(p))
        {
            continue;
        }
        ++seen;
        grey += std::abs(p[0] - p[2]) < 20 && std::abs(p[0] - p[1]) < 20 && p[0] > 60;
    }
    return seen > 0 && grey > seen * 3 / 4;
}

// The goal stands still, so while the tip of its diamond keeps its place in the picture the
// view is at rest. Not its size or centre: the enemy stands in front of the goal's base, and
// its walk moves its head and arms over the gold from one picture to the next.
bool SameGold(const SGold& a, const SGold& b)
{
    return std::abs(a.topY - b.topY) <= 2 && std::abs(a.topX - b.topX) <= 3.0;
}

// The crate near the start, seen by a player standing still, keeps its size within a few
// hundredths and its centre within a few pixels (the view at the player's head moves that
// much at rest); a single step of W moves it by hundreds of pixels.
bool StandsStill(const SGold& a, const SGold& b)
{
    return std::abs(a.pixels - b.pixels) <= a.pixels / 10 &&
           std::abs(a.centreX - b.centreX) < 20.0 && std::abs(a.centreY - b.centreY) < 20.0;
}

class PlayerE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Start(kWidth, kHeight));
        // The goal is this test's landmark: its bubbles, drawn over it, would change its gold
        // from one picture to the next, so this copy of the game's data gives it none.
        const std::string goalFile = "Game Data/Object Definitions/goal.xml";
        std::string goal = Folder.ReadFile(goalFile);
        const std::size_t ai = goal.find("<AIComponent>");
        const std::size_t aiEnd = goal.find("</AIComponent>");
        ASSERT_TRUE(ai != std::string::npos && aiEnd != std::string::npos) << goal;
        goal.erase(ai, aiEnd + std::string("</AIComponent>").size() - ai);
        Folder.WriteFile(goalFile, goal);
        ASSERT_TRUE(Game.Start(
            Display, Folder,
            {"KOV_TEST_SCENE=1", "KOV_TEST_PLAYER=1", "KOV_CONSOLE_LOG=" + ConsoleLog()}));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game.Stderr();
        Window = window->id;
        ASSERT_TRUE(KovE2e::WaitForStartup(Game, 60s)) << Game.Stderr();
        ASSERT_TRUE(Run("xdotool windowfocus " + std::to_string(Window)));
    }

    void TearDown() override
    {
        if (Window)
        {
            EXPECT_TRUE(KovE2e::SendCloseRequest(Display, Window));
            EXPECT_EQ(Game.WaitForExit(60s), 0) << Game.Stderr();
            const std::string errors = Folder.ReadFile("Errors.txt");
            EXPECT_EQ(errors.find("Test scene"), std::string::npos) << errors;
        }
    }

    std::string ConsoleLog() const { return (Folder / "console.txt").string(); }

    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, command, &status);
        return status == 0;
    }

    // Print Screen held until the picture's file is complete (a tap can fall between two
    // frames of a loaded machine), and the picture.
    SImage Shot()
    {
        ++Shots;
        const auto file = Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(Shots) + ".png");
        const bool complete = KovE2e::TakeScreenshot(Display, Window, file, 60s);
        EXPECT_TRUE(complete) << Game.Stderr();
        SImage image = KovE2e::ReadImage(Display, "'" + file.string() + "'");
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    // Waits until two pictures in a row show the goal in the same place: the player has
    // landed, or stopped, and stands.
    SImage Settled()
    {
        SImage previous = Shot();
        for (int attempt = 0; attempt < 20 && previous.width == kWidth; ++attempt)
        {
            std::this_thread::sleep_for(300ms);
            SImage next = Shot();
            if (next.width != kWidth)
            {
                break;
            }
            if (SameGold(GoldIn(previous), GoldIn(next)))
            {
                return next;
            }
            previous = std::move(next);
        }
        ADD_FAILURE() << "the view never came to rest";
        return previous;
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    unsigned long Window = 0;
    int Shots = 0;
};
} // namespace

TEST_F(PlayerE2eTest, ThePlayerStandsWalksForwardWithWAndTurnsWithTheMouse)
{
    const SImage standing = Settled();
    ASSERT_EQ(standing.width, kWidth);
    EXPECT_TRUE(FloorBelow(standing)) << "no floor under the player";
    const SGold start = GoldIn(standing);
    ASSERT_GT(start.pixels, 200) << "the goal is not in view ahead";

    // First the turns, while the goal is ahead: moving the mouse to the right turns the view
    // right (the goal slides left), and back to the left.
    ASSERT_TRUE(Run("xdotool mousemove_relative -- 60 0"));
    std::this_thread::sleep_for(400ms);
    const SGold turned = GoldIn(Shot());
    EXPECT_TRUE(turned.pixels == 0 || turned.centreX < start.centreX - 40)
        << "the view did not turn: gold at x " << start.centreX << " -> " << turned.centreX;
    const SGold back = GoldIn(Settled());
    ASSERT_TRUE(Run("xdotool mousemove_relative -- -60 0"));
    std::this_thread::sleep_for(400ms);
    const SGold returned = GoldIn(Shot());
    EXPECT_TRUE(back.pixels == 0 ? returned.pixels > 0 : returned.centreX > back.centreX + 40)
        << "the view did not turn back: gold at x " << back.centreX << " -> " << returned.centreX;

    // Then short steps of W until the goal has come clearly closer. A step's length is the
    // frame's: on a loaded machine one frame can take a quarter of a second (75 units a
    // second, the goal stands about 15 ahead), and one step can carry the player into or
    // past the goal, which then leaves the view. Either shows the walk forward.
    const SGold ahead = GoldIn(Settled());
    ASSERT_GT(ahead.pixels, 0) << "the goal is not ahead again after the turns";
    int largest = ahead.pixels;
    bool passed = false;
    for (int step = 0; step < 15 && largest < ahead.pixels * 3 / 2 && !passed; ++step)
    {
        // Held for 50 ms in one go: the player runs fast (up to 75 units a second).
        ASSERT_TRUE(Run("xdotool keydown w sleep 0.05 keyup w"));
        std::this_thread::sleep_for(400ms);
        const SImage after = Shot();
        ASSERT_EQ(after.width, kWidth);
        const SGold walked = GoldIn(after);
        // Gone from the view at once while it stood ahead: walked into or past it.
        passed = walked.pixels == 0;
        largest = std::max(largest, walked.pixels);
    }
    EXPECT_TRUE(largest >= ahead.pixels * 3 / 2 || passed)
        << "W did not bring the goal closer: " << ahead.pixels << " -> at most " << largest;
    // Standing again on the floor once the view is at rest (a step into the goal's base can
    // lift the player for a moment).
    EXPECT_TRUE(FloorBelow(Settled())) << "the player left the floor";
}

TEST_F(PlayerE2eTest, WithTheConsoleOpenWIsTypedAndThePlayerStaysWhereItIs)
{
    // Two pictures in a row with the crate in the same place: the player has landed and
    // stands. The crate shows where the player stands (the goal's arrow turns, and the enemy
    // walks in front of it).
    const auto crateAtRest = [this]
    {
        SGold previous = GoldIn(Shot(), IsCrate);
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            std::this_thread::sleep_for(300ms);
            const SGold next = GoldIn(Shot(), IsCrate);
            if (previous.pixels > 2000 && StandsStill(previous, next))
            {
                return next;
            }
            previous = next;
        }
        ADD_FAILURE() << "the crate never came to rest in the picture";
        return previous;
    };
    crateAtRest();
    KovE2e::CConsoleDriver console(Display, Window, ConsoleLog());
    ASSERT_TRUE(console.Open());
    // Open: the background darkens the top of the picture, the same in every shot from here.
    const SGold start = crateAtRest();

    // More steps of W than bring the goal half as large again when the console is closed.
    for (int step = 0; step < 15; ++step)
    {
        ASSERT_TRUE(Run("xdotool keydown w sleep 0.05 keyup w"));
        std::this_thread::sleep_for(400ms);
    }
    const SGold stayed = GoldIn(Shot(), IsCrate);
    EXPECT_TRUE(StandsStill(start, stayed))
        << "the player moved: crate " << start.pixels << " at (" << start.centreX << ", "
        << start.centreY << ") -> " << stayed.pixels << " at (" << stayed.centreX << ", "
        << stayed.centreY << ")";
    // The keys reached the game: the console has the line they typed.
    ASSERT_TRUE(KovE2e::SendKeys(Display, Window, {"Return"}));
    EXPECT_TRUE(console.WaitFor(": >wwwww", 30s)) << console.Text();
    EXPECT_TRUE(console.WaitFor(": Invalid Command\n", 30s)) << console.Text();

    // Closed again, the same steps walk the player on: the crate leaves its place.
    ASSERT_TRUE(KovE2e::SendKeys(Display, Window, {"grave"}));
    const SGold closed = crateAtRest();
    SGold walked = closed;
    for (int step = 0; step < 15 && StandsStill(closed, walked); ++step)
    {
        ASSERT_TRUE(Run("xdotool keydown w sleep 0.05 keyup w"));
        std::this_thread::sleep_for(400ms);
        walked = GoldIn(Shot(), IsCrate);
    }
    EXPECT_FALSE(StandsStill(closed, walked))
        << "W did not move the player once the console closed: crate " << closed.pixels << " at ("
        << closed.centreX << ", " << closed.centreY << ") -> " << walked.pixels << " at ("
        << walked.centreX << ", " << walked.centreY << ")";
}
