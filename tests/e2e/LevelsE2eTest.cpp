// The levels in the real game under Xvfb, driven by real key events and read back from the
// screenshots the game saves and from Errors.txt:
// - the play-through: the game starts in the playing state on the level order of a test
//   settings file (the game's level 1, then a small level of the test's own); held W runs
//   the player through level 1's gun pick-up into its goal, the next level stands, W again
//   reaches its goal, and the credits level follows the last;
// - each authored level (the five, the main menu and the credits), started on its own, loads
//   without an error line and shows a scene at its start.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

using KovE2e::SImage;

// The test's own level: a lane with the goal on it and a wide red wall behind the goal
// (nothing else in the game is so red), large enough to fill much of the view from the start.
std::string WalkLevel()
{
    std::string level = R"(<?xml version="1.0" ?>
<Level>
    <LevelName>e2e_walk</LevelName>
    <SpawnPoint>
        <Type>Player</Type>
        <Position><x value="0"/><y value="3.2"/><z value="0"/></Position>
        <Facing><x value="0"/><y value="0"/><z value="1"/></Facing>
    </SpawnPoint>
    <Group>
        <Type>SLine</Type>
        <Object><Type>floor</Type><Position><x value="0"/><y value="0"/><z value="0"/></Position></Object>
        <PosDeltaX value="0"/><PosDeltaY value="0"/><PosDeltaZ value="40"/>
        <ObjectCount value="5"/>
    </Group>
    <Object>
        <Type>goal</Type>
        <Position><x value="0"/><y value="3.5"/><z value="110"/></Position>
    </Object>
)";
    // Eight walls of 20 across, five of 10 high, at z 140.
    for (int row = 0; row < 5; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            level += "    <Object><Type>wall</Type><Texture>speed_512.png</Texture>"
                     "<Paintable>false</Paintable><Position><x value=\"" +
                     std::to_string(-70 + 20 * column) + "\"/><y value=\"" +
                     std::to_string(5.5 + 10.0 * row) +
                     "\"/><z value=\"140\"/></Position></Object>\n";
        }
    }
    level += R"(    <DeathSphere>
        <Center><x value="0"/><y value="1000"/><z value="80"/></Center>
        <Radius value="1030"/>
    </DeathSphere>
</Level>
)";
    return level;
}

// Fractions of the sampled pixels of a picture in a few colour classes; crawl counts only
// the credits' text column at the right of the screen (450 to 20 pixels from the edge), where
// the crawl lays its light, warm background.
struct SLook
{
    double red = 0, sky = 0, grey = 0, crawl = 0;
};

SLook LookOf(const SImage& image)
{
    SLook look;
    int samples = 0, columnSamples = 0;
    for (int y = 0; y < image.height; y += 8)
    {
        for (int x = 0; x < image.width; x += 8)
        {
            const std::uint8_t* p = image.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            ++samples;
            look.red += r > 90 && r > g * 2 && r > b * 2;
            look.sky += b > 150 && b > r + 30;
            look.grey += std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 50 && r < 200;
            if (x >= image.width - 450 && x < image.width - 20)
            {
                ++columnSamples;
                look.crawl += r > 200 && g > 190 && b > 160 && r - b > 20 && r - b < 50;
            }
        }
    }
    if (samples)
    {
        look.red /= samples;
        look.sky /= samples;
        look.grey /= samples;
    }
    if (columnSamples)
    {
        look.crawl /= columnSamples;
    }
    return look;
}

// The error lines of Errors.txt that are not reports of parts still to be built.
std::vector<std::string> RealErrors(const std::string& log)
{
    std::vector<std::string> errors;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find("ERROR") == std::string::npos ||
            line.find("is not available yet") != std::string::npos ||
            // The mouse pointer's sprite comes with the user interface.
            line.find("Unable to get the sprite of the mouse pointer") != std::string::npos)
        {
            continue;
        }
        errors.push_back(line);
    }
    return errors;
}

