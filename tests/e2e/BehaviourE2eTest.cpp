// The real game under Xvfb running behaviours: in the fixed test scene the paint can turns
// by the rotator its definition gives it, the platform rides the mover's path a level would
// give it (KOV_TEST_BEHAVIOURS) and the goal gives off its bubbles, so their pictures change
// between two screenshots a second and a half apart while the crate's stays (bar a bubble
// passing in front of it); and the game's behaviours load without a bad name.

#include "support/KovE2e.h"
#include "support/TestSceneView.h"

#include "core/NMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SPixel;

SPixel Project(const NMath::Vector3& point)
{
    return KovE2e::ProjectInTestScene(point, kWidth, kHeight);
}

NMath::Vector3 PlaceOf(const std::string& definition)
{
    return KovE2e::TestScenePlaceOf(definition);
}

int Differing(const KovE2e::SImage& a, const KovE2e::SImage& b, SPixel centre, int half)
{
    int differing = 0;
    for (int y = std::max(0, centre.y - half); y < std::min(a.height, centre.y + half); ++y)
    {
        for (int x = std::max(0, centre.x - half); x < std::min(a.width, centre.x + half); ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    }
    return differing;
}

struct SRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The screen rectangle that holds a box (centre and half sizes) in the world, and a margin.
SRect Around(const NMath::Vector3& centre, const NMath::Vector3& half)
{
    SRect rect{kWidth, kHeight, 0, 0};
    for (int corner = 0; corner < 8; ++corner)
    {
        const SPixel p = Project(centre + NMath::Vector3((corner & 1) ? half.x : -half.x,
                                                         (corner & 2) ? half.y : -half.y,
                                                         (corner & 4) ? half.z : -half.z));
        rect = {std::min(rect.left, p.x), std::min(rect.top, p.y), std::max(rect.right, p.x),
                std::max(rect.bottom, p.y)};
    }
    constexpr int kMargin = 12;
    return {rect.left - kMargin, rect.top - kMargin, rect.right + kMargin, rect.bottom + kMargin};
}

int DifferingOutside(const KovE2e::SImage& a, const KovE2e::SImage& b,
                     const std::vector<SRect>& skipped)
{
    int differing = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
    {
        for (int x = 0; x < std::min(a.width, b.width); ++x)
        {
            const bool inside =
                std::any_of(skipped.begin(), skipped.end(),
                            [&](const SRect& r)
                            { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; });
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            differing += !inside && (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]);
        }
    }
    return differing;
}

KovE2e::SImage Shoot(const KovE2e::CVirtualDisplay& display, const KovE2e::CGameFolder& folder,
                     unsigned long window, int number)
{
    return KovE2e::ShootNumbered(display, folder, window, number, 60s);
}

TEST(BehaviourE2eTest, TheCanThePlatformAndTheGoalsBubblesMoveBetweenTwoScreenshots)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight)) << "no virtual display";
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, {"KOV_TEST_SCENE=1", "KOV_TEST_BEHAVIOURS=1"}));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    // Screenshots until one shows the scene (the can green where the camera sees it): then
    // start-up is done and the frames run; the second comes 1.5 s later.
    const SPixel can = Project(PlaceOf("greenpaint") + NMath::Vector3(0, -0.45f, 0));
    std::vector<KovE2e::SImage> shots(1);
    int shot = 0; // the game numbers its screenshots from 1
    ASSERT_TRUE(KovE2e::WaitUntil(
        [&]
        {
            shots[0] = Shoot(display, folder, window->id, ++shot);
            if (shots[0].width != kWidth || shots[0].height != kHeight)
            {
                return false;
            }
            const std::uint8_t* p = shots[0].At(can.x, can.y);
            return p[1] > p[0] + 50 && p[1] > p[2] + 50;
        },
        90s))
        << game.Stderr();
    std::this_thread::sleep_for(1500ms); // the can turns by about 0.4 rad
    shots.push_back(Shoot(display, folder, window->id, ++shot));
    ASSERT_EQ(shots[1].width, kWidth);
    ASSERT_EQ(shots[1].height, kHeight);
    const int turned = Differing(shots[0], shots[1], Project(PlaceOf("greenpaint")), 40);
    EXPECT_GT(turned, 30);
    RecordProperty("can_pixels_changed", turned);
    // The platform's near edge, between its two heights.
    const int rode = Differing(shots[0], shots[1],
                               Project(PlaceOf("platform") + NMath::Vector3(0, 1.0f, -5.0f)), 60);
    EXPECT_GT(rode, 100);
    RecordProperty("platform_pixels_changed", rode);
    // The goal's bubbles drift all over the picture: changes away from everything else that
    // moves (the can, the platform's way, the walking enemy).
    const std::vector<SRect> moving = {
        Around(PlaceOf("greenpaint"), {0.6f, 0.7f, 0.6f}),
        Around(PlaceOf("platform") + NMath::Vector3(0, 1.0f, 0), {5.4f, 1.9f, 5.4f}),
        Around(PlaceOf("BasicEnemy"), {1.2f, 1.8f, 1.2f})};
    const int bubbled = DifferingOutside(shots[0], shots[1], moving);
    EXPECT_GT(bubbled, 200);
    RecordProperty("bubble_pixels_changed", bubbled);
    // The crate stands still; only a bubble drifting in front of it can change its pixels, so
    // a few more screenshots are taken until two of them show it the same.
    const SPixel crate = Project(PlaceOf("crate"));
    bool crateStill = Differing(shots[0], shots[1], crate, 30) == 0;
    for (int extra = 0; !crateStill && extra < 4; ++extra)
    {
        shots.push_back(Shoot(display, folder, window->id, ++shot));
        ASSERT_EQ(shots.back().width, kWidth);
        for (std::size_t earlier = 0; earlier + 1 < shots.size() && !crateStill; ++earlier)
        {
            crateStill = Differing(shots[earlier], shots.back(), crate, 30) == 0;
        }
    }
    EXPECT_TRUE(crateStill) << "the crate's pixels changed in every screenshot";
    if (std::getenv("KOV_E2E_KEEP"))
    {
        std::filesystem::copy(folder / "Screenshots", "/tmp/kov-behaviour-shots",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
    }

    EXPECT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_EQ(log.find("unknown behaviour kind"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no state"), std::string::npos) << log;
    EXPECT_EQ(log.find("is left out"), std::string::npos) << log;
}
} // namespace
