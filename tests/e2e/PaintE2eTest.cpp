// The real game under Xvfb on the paint scene (KOV_TEST_SCENE=paint with the test player,
// who holds the gun with every paint picked up): a floor and a wall ahead. Fired at the
// wall in green, red and blue in turn, the gun leaves splats of each colour on the wall that
// stay once the stream and its bubbles are gone. Then the player paints the floor in front
// of its feet green and steps onto it: the green paint launches it, and the next pictures
// show the sky where the wall and the floor were.
//
// Mouse look turns the view by the frame time times the mouse motion, so the same motion
// turns it by a different angle on every run: the view is steered by the pictures (the
// wall's foot on a given row), never by replaying moves.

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

using KovE2e::SImage;

struct SBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The wall's brown (the texture's greys lean red, lit by the cel shading).
bool IsWall(const std::uint8_t* p)
{
    return p[0] > 60 && p[0] < 220 && p[0] > p[2] + 8 && p[0] >= p[1] && p[1] >= p[2] &&
           p[0] - p[2] < 70;
}

// A paint: its channel well above the other two.
bool IsPaint(const std::uint8_t* p, int channel)
{
    const int c = p[channel], a = p[(channel + 1) % 3], b = p[(channel + 2) % 3];
    return c > 120 && c > a + 80 && c > b + 80;
}

int Count(const SImage& image, const SBox& box, int channel)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; y += 2)
    {
        for (int x = box.x0; x < box.x1; x += 2)
        {
            n += IsPaint(image.At(x, y), channel);
        }
    }
    return n;
}

int WallPixels(const SImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height; y += 4)
    {
        for (int x = 0; x < image.width; x += 4)
        {
            n += IsWall(image.At(x, y));
        }
    }
    return n;
}

// The bounding box of the wall's brown, from its pixels' rows and columns.
SBox WallBox(const SImage& image)
{
    SBox box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; y += 2)
    {
        for (int x = 0; x < image.width; x += 2)
        {
            if (IsWall(image.At(x, y)))
            {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return box;
}

SBox Whole(const SImage& image)
{
    return {0, 0, image.width, image.height};
}

class PaintE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Start(1280, 800));
        Folder.SetSetting("bPostProcessing", "0");
        ASSERT_TRUE(Game.Start(Display, Folder, {"KOV_TEST_SCENE=paint", "KOV_TEST_PLAYER=1"}));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game.Stderr();
        Window = window->id;
    }

    void TearDown() override
    {
        if (Window)
        {
            EXPECT_TRUE(KovE2e::SendCloseRequest(Display, Window));
            EXPECT_EQ(Game.WaitForExit(60s), 0) << Game.Stderr();
            const std::string errors = Folder.ReadFile("Errors.txt");
            EXPECT_EQ(errors.find("Test scene"), std::string::npos) << errors;
            EXPECT_EQ(errors.find("Splat texture not found"), std::string::npos) << errors;
            EXPECT_EQ(errors.find("render target"), std::string::npos) << errors;
        }
    }

    // xdotool on the game's window: the window gets the focus first.
    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, "xdotool windowfocus " + std::to_string(Window), &status);
        KovE2e::RunOnDisplay(Display, "xdotool " + command, &status);
        return status == 0;
    }

    // Holds a key long enough for a slow frame to see it.
    bool Press(const std::string& key, const char* seconds = "0.3")
    {
        return Run("keydown " + key + " sleep " + seconds + " keyup " + key);
    }

    // Print Screen, and the picture once its file is complete (a PNG ends with IEND).
    SImage Shot()
    {
        ++Shots;
        const auto file = Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(Shots) + ".png");
        EXPECT_TRUE(Press("Print"));
        const bool complete = KovE2e::WaitForFile(
            file, 60s,
            [](const std::string& png)
            { return png.size() > 12 && png.compare(png.size() - 8, 4, "IEND") == 0; });
        EXPECT_TRUE(complete) << Game.Stderr();
        return KovE2e::ReadImage(Display, "'" + file.string() + "'");
    }

    // Fires the paint of the key for about a second.
    void Spray(const std::string& key)
    {
        ASSERT_TRUE(Press(key));
        ASSERT_TRUE(Run("mousedown 1"));
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(Run("mouseup 1"));
    }

    // Pictures until the paint of the channel inside the box has stopped changing (the
    // stream's drops and bubbles are gone, only the splats stay), and the last of them.
    SImage Settled(const SBox& box, int channel)
    {
        SImage previous = Shot();
        for (int attempt = 0; attempt < 15 && previous.width > 0; ++attempt)
        {
            std::this_thread::sleep_for(700ms);
            SImage next = Shot();
            const int a = Count(previous, box, channel), b = Count(next, box, channel);
            if (next.width > 0 && std::abs(a - b) <= std::max(4, a / 100))
            {
                return next;
            }
            previous = std::move(next);
        }
        ADD_FAILURE() << "the paint never came to rest";
        return previous;
    }

    // Looks up or down until the wall's foot is within a few rows of the row (the wall out of
    // sight counts as looking too far down), and the last picture; an empty picture when the
    // view never got there. Each move is sized from what the moves before it did.
    SImage LookUntilWallFootAt(int row)
    {
        constexpr int kTolerance = 12;
        double rowsPerMove = 4.0; // screen rows the foot rises per mouse row down, a first guess
        SImage view = Shot();
        SBox wall = WallBox(view);
        for (int attempt = 0; attempt < 40 && view.width > 0; ++attempt)
        {
            if (!wall.Empty() && std::abs(wall.y1 - row) <= kTolerance)
            {
                return view;
            }
            int move = -10;
            if (!wall.Empty())
            {
                // Three quarters of the way there: a slow frame overshoots less.
                const double wanted = 0.75 * double(wall.y1 - row) / rowsPerMove;
                move = int(std::clamp(wanted, -20.0, 20.0));
                if (move == 0)
                {
                    move = wall.y1 > row ? 1 : -1;
                }
            }
            if (!Run("mousemove_relative -- 0 " + std::to_string(move)))
            {
                break;
            }
            SImage next = Shot();
            const SBox nextWall = WallBox(next);
            if (!wall.Empty() && !nextWall.Empty() && std::abs(move) >= 3)
            {
                const double seen = double(wall.y1 - nextWall.y1) / double(move);
                if (seen > 0.5)
                {
                    rowsPerMove = std::min(seen, 40.0);
                }
            }
            view = std::move(next);
            wall = nextWall;
        }
        ADD_FAILURE() << "the view did not come back to the wall's foot at row " << row << " (at "
                      << (wall.Empty() ? -1 : wall.y1) << ")";
        return {};
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    unsigned long Window = 0;
    int Shots = 0;
};
} // namespace

