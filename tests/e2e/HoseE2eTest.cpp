// The real game under Xvfb: the local player of the test scene holds the paint gun with
// every paint picked up. Key 1 selects green; while the left mouse button is held the
// screenshot shows the stream of bubbles and drops in green from the muzzle below and to
// the right of the middle of the screen, drawn over the floor and the objects behind it;
// once the button is released the stream is gone: the paint it left on the floor stays, and
// nothing moves there any more but the goal's bubbles drifting by.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SImage;

// The selected paint: green, well above red and blue (the bubbles are white images tinted
// by the paint and blended over the scene).
bool IsPaint(const std::uint8_t* p)
{
    return p[1] > 90 && p[1] > p[0] + 50 && p[1] > p[2] + 50;
}

// Where the stream runs: from the muzzle (8 ahead, 1.5 below and 0.5 right of the eye,
// near (700, 580) on this screen) towards the middle, where the drops go.
struct SBox
{
    int x0, y0, x1, y1;
};
constexpr SBox kStream{560, 380, 860, 700};

int PaintIn(const SImage& image, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            n += IsPaint(image.At(x, y));
        }
    }
    return n;
}

// The part of the stream's box clear of the test scene's enemy, which walks on the spot
// at its right edge: with the stream gone nothing there changes from one picture to the next.
constexpr SBox kStill{560, 380, 780, 700};

// Pixels that differ clearly between two pictures.
int Changed(const SImage& a, const SImage& b, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            int most = 0;
            for (int c = 0; c < 3; ++c)
            {
                most = std::max(most, std::abs(int(p[c]) - int(q[c])));
            }
            n += most > 40;
        }
    }
    return n;
}

// Pixels that differ clearly, leaving out a light passing over them: the goal's white
// bubbles drift over the whole scene, and where one comes or goes red and blue move together
// and green with them (or hardly, where it is already full). The stream's green bubbles and
// drops move green against red and blue.
int ChangedBesidesLight(const SImage& a, const SImage& b, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            const int dr = int(q[0]) - int(p[0]), dg = int(q[1]) - int(p[1]),
                      db = int(q[2]) - int(p[2]);
            const int most = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
            const bool light = dr * db > 0 && (dg * dr >= 0 || std::abs(dg) < 20);
            n += most > 40 && !light;
        }
    }
    return n;
}

// Pixels that are paint in one picture and were not in the other.
int NewPaint(const SImage& now, const SImage& before, const SBox& box)
{
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            n += IsPaint(now.At(x, y)) && !IsPaint(before.At(x, y));
        }
    }
    return n;
}

class CHoseGame
{
public:
    bool Start()
    {
        if (!Display.Start(kWidth, kHeight))
        {
            ADD_FAILURE() << "no virtual display";
            return false;
        }
        Folder.SetSetting("bPostProcessing", "0");
        if (!Game.Start(Display, Folder, {"KOV_TEST_SCENE=1", "KOV_TEST_PLAYER=1"}))
        {
            ADD_FAILURE() << "the game did not start";
            return false;
        }
        Window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        if (!Window)
        {
            ADD_FAILURE() << Game.Stderr();
            return false;
        }
        return true;
    }

    // xdotool on the game's window: the window gets the focus first.
    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, "xdotool windowfocus " + std::to_string(Window->id), &status);
        KovE2e::RunOnDisplay(Display, "xdotool " + command, &status);
        return status == 0;
    }

    // Holds a key long enough for a slow frame to see it.
    bool Press(const std::string& key)
    {
        return Run("keydown " + key) && Run("sleep 0.3") && Run("keyup " + key);
    }

    // The next screenshot, once its file is complete.
    SImage Shoot()
    {
        ++Shots;
        const auto file = Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(Shots) + ".png");
        if (!Press("Print") || !KovE2e::WaitForFile(file, 60s))
        {
            ADD_FAILURE() << "no screenshot " << Shots << "\n" << Game.Stderr();
            return {};
        }
        std::this_thread::sleep_for(500ms);
        return KovE2e::ReadImage(Display, "'" + file.string() + "'");
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    std::optional<KovE2e::SWindowInfo> Window;
    int Shots = 0;
};
} // namespace

TEST(HoseE2eTest, HoldingTheButtonSpraysTheSelectedPaintAndReleasingStopsIt)
{
    CHoseGame game;
    ASSERT_TRUE(game.Start());
    // The first picture also says that frames are running.
    const SImage before = game.Shoot();
    ASSERT_EQ(before.width, kWidth);
    ASSERT_TRUE(game.Press("1")); // green
    ASSERT_TRUE(game.Run("mousemove --window " + std::to_string(game.Window->id) + " 640 400"));
    ASSERT_TRUE(game.Run("mousedown 1"));
    // On a loaded machine the stream may take longer to build up, and the last bubbles
    // longer to go: more pictures are taken while the condition is not met yet.
    const int area = (kStream.x1 - kStream.x0) * (kStream.y1 - kStream.y0);
    const int stillArea = (kStill.x1 - kStill.x0) * (kStill.y1 - kStill.y0);
    const int paintBefore = PaintIn(before, kStream);
    std::this_thread::sleep_for(1500ms);
    SImage firing = game.Shoot();
    for (int retry = 0;
         retry < 4 && firing.width == kWidth && NewPaint(firing, before, kStream) <= area / 100;
         ++retry)
    {
        std::this_thread::sleep_for(1s);
        firing = game.Shoot();
    }
    const SImage stillFiring = game.Shoot();
    ASSERT_TRUE(game.Run("mouseup 1"));
    ASSERT_EQ(firing.width, kWidth);
    ASSERT_EQ(stillFiring.width, kWidth);
    std::this_thread::sleep_for(2s); // the bubbles live a few tenths of a second
    SImage released = game.Shoot();
    SImage later = game.Shoot();
    for (int retry = 0; retry < 4 && released.width == kWidth && later.width == kWidth &&
                        ChangedBesidesLight(later, released, kStill) >= stillArea / 1000;
         ++retry)
    {
        std::this_thread::sleep_for(1s);
        released = std::move(later);
        later = game.Shoot();
    }
    ASSERT_EQ(released.width, kWidth);
    ASSERT_EQ(later.width, kWidth);

    const int paintFiring = PaintIn(firing, kStream);
    const int paintAfter = PaintIn(released, kStream);
    // A stream of paint where there was none, drawn over what was behind it.
    EXPECT_GT(NewPaint(firing, before, kStream), area / 100)
        << "before " << paintBefore << ", firing " << paintFiring;
    // The stream moves from one picture to the next while the button is held...
    EXPECT_GT(Changed(stillFiring, firing, kStill), stillArea / 200);
    // ...and once released it is gone: the paint it left on the floor stays where it landed,
    // and nothing there changes any more.
    EXPECT_GT(NewPaint(released, before, kStream), area / 100)
        << "before " << paintBefore << ", after " << paintAfter;
    EXPECT_LT(ChangedBesidesLight(later, released, kStill), stillArea / 1000);
    EXPECT_TRUE(game.Folder.ReadFile("Errors.txt").find("Texture for") == std::string::npos);
    if (std::getenv("KOV_E2E_KEEP"))
    {
        std::filesystem::copy(game.Folder / "Screenshots", "/tmp/kov-hose-shots",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
    }
    KovE2e::SendCloseRequest(game.Display, game.Window->id);
    EXPECT_EQ(game.Game.WaitForExit(30s), 0);
}
