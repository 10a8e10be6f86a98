// The real game under Xvfb showing the fixed test scene (KOV_TEST_SCENE): lit, cel-shaded
// objects on a floor under the sky, a walking enemy. Its screenshots are checked: each object
// in its own colours where the camera sees it, the sky above, ink outlines with the
// post-process and none without, and the enemy moving between two pictures while the still
// objects stay (bar the goal's bubbles drifting by).

#include "support/KovE2e.h"
#include "support/TestSceneView.h"

#include "core/NMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SImage;
using KovE2e::SPixel;

SPixel Project(const NMath::Vector3& point)
{
    return KovE2e::ProjectInTestScene(point, kWidth, kHeight);
}

NMath::Vector3 PlaceOf(const std::string& definition)
{
    return KovE2e::TestScenePlaceOf(definition);
}

// Average colour of the 5 x 5 pixels around a point.
struct SColour
{
    int r = 0, g = 0, b = 0;
};

SColour Around(const SImage& image, SPixel p)
{
    SColour sum;
    for (int dy = -2; dy <= 2; ++dy)
    {
        for (int dx = -2; dx <= 2; ++dx)
        {
            const std::uint8_t* q = image.At(p.x + dx, p.y + dy);
            sum.r += q[0];
            sum.g += q[1];
            sum.b += q[2];
        }
    }
    return {sum.r / 25, sum.g / 25, sum.b / 25};
}

std::string Describe(const SColour& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Near-black pixels: the outlines' ink (nothing in the scene is that dark unlit).
int InkIn(const SImage& image, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
        {
            const std::uint8_t* p = image.At(x, y);
            ink += p[0] + p[1] + p[2] < 60;
        }
    }
    return ink;
}

int Differing(const SImage& a, const SImage& b, SPixel centre, int half)
{
    int differing = 0;
    for (int y = centre.y - half; y < centre.y + half; ++y)
    {
        for (int x = centre.x - half; x < centre.x + half; ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    }
    return differing;
}

// Runs the game on the test scene and takes the screenshots (0.6 s apart).
std::vector<SImage> RunScene(bool postProcessing, int shots)
{
    std::vector<SImage> images;
    KovE2e::CVirtualDisplay display;
    if (!display.Start(kWidth, kHeight))
    {
        ADD_FAILURE() << "no virtual display";
        return images;
    }
    KovE2e::CGameFolder folder;
    folder.SetSetting("bPostProcessing", postProcessing ? "1" : "0");
    KovE2e::CGameProcess game;
    if (!game.Start(display, folder, {"KOV_TEST_SCENE=1"}))
    {
        ADD_FAILURE() << "the game did not start";
        return images;
    }
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    if (!window)
    {
        ADD_FAILURE() << game.Stderr();
        return images;
    }
    if (!KovE2e::WaitForStartup(game, 60s))
    {
        ADD_FAILURE() << "start-up did not finish: " << game.Stderr();
        return images;
    }
    for (int i = 1; i <= shots; ++i)
    {
        std::this_thread::sleep_for(600ms); // the enemy walks on between the pictures
        const auto file = folder / ("Screenshots/Kov_Screenshot_" + std::to_string(i) + ".png");
        if (!KovE2e::TakeScreenshot(display, window->id, file, 60s))
        {
            ADD_FAILURE() << "no screenshot " << i << ": " << game.Stderr();
            break;
        }
        images.push_back(KovE2e::ReadImage(display, "'" + file.string() + "'"));
        EXPECT_TRUE(images.back().HasSize(kWidth, kHeight))
            << images.back().width << " x " << images.back().height;
    }
    if (std::getenv("KOV_E2E_KEEP"))
    {
        std::printf("scene pictures in %s\n", folder.Path().c_str());
    }
    EXPECT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
    EXPECT_EQ(folder.ReadFile("Errors.txt").find("Test scene"), std::string::npos);
    return images;
}
} // namespace