class LevelsE2eTest : public ::testing::Test
{
protected:
    // Starts the game playing the level order at once.
    void StartPlaying(const std::vector<std::string>& order)
    {
        ASSERT_TRUE(Display.Start(kWidth, kHeight));
        Folder.SetSetting("sStartingState", "IN_GAME");
        std::string ini = Folder.ReadFile("Game Data/KOV.ini");
        std::string kept;
        std::istringstream lines(ini);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.rfind("sLevelOrder", 0) != 0)
            {
                kept += line + "\n";
            }
        }
        for (const std::string& level : order)
        {
            kept += "sLevelOrder = " + level + "\n";
        }
        Folder.WriteFile("Game Data/KOV.ini", kept);
        // The menu trace names each level as it loads ("Menu: level <name>").
        ASSERT_TRUE(Game.Start(Display, Folder, {"KOV_TRACE_MENU=1"}));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game.Stderr();
        Window = window->id;
        ASSERT_TRUE(Run("xdotool windowfocus " + std::to_string(Window)));
    }

    void TearDown() override
    {
        if (Window)
        {
            EXPECT_TRUE(KovE2e::SendCloseRequest(Display, Window));
            EXPECT_EQ(Game.WaitForExit(60s), 0) << Game.Stderr();
        }
    }

    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, command, &status);
        return status == 0;
    }

    // The highest number among the screenshots in the folder (0 when there is none): the game
    // names each new one a number past it.
    int LastShotNumber() const
    {
        int last = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder / "Screenshots", error))
        {
            const std::string name = entry.path().filename().string();
            const std::string prefix = "Kov_Screenshot_";
            if (name.rfind(prefix, 0) == 0)
            {
                last = std::max(last, std::atoi(name.c_str() + prefix.size()));
            }
        }
        return last;
    }

    // Print Screen, and the picture once its file is a complete PNG. A tap can be lost on a
    // loaded machine (both its press and release between two frames), so the key is held
    // briefly and pressed again until a new file appears; the newest file is the picture.
    SImage Shot()
    {
        const int before = LastShotNumber();
        const bool appeared = KovE2e::WaitUntil(
            [&]
            {
                Run("xdotool windowfocus " + std::to_string(Window) +
                    " keydown Print sleep 0.15 keyup Print");
                return KovE2e::WaitUntil([&] { return LastShotNumber() > before; }, 10s);
            },
            120s);
        EXPECT_TRUE(appeared) << "no screenshot appeared\n" << Game.Stderr();
        if (!appeared)
        {
            return {};
        }
        Shots = LastShotNumber();
        const auto file = ShotFile(Shots);
        const bool complete = KovE2e::WaitForCompletePng(file, 60s);
        EXPECT_TRUE(complete) << Game.Stderr();
        SImage image = KovE2e::ReadImage(Display, "'" + file.string() + "'");
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    std::filesystem::path ShotFile(int number) const
    {
        return Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(number) + ".png");
    }

    // Shots until the picture shows what the condition asks, at most for the timeout.
    bool ShowsWithin(const std::function<bool(const SLook&)>& condition, KovE2e::Seconds timeout,
                     SLook* last = nullptr)
    {
        SLook look;
        const bool shown = KovE2e::WaitUntil(
            [&]
            {
                const SImage image = Shot();
                look = LookOf(image);
                return image.width == kWidth && condition(look);
            },
            timeout);
        if (last)
        {
            *last = look;
        }
        return shown;
    }

    // Bursts of held W (a quick tap could fall between two frames) until the condition
    // holds, each followed by a look.
    // Walks in bursts until the game says it loaded the level; the view is judged only after
    // that, once the head-up display's level transition (its splats and tint) has cleared, which
    // takes a while on a slow machine. The player stands still meanwhile.
    bool WalkIntoLevel(const std::string& level, int bursts)
    {
        const std::string loaded = "Menu: level " + level + "\n";
        for (int i = 0; i < bursts; ++i)
        {
            if (Game.Stderr().find(loaded) != std::string::npos)
            {
                return true;
            }
            if (!Run("xdotool keydown w sleep 0.4 keyup w"))
            {
                return false;
            }
            std::this_thread::sleep_for(300ms);
        }
        return Game.Stderr().find(loaded) != std::string::npos;
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    KovE2e::CGameProcess Game;
    unsigned long Window = 0;
    int Shots = 0; // the number of the last screenshot taken
};

bool IsLevelOne(const SLook& look)
{
    // The lane under the sky, no red wall, no credits.
    return look.sky > 0.2 && look.grey > 0.2 && look.red < 0.02 && look.crawl < 0.1;
}
bool IsCredits(const SLook& look)
{
    // The crawl's background fills the text column; the red wall is gone.
    return look.crawl > 0.5 && look.red < 0.02;
}
} // namespace

TEST_F(LevelsE2eTest, FromTheStartThroughLevelOneAndTheLastLevelToTheCredits)
{
    Folder.WriteFile("Game Data/Level Definitions/e2e_walk.xml", WalkLevel());
    StartPlaying({"level1", "e2e_walk"});
    SLook look;
    ASSERT_TRUE(ShowsWithin(IsLevelOne, 60s, &look))
        << "level 1 did not show: sky " << look.sky << ", grey " << look.grey << "\n"
        << Game.Stderr();

    // Level 1 is a straight lane: the gun lies on it and the goal waits at its end.
    // The head-up display's splats from the level transition stay over the view for a while,
    // so the next level is known by the game's own word rather than by its colours.
    ASSERT_TRUE(WalkIntoLevel("e2e_walk", 40)) << "level 1 was not finished into the next level";
    // The next (and last) level: its goal stands before the red wall.
    ASSERT_TRUE(WalkIntoLevel("credits2", 40)) << "the last level did not lead to the credits";
    EXPECT_TRUE(ShowsWithin(IsCredits, 120s, &look))
        << "the credits do not show their crawl: crawl " << look.crawl << ", red " << look.red;

    const std::vector<std::string> errors = RealErrors(Folder.ReadFile("Errors.txt"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

class AuthoredLevelE2eTest : public LevelsE2eTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(AuthoredLevelE2eTest, LoadsCleanlyAndShowsItsSceneAtItsStart)
{
    StartPlaying({GetParam()});
    // The level stands once the player has come to rest at its start: a scene of many
    // colours with the sky above.
    SLook look;
    EXPECT_TRUE(ShowsWithin([](const SLook& l) { return l.sky > 0.05 && l.sky < 0.9; }, 60s, &look))
        << "sky " << look.sky;
    std::this_thread::sleep_for(1s);
    const SImage start = Shot();
    ASSERT_EQ(start.width, kWidth);
    const std::string colours =
        KovE2e::RunOnDisplay(Display, "identify -format '%k' '" + ShotFile(Shots).string() + "'");
    EXPECT_GT(std::atoi(colours.c_str()), 200) << "a flat picture: " << colours;
    const std::vector<std::string> errors = RealErrors(Folder.ReadFile("Errors.txt"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, AuthoredLevelE2eTest,
                         ::testing::Values("level1", "level2", "level3", "level4", "level5",
                                           "mainmenu4", "credits2"));