TEST_F(PaintE2eTest, EachPaintSplatsTheWallInItsColourAndGreenUnderfootLaunchesThePlayer)
{
    // The player starts looking down at the floor: up, a little at a time, until the wall
    // fills the middle of the view.
    SImage level = Shot();
    ASSERT_GT(level.width, 0);
    SBox wall = WallBox(level);
    ASSERT_FALSE(wall.Empty()) << "no wall at the start";
    const int startFoot = wall.y1;
    int steps = 0;
    while (steps < 20 && (wall.Empty() || wall.y1 < level.height * 5 / 8))
    {
        ASSERT_TRUE(Run("mousemove_relative -- 0 -20"));
        ++steps;
        std::this_thread::sleep_for(300ms);
        level = Shot();
        ASSERT_GT(level.width, 0);
        wall = WallBox(level);
    }
    ASSERT_TRUE(!wall.Empty() && wall.x0 < level.width / 2 && wall.x1 > level.width / 2 &&
                wall.y0 < level.height * 3 / 8 && wall.y1 >= level.height * 5 / 8)
        << "the wall is not ahead: " << wall.x0 << "," << wall.y0 << " " << wall.x1 << ","
        << wall.y1;
    const int area = (wall.x1 - wall.x0) * (wall.y1 - wall.y0) / 4;

    // Green, red, blue: channels 1, 0, 2.
    struct SPaint
    {
        const char* key;
        int channel;
        const char* name;
    };
    for (const SPaint& paint :
         {SPaint{"1", 1, "green"}, SPaint{"2", 0, "red"}, SPaint{"3", 2, "blue"}})
    {
        const int before = Count(level, wall, paint.channel);
        Spray(paint.key);
        const SImage after = Settled(wall, paint.channel);
        ASSERT_GT(after.width, 0);
        const int splats = Count(after, wall, paint.channel);
        EXPECT_GT(splats, before + area / 50)
            << paint.name << ": " << before << " -> " << splats << " of " << area;
    }

    // Back down to the start's view of the floor in front of the feet (further down, the
    // spray would land under them and launch the player before the step), green there, and
    // a step onto it.
    ASSERT_GT(LookUntilWallFootAt(startFoot).width, 0);
    Spray("1");
    const SImage painted = Settled(Whole(level), 1);
    const int greenUnder =
        Count(painted, {0, painted.height / 2, painted.width, painted.height}, 1);
    ASSERT_GT(greenUnder, painted.width * painted.height / 40) << "no green paint in front";
    const int wallBefore = WallPixels(painted);
    ASSERT_GT(wallBefore, 100);
    ASSERT_TRUE(Press("w", "0.15"));
    // Launched: within a few pictures the wall and the green floor fall out of view, and they
    // stay out of it in the next one (the player is still high above them).
    bool launched = false;
    for (int attempt = 0; attempt < 10 && !launched; ++attempt)
    {
        const SImage flying = Shot();
        ASSERT_GT(flying.width, 0);
        launched = WallPixels(flying) < wallBefore / 20 &&
                   Count(flying, Whole(flying), 1) < greenUnder / 20;
        if (!launched)
        {
            std::this_thread::sleep_for(300ms);
        }
    }
    EXPECT_TRUE(launched) << "the player was not launched off the green paint";
    const SImage still = Shot();
    EXPECT_LT(WallPixels(still), wallBefore / 20) << "the player came down at once";
}
