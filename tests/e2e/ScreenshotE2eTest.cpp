// The real game under Xvfb: Print Screen writes numbered PNGs of what the window shows.
// Debug drawing is on so that the frame carries the profiler's rows (red "FPS: " at the
// top right) over the main menu's sky.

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

using KovE2e::ReadImage;
using KovE2e::SImage;

bool IsRed(const std::uint8_t* p)
{
    return p[0] > 120 && p[1] < 60 && p[2] < 60;
}

// The profiler's first row: red text near the top right, black elsewhere.
int RedInProfilerRow(const SImage& shot)
{
    int red = 0;
    for (int y = 8; y < 36; ++y)
    {
        for (int x = kWidth - 150; x < kWidth; ++x)
        {
            red += IsRed(shot.At(x, y));
        }
    }
    return red;
}
} // namespace

TEST(ScreenshotE2eTest, PrintScreenSavesWhatIsOnScreenNumberedOneThenTwo)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight));
    KovE2e::CGameFolder folder;
    folder.SetSetting("bDebugdraw", "1");
    folder.SetSetting("fProfilerInterval", "0.1");
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, {"KOV_TRACE_MENU=1"}));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    // The title's logos pass (the pointer shows at the main menu), then a few profiler
    // displays (every 0.1 s of frames); on a loaded machine the first frames come slowly,
    // and a later picture is taken until it shows.
    ASSERT_TRUE(KovE2e::WaitUntil(
        [&] { return game.Stderr().find("Menu: pointer") != std::string::npos; }, 120s))
        << game.Stderr();
    std::this_thread::sleep_for(1s);
    int shots = 0;
    SImage shot;
    int red = 0;
    do
    {
        ++shots;
        const auto file = folder / ("Screenshots/Kov_Screenshot_" + std::to_string(shots) + ".png");
        ASSERT_TRUE(KovE2e::TakeScreenshot(display, window->id, file, 60s)) << game.Stderr();
        shot = ReadImage(display, "'" + file.string() + "'");
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        red = RedInProfilerRow(shot);
        if (red <= 30)
        {
            std::this_thread::sleep_for(1s);
        }
    } while (red <= 30 && shots < 5);
    EXPECT_GT(red, 30) << "no profiler text in the screenshot";
    // Above the horizon the sky of the main menu: blue, brighter than it is red.
    // (Left of where the pointer shows, at (width / 2, 200).)
    const std::uint8_t* sky = shot.At(kWidth / 4, kHeight / 8);
    EXPECT_GT(sky[2], sky[0] + 40) << int(sky[0]) << " " << int(sky[1]) << " " << int(sky[2]);

    // What the window shows: the same "FPS: " label at the same place (its value and the
    // colour of the row below change from display to display).
    const SImage screen = ReadImage(display, "x:" + std::to_string(window->id));
    ASSERT_EQ(screen.width, kWidth);
    ASSERT_EQ(screen.height, kHeight);
    int differing = 0;
    for (int y = 8; y < 29; ++y)
    {
        for (int x = kWidth - 150; x < kWidth - 105; ++x)
        {
            const std::uint8_t* a = shot.At(x, y);
            const std::uint8_t* b = screen.At(x, y);
            differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    }
    EXPECT_EQ(differing, 0);

    EXPECT_TRUE(KovE2e::TakeScreenshot(
        display, window->id,
        folder / ("Screenshots/Kov_Screenshot_" + std::to_string(shots + 1) + ".png"), 60s));
    // One press, one picture: frames that see the key still held take none.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(folder.Exists("Screenshots/Kov_Screenshot_" + std::to_string(shots + 2) + ".png"));

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}

TEST(GraphicsStartupE2eTest, WithoutOpenGl33TheGameSaysSoAndExits)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight));
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    // Mesa then offers nothing above OpenGL 3.0: no 3.3 core context can be made.
    ASSERT_TRUE(game.Start(display, folder, {"MESA_GL_VERSION_OVERRIDE=3.0"}));
    const auto box = KovE2e::WaitForWindow(display, "ERROR", 60s);
    ASSERT_TRUE(box) << game.Stderr();
    EXPECT_NE(
        folder.ReadFile("Errors.txt").find("ERROR: The game requires pixel shader 2.0 support\n"),
        std::string::npos);
    // The minimum-requirements box, then the start-up failure's own box.
    ASSERT_TRUE(KovE2e::DismissBox(display, box->id, 60s));
    for (int i = 0; i < 5 && game.IsRunning(); ++i)
    {
        const auto next = KovE2e::WaitForWindow(display, "ERROR", 10s);
        if (next)
        {
            KovE2e::DismissBox(display, next->id, 30s);
        }
    }
    EXPECT_EQ(game.WaitForExit(60s), 255) << game.Stderr();
}
