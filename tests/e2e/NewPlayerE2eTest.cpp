// The game as a new player meets it, under Xvfb with real mouse and key events only: the
// logos pass, the 3D main menu lights an entry under the pointer, its start entry begins
// play, level 1 is walked to its goal, the pause menu resumes, restarts the level and quits
// to the main menu, the credits entry opens the credits, the full-screen entry switches the
// display and back, and the quit entry ends the program. A screenshot is taken at every step,
// checked, and kept in the build tree ("new_player_screenshots" beside the test) for a look.
//
// Where to point comes from the game's menu trace (KOV_TRACE_MENU): the pointer's position,
// each menu entry's place on the screen, the game state, the levels loaded and the pause.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
// A desktop of the widescreen shape: the window takes the widescreen size, 1280 x 800, and
// full screen the whole desktop.
constexpr int kDesktopWidth = 1440, kDesktopHeight = 900;
constexpr int kWidth = 1280, kHeight = 800;
// The pause menu's buttons on a 1280 x 800 back buffer: the 283 x 453 panel from
// (498.5, 173.5), each button's centre from its place in the panel.
constexpr int kReturnX = 639, kReturnY = 285;
constexpr int kRestartX = 638, kRestartY = 312;
constexpr int kQuitX = 643, kQuitY = 463;

struct SPoint
{
    int x = 0, y = 0;
};

using KovE2e::SImage;

// Pixels of the box brighter than near-black.
int LitPixels(const SImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
        {
            const std::uint8_t* p = image.At(x, y);
            n += p[0] + p[1] + p[2] > 60;
        }
    }
    return n;
}

// Pixels of the box that differ between two pictures of one size.
int Changed(const SImage& a, const SImage& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    {
        for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40;
        }
    }
    return n;
}

