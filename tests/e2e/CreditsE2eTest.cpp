// The real game under Xvfb running the credits (KOV_TEST_CREDITS makes the credits object at
// start-up, as the credits level does): a short document of the test's own crawls its black
// lines up the light background at the right of the screen, then the background fades and
// the screen's right side is the sky again.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

// A few headings and lines at 150 pixels a second: on screen within a second or two, gone
// after some eight, then the two-second fade.
const char* const kCredits =
    "<Credits><Properties><CrawlPixelsPerSecond value=\"150\"/><LineSize value=\"32\"/>"
    "<BGScrollPixelsPerSecond value=\"40\"/><HeadingTextSize value=\"30\"/>"
    "<LineTextSize value=\"24\"/></Properties>"
    "<Heading text=\"THE_CREDITS_TEST\"><Text>first_line_of_the_test</Text>"
    "<Text>second_line_of_the_test</Text></Heading><LineBreak value=\"1\"/>"
    "<Heading text=\"MORE_HEADINGS\" align=\"center\"><Text>WWWWWWWWWWWWWWWWWWWW</Text>"
    "</Heading><Text>MMMMMMMMMMMMMMMMMMMM</Text></Credits>";

// Pixels of the text column (450 to 20 pixels from the right edge) that are nearly black:
// the lines' ink; the light background and the sky have none.
int InkInColumn(const KovE2e::SImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = image.width - 450; x < image.width - 20; ++x)
        {
            const std::uint8_t* p = image.At(x, y);
            ink += p[0] + p[1] + p[2] < 90;
        }
    }
    return ink;
}

// The average colour of a strip at the right edge, below the text column's top.
int AverageRed(const KovE2e::SImage& image)
{
    long sum = 0, count = 0;
    for (int y = 50; y < image.height - 50; y += 4)
    {
        for (int x = image.width - 15; x < image.width - 5; ++x)
        {
            sum += image.At(x, y)[0];
            ++count;
        }
    }
    return int(sum / count);
}

KovE2e::SImage Shoot(const KovE2e::CVirtualDisplay& display, const KovE2e::CGameFolder& folder,
                     unsigned long window, int number)
{
    return KovE2e::ShootNumbered(display, folder, window, number, 60s);
}

TEST(CreditsE2eTest, TheCreditsCrawlTheirLinesAndEnd)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight)) << "no virtual display";
    KovE2e::CGameFolder folder;
    folder.WriteFile("Game Data/UI Definitions/credits.xml", kCredits);
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, {"KOV_TEST_CREDITS=1"}));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();

    // While the lines crawl: ink in the text column, the light background at the edge.
    KovE2e::SImage during;
    int shot = 0; // the game numbers its screenshots from 1
    ASSERT_TRUE(KovE2e::WaitUntil(
        [&]
        {
            during = Shoot(display, folder, window->id, ++shot);
            return during.width == kWidth && InkInColumn(during) > 300;
        },
        40s))
        << game.Stderr();
    EXPECT_GT(AverageRed(during), 150) << "the background is light";

    // After the end and the fade: no ink, and the edge is the sky (blue above red).
    std::this_thread::sleep_for(14s);
    const KovE2e::SImage after = Shoot(display, folder, window->id, ++shot);
    ASSERT_EQ(after.width, kWidth);
    EXPECT_EQ(InkInColumn(after), 0);
    EXPECT_LT(AverageRed(after), AverageRed(during) - 40);

    if (std::getenv("KOV_E2E_KEEP"))
    {
        std::filesystem::copy(folder / "Screenshots", "/tmp/kov-credits-shots",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
    }
    EXPECT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_EQ(log.find("Credits:"), std::string::npos) << log;
    EXPECT_EQ(log.find("CreditsCrawlFSM"), std::string::npos) << log;
}
} // namespace
