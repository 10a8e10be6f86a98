// The real game under Xvfb with the user interface's test window (KOV_TEST_UI): real mouse
// motion through the X server moves the game's own pointer, a real click lands on the
// button, real typing (the apostrophe and the percent sign included) fills the text box, and
// the wheel over the list scrolls it. What happened is read from the program's log (stderr)
// and from the screenshots the game saves.
//
// The window's layout, on this 1280 x 800 screen: the panel from (384, 160), 512 x 480; the
// button at (409.6, 217.6), 204.8 x 48; the text box at (409.6, 304), 460.8 wide; the list
// from (404, 380), rows 20 pixels high. The pointer starts at (640, 200).

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

struct SPoint
{
    int x = 0, y = 0;
};

// A box of the screen, [x0, x1) x [y0, y1).
struct SBox
{
    int x0, y0, x1, y1;
};
constexpr SBox kTextBox{412, 306, 866, 334};
constexpr SBox kList{405, 381, 466, 499};

using KovE2e::SImage;

// Pixels that are near white (text, the caption).
int LightPixels(const SImage& image, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            const std::uint8_t* p = image.At(x, y);
            n += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    }
    return n;
}

// Pixels that differ between two pictures.
int Changed(const SImage& a, const SImage& b, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
        }
    }
    return n;
}

class UIE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Start(kWidth, kHeight));
        ASSERT_TRUE(Game.Start(Display, Folder, {"KOV_TEST_UI=1"}));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game.Stderr();
        Window = window->id;
        ASSERT_TRUE(Run("xdotool windowfocus " + std::to_string(Window)));
        ASSERT_TRUE(WaitForLog("UI test: ready")) << Game.Stderr();
        ASSERT_TRUE(KovE2e::WaitUntil([this] { return Pointer().has_value(); }, 60s));
    }

    void TearDown() override
    {
        if (Window)
        {
            EXPECT_TRUE(KovE2e::SendCloseRequest(Display, Window));
            EXPECT_EQ(Game.WaitForExit(60s), 0) << Game.Stderr();
            const std::string errors = Folder.ReadFile("Errors.txt");
            EXPECT_EQ(errors.find("UI test"), std::string::npos) << errors;
        }
    }

    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, command, &status);
        return status == 0;
    }

    bool WaitForLog(const std::string& line)
    {
        return KovE2e::WaitUntil(
            [&] { return Game.Stderr().find(line + "\n") != std::string::npos; }, 60s);
    }

    // Where the game's pointer is, by the last position it reported.
    std::optional<SPoint> Pointer() const
    {
        const std::string log = Game.Stderr();
        const std::size_t at = log.rfind("UI test: pointer ");
        if (at == std::string::npos)
        {
            return std::nullopt;
        }
        SPoint point;
        if (std::sscanf(log.c_str() + at, "UI test: pointer %d %d", &point.x, &point.y) != 2)
        {
            return std::nullopt;
        }
        return point;
    }

    // The pointer's position once it has stopped moving (no new report for a quarter of a
    // second: the motion of one command may reach the game over several frames).
    std::optional<SPoint> SettledPointer()
    {
        std::optional<SPoint> last = Pointer();
        auto changed = std::chrono::steady_clock::now();
        KovE2e::WaitUntil(
            [&]
            {
                const std::optional<SPoint> now = Pointer();
                if (now && (!last || now->x != last->x || now->y != last->y))
                {
                    last = now;
                    changed = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - changed > 250ms;
            },
            20s);
        return last;
    }

    // Moves the mouse by relative motion until the game's pointer stands on the point.
    bool MoveTo(int x, int y)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            const std::optional<SPoint> now = SettledPointer();
            if (!now)
            {
                return false;
            }
            const int dx = x - now->x, dy = y - now->y;
            if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
            {
                return true;
            }
            if (!Run("xdotool mousemove_relative -- " + std::to_string(dx) + " " +
                     std::to_string(dy)))
            {
                return false;
            }
            KovE2e::WaitUntil(
                [&]
                {
                    const std::optional<SPoint> moved = Pointer();
                    return moved && (moved->x != now->x || moved->y != now->y);
                },
                20s);
        }
        ADD_FAILURE() << "the pointer did not reach " << x << ", " << y;
        return false;
    }

    // Held long enough that the press and the release fall in different frames.
    bool Click() { return Run("xdotool mousedown 1 sleep 0.15 mouseup 1"); }

    SImage Shot()
    {
        ++Shots;
        const auto file = Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(Shots) + ".png");
        EXPECT_TRUE(KovE2e::SendKeys(Display, Window, {"Print"}));
        const bool complete = KovE2e::WaitForFile(
            file, 60s,
            [](const std::string& png)
            { return png.size() > 12 && png.compare(png.size() - 8, 4, "IEND") == 0; });
        EXPECT_TRUE(complete) << Game.Stderr();
        SImage image = KovE2e::ReadImage(Display, "'" + file.string() + "'");
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    unsigned long Window = 0;
    int Shots = 0;
};
} // namespace

TEST_F(UIE2eTest, AClickTypingAndTheWheelReachTheControlsThroughTheGamesPointer)
{
    // The button.
    ASSERT_TRUE(MoveTo(512, 241)) << Game.Stderr();
    ASSERT_TRUE(Click());
    EXPECT_TRUE(WaitForLog("UI test: button clicked")) << Game.Stderr();

    // The text box: the first click empties its prompt, then every character goes in.
    const SImage prompt = Shot();
    ASSERT_EQ(prompt.width, kWidth);
    EXPECT_GT(LightPixels(prompt, kTextBox), 30) << "the prompt is not shown";
    ASSERT_TRUE(MoveTo(700, 318));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitForLog("UI test: text []")) << Game.Stderr();
    ASSERT_TRUE(Run("xdotool type --delay 80 \"Bob's 100%\""));
    EXPECT_TRUE(WaitForLog("UI test: text [Bob's 100%]")) << Game.Stderr();

    // The list: the wheel over it scrolls it three rows.
    ASSERT_TRUE(MoveTo(430, 470));
    const SImage before = Shot();
    ASSERT_EQ(before.width, kWidth);
    EXPECT_GT(LightPixels(before, kTextBox), 30) << "the typed text is not shown";
    for (int notch = 0; notch < 3; ++notch)
    {
        ASSERT_TRUE(Run("xdotool click 5"));
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_TRUE(WaitForLog("UI test: list at 3")) << Game.Stderr();
    const SImage after = Shot();
    ASSERT_EQ(after.width, kWidth);
    EXPECT_GT(Changed(before, after, kList), 200) << "the rows did not move";
    // Elsewhere the picture stands still: the text box keeps its text (only its caret may
    // have blinked, one line of some 15 pixels).
    EXPECT_LT(Changed(before, after, kTextBox), 40);

    // A click on a row selects it: the row under the pointer is the fifth shown, row 8.
    ASSERT_TRUE(Click());
    EXPECT_TRUE(WaitForLog("UI test: selected Row 8")) << Game.Stderr();
}