TEST(SceneE2eTest, TheTestSceneShowsItsObjectsOutlinedUnderTheSky)
{
    const std::vector<SImage> outlined = RunScene(true, 3);
    ASSERT_EQ(outlined.size(), 3u);
    // Every picture whole before a pixel of it is read.
    for (const SImage& image : outlined)
    {
        ASSERT_TRUE(image.HasSize(kWidth, kHeight));
    }
    const SImage& shot = outlined[0];

    // Not blank: many colours.
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y < kHeight; y += 4)
    {
        for (int x = 0; x < kWidth; x += 4)
        {
            const std::uint8_t* p = shot.At(x, y);
            ++colours[(std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]];
        }
    }
    EXPECT_GT(colours.size(), 1000u);

    // The sky above the horizon: blue.
    const SColour sky = Around(shot, {kWidth / 8, 20});
    EXPECT_GT(sky.b, sky.r + 40) << Describe(sky);
    // Each object in its colours where the camera sees it.
    const SColour crate = Around(shot, Project(PlaceOf("crate")));
    EXPECT_TRUE(crate.r > crate.g + 30 && crate.g > crate.b + 10) << "crate " << Describe(crate);
    const SColour can = Around(shot, Project(PlaceOf("greenpaint") + NMath::Vector3(0, -0.45f, 0)));
    EXPECT_TRUE(can.g > can.r + 50 && can.g > can.b + 50) << "can " << Describe(can);
    const SColour enemy = Around(shot, Project(PlaceOf("BasicEnemy") + NMath::Vector3(0, 0.2f, 0)));
    EXPECT_TRUE(enemy.r > enemy.g + 60 && enemy.r > enemy.b + 60) << "enemy " << Describe(enemy);
    const SColour pillar = Around(shot, Project(PlaceOf("pillar")));
    EXPECT_TRUE(pillar.r > 150 && std::abs(pillar.r - pillar.b) < 40)
        << "pillar " << Describe(pillar);
    const SColour goal =
        Around(shot, Project(PlaceOf("goal") + NMath::Vector3(0, 1.5f, 0))); // star
    EXPECT_TRUE(goal.r > 170 && goal.g > 120 && goal.b < 90) << "goal " << Describe(goal);
    const SColour floor = Around(shot, {kWidth / 2, kHeight - 40});
    EXPECT_TRUE(std::abs(floor.r - floor.b) < 30 && floor.r > 60) << "floor " << Describe(floor);

    // The enemy walks: its picture changes between the first two shots; the crate's does not,
    // though a bubble of the goal's may drift in front of it in one of them, so two of the
    // three show it the same.
    const SPixel enemyAt = Project(PlaceOf("BasicEnemy"));
    EXPECT_GT(Differing(outlined[0], outlined[1], enemyAt, 30), 40);
    const SPixel crateAt = Project(PlaceOf("crate"));
    EXPECT_TRUE(Differing(outlined[0], outlined[1], crateAt, 30) == 0 ||
                Differing(outlined[0], outlined[2], crateAt, 30) == 0 ||
                Differing(outlined[1], outlined[2], crateAt, 30) == 0)
        << "the crate's pixels changed in every screenshot";

    // Ink around the crate with the post-process, none without it.
    const std::vector<SImage> plain = RunScene(false, 1);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_TRUE(plain[0].HasSize(kWidth, kHeight));
    const SPixel c = Project(PlaceOf("crate"));
    const int inked = InkIn(shot, c.x - 150, c.y - 150, c.x + 150, c.y + 150);
    const int bare = InkIn(plain[0], c.x - 150, c.y - 150, c.x + 150, c.y + 150);
    EXPECT_GT(inked, 400);
    EXPECT_LT(bare, inked / 10);
    // Without the outlines the objects are where they were.
    const SColour plainCrate = Around(plain[0], Project(PlaceOf("crate")));
    EXPECT_NEAR(plainCrate.r, crate.r, 30);
}