class NewPlayerE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Display.Start(kDesktopWidth, kDesktopHeight));
        ASSERT_TRUE(Game.Start(Display, Folder, {"KOV_TRACE_MENU=1", "ALSOFT_DRIVERS=null"}));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game.Stderr();
        Window = window->id;
        ASSERT_TRUE(Run("xdotool windowfocus " + std::to_string(Window)));
        Artefacts = std::filesystem::current_path() / "new_player_screenshots";
        std::error_code error;
        std::filesystem::remove_all(Artefacts, error);
        std::filesystem::create_directories(Artefacts, error);
    }

    void TearDown() override
    {
        if (Game.IsRunning())
        {
            Game.Kill();
        }
    }

    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, command, &status);
        return status == 0;
    }

    // How often the trace has said this line (or a line that goes on after it with a space)
    // so far.
    int Count(const std::string& line) const
    {
        const std::string log = Game.Stderr();
        const std::string needle = "Menu: " + line;
        int n = 0;
        for (std::size_t at = log.find(needle); at != std::string::npos;
             at = log.find(needle, at + 1))
        {
            const std::size_t end = at + needle.size();
            n += end < log.size() && (log[end] == '\n' || log[end] == ' ');
        }
        return n;
    }

    // Until the trace has said the line the given number of times.
    bool WaitFor(const std::string& line, int times = 1, KovE2e::Seconds timeout = 120s)
    {
        const bool said = KovE2e::WaitUntil([&] { return Count(line) >= times; }, timeout);
        EXPECT_TRUE(said) << "no \"" << line << "\" (x" << times << ") in:\n" << Game.Stderr();
        return said;
    }

    // The latest place the trace gave for each main-menu entry.
    std::map<std::string, SPoint> Entries() const
    {
        std::map<std::string, SPoint> entries;
        std::istringstream log(Game.Stderr());
        std::string line;
        while (std::getline(log, line))
        {
            char name[64] = {};
            SPoint point;
            if (std::sscanf(line.c_str(), "Menu: entry %63s %d %d", name, &point.x, &point.y) == 3)
            {
                entries[name] = point;
            }
        }
        return entries;
    }

    std::optional<SPoint> Pointer() const
    {
        const std::string log = Game.Stderr();
        const std::size_t at = log.rfind("Menu: pointer ");
        SPoint point;
        if (at == std::string::npos ||
            std::sscanf(log.c_str() + at, "Menu: pointer %d %d", &point.x, &point.y) != 2)
        {
            return std::nullopt;
        }
        return point;
    }

    // The pointer's position once no new report has come for a quarter of a second.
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

    // Relative mouse motion until the game's pointer stands on the point.
    bool MoveTo(int x, int y)
    {
        for (int attempt = 0; attempt < 12; ++attempt)
        {
            const std::optional<SPoint> now = SettledPointer();
            if (!now)
            {
                ADD_FAILURE() << "the pointer is not shown";
                return false;
            }
            const int dx = x - now->x, dy = y - now->y;
            if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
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

    bool MoveTo(const std::string& entry)
    {
        const auto entries = Entries();
        const auto found = entries.find(entry);
        if (found == entries.end())
        {
            ADD_FAILURE() << "no place for the entry " << entry << " in:\n" << Game.Stderr();
            return false;
        }
        return MoveTo(found->second.x, found->second.y);
    }

    // Held long enough that the press and the release fall in different frames.
    bool Click() { return Run("xdotool mousedown 1 sleep 0.2 mouseup 1"); }
    bool Hold(const std::string& key, const std::string& seconds = "0.2")
    {
        return Run("xdotool keydown " + key + " sleep " + seconds + " keyup " + key);
    }

    // Print Screen, the saved picture once complete, kept under the step's name.
    SImage Shot(const std::string& step, int width = kWidth, int height = kHeight)
    {
        ++Shots;
        const auto file = Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(Shots) + ".png");
        EXPECT_TRUE(Hold("Print", "0.15"));
        const bool complete = KovE2e::WaitForFile(
            file, 60s,
            [](const std::string& png)
            { return png.size() > 12 && png.compare(png.size() - 8, 4, "IEND") == 0; });
        EXPECT_TRUE(complete) << step << ":\n" << Game.Stderr();
        std::error_code error;
        char prefix[8];
        std::snprintf(prefix, sizeof(prefix), "%02d_", Shots);
        std::filesystem::copy_file(file, Artefacts / (prefix + step + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        SImage image = KovE2e::ReadImage(Display, "'" + file.string() + "'");
        EXPECT_EQ(image.width, width) << step;
        EXPECT_EQ(image.height, height) << step;
        return image;
    }

    // A fresh pause through the Escape key.
    bool Pause()
    {
        const int before = Count("paused");
        return Hold("Escape") && WaitFor("paused", before + 1, 60s);
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    unsigned long Window = 0;
    int Shots = 0;
    std::filesystem::path Artefacts;
};
} // namespace

TEST_F(NewPlayerE2eTest, FromTheTitleThroughALevelThePauseMenuAndTheCreditsToQuit)
{
    // 1. The title: the logos over black, no pointer yet.
    ASSERT_TRUE(WaitFor("state 1", 1, 60s));
    const SImage title = Shot("title");
    ASSERT_EQ(title.width, kWidth);
    EXPECT_EQ(Count("pointer 640 200"), 0) << "the title was over before its picture";

    // 2. The logos pass by themselves (7.5 seconds of frames) and the pointer appears at the
    // main menu with its four entries.
    ASSERT_TRUE(WaitFor("pointer 640 200", 1, 120s));
    const auto entries = Entries();
    for (const char* name : {"menustartgame", "menucredits", "menufullscreen", "menuquitgame"})
    {
        ASSERT_EQ(entries.count(name), 1u) << name << ":\n" << Game.Stderr();
    }
    const SPoint start = entries.at("menustartgame");
    const SImage menu = Shot("main_menu");
    ASSERT_EQ(menu.width, kWidth);
    EXPECT_GT(LitPixels(menu, start.x - 40, start.y - 10, start.x + 40, start.y + 10), 800)
        << "the start entry is not drawn";
    EXPECT_GT(Changed(title, menu, 0, 0, kWidth, kHeight), kWidth * kHeight / 20)
        << "the menu looks like the title";

    // 3. The start entry lights up under the pointer.
    ASSERT_TRUE(MoveTo("menustartgame"));
    std::this_thread::sleep_for(300ms);
    const SImage hover = Shot("start_entry_lit");
    ASSERT_EQ(hover.width, kWidth);
    EXPECT_GT(Changed(menu, hover, start.x - 60, start.y - 12, start.x + 60, start.y + 12), 300)
        << "the start entry did not light up";

    // 4. A click starts the game: the paint ball, the transition, then level 1 with the
    // crosshair at the centre.
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("state 3"));
    ASSERT_TRUE(WaitFor("level level1"));
    std::this_thread::sleep_for(500ms);
    const SImage level1 = Shot("level1");
    ASSERT_EQ(level1.width, kWidth);
    EXPECT_GT(LitPixels(level1, 0, 0, kWidth, kHeight), kWidth * kHeight / 2)
        << "level 1 is not drawn";

    // 5. Walk the lane to the goal: level 2 loads.
    ASSERT_TRUE(Run("xdotool keydown w"));
    const bool reached = KovE2e::WaitUntil([&] { return Count("level level2") >= 1; }, 240s);
    Run("xdotool keyup w");
    ASSERT_TRUE(reached) << "the goal of level 1 was not reached:\n" << Game.Stderr();
    std::this_thread::sleep_for(500ms);
    const SImage level2 = Shot("level2");
    ASSERT_EQ(level2.width, kWidth);

    // 6. Escape pauses; the return button resumes.
    ASSERT_TRUE(Pause());
    const SImage paused = Shot("pause_menu");
    ASSERT_EQ(paused.width, kWidth);
    // The panel stands in the middle of the screen.
    EXPECT_GT(Changed(level2, paused, 520, 200, 760, 600), 240 * 400 / 3)
        << "the pause menu is not drawn";
    ASSERT_TRUE(MoveTo(kReturnX, kReturnY));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("resumed", 1, 60s));

    // 7. Paused again, the restart button loads level 2 anew.
    ASSERT_TRUE(Pause());
    ASSERT_TRUE(MoveTo(kRestartX, kRestartY));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("level level2", 2));
    std::this_thread::sleep_for(500ms);
    Shot("level2_restarted");

    // 8. Paused again, the quit button goes back to the main menu (no title this time).
    ASSERT_TRUE(Pause());
    ASSERT_TRUE(MoveTo(kQuitX, kQuitY));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("state 1", 2));
    ASSERT_TRUE(WaitFor("entry menucredits", 2));
    std::this_thread::sleep_for(500ms);
    const SImage back = Shot("main_menu_again");
    ASSERT_EQ(back.width, kWidth);
    EXPECT_GT(LitPixels(back, start.x - 40, start.y - 10, start.x + 40, start.y + 10), 800);

    // 9. The credits entry: its ball, its transition, then the credits level.
    ASSERT_TRUE(MoveTo("menucredits"));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("level credits2"));
    std::this_thread::sleep_for(1500ms);
    const SImage credits = Shot("credits");
    ASSERT_EQ(credits.width, kWidth);
    EXPECT_GT(LitPixels(credits, 0, 0, kWidth, kHeight), kWidth * kHeight / 2);

    // 10. Back to the menu through the pause menu.
    ASSERT_TRUE(Pause());
    ASSERT_TRUE(MoveTo(kQuitX, kQuitY));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("state 1", 3));
    ASSERT_TRUE(WaitFor("entry menufullscreen", 3));

    // 11. Full screen and back: the game draws the whole desktop's size, then its window's
    // again (the pictures' sizes). Without a window manager the X window itself keeps its
    // place and size; the display mode is the game's to change, the window's frame is not.
    ASSERT_TRUE(MoveTo("menufullscreen"));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("full screen", 1, 60s));
    std::this_thread::sleep_for(500ms);
    Shot("full_screen", kDesktopWidth, kDesktopHeight);
    // The same scene on a larger back buffer: the entry has moved with the scale.
    const SPoint fullscreen = Entries().at("menufullscreen");
    ASSERT_TRUE(
        MoveTo(fullscreen.x * kDesktopWidth / kWidth, fullscreen.y * kDesktopHeight / kHeight));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(WaitFor("windowed", 1, 60s));
    std::this_thread::sleep_for(500ms);
    const SImage windowed = Shot("windowed_again");
    EXPECT_EQ(windowed.width, kWidth);

    // 12. The quit entry ends the program.
    ASSERT_TRUE(MoveTo("menuquitgame"));
    ASSERT_TRUE(Click());
    EXPECT_EQ(Game.WaitForExit(60s), 0) << Game.Stderr();
    // No error on the way; behaviour kinds still to be built say so once each, and those are
    // not this test's.
    std::istringstream errors(Folder.ReadFile("Errors.txt"));
    std::string line;
    while (std::getline(errors, line))
    {
        if (line.find("is not available yet") == std::string::npos)
        {
            EXPECT_EQ(line.find("rror"), std::string::npos) << line;
        }
    }
}
