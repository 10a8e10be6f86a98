// The game's own levels: KOV.ini's level order names five levels that exist, and each of
// them, the main menu and the credits, loads with nothing wrong (only the behaviour kinds
// not built yet may be reported); each has what its design needs, and a player put at its
// spawn point comes to stand there.

#include "game/GameMode.h"
#include "game/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace KovTest;

namespace
{
// Runs the level tests' fixture on the levels the game ships, by putting a link to their folder
// where the test's own level folder was.
class GameLevelsTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // The base has to go first, because it provides the folder and the graphics that the rest
        // of this method uses.
        LevelTest::SetUp();
        if (!Graphics)
        {
            return;
        }
        // The game's own level folder in place of the test's.
        namespace fs = std::filesystem;
        // The old folder must be gone before the link is made, since a link cannot be created over
        // an existing path and the call would throw.
        fs::remove_all(Folder.Path() / "Game Data" / "Level Definitions");
        fs::create_directory_symlink(fs::path(KOV_SOURCE_DIR) / "data" / "Game Data" /
                                         "Level Definitions",
                                     Folder.Path() / "Game Data" / "Level Definitions");
        // The level list has to be read again now that the folder behind it has changed. The log
        // is cleared afterwards, so that messages from the setup do not count against a test.
        ASSERT_TRUE(Levels.LoadLevelList());
        Logs.Clear();
    }

    // The sLevelOrder lines of the game's settings file.
    static std::vector<std::string> LevelOrder()
    {
        std::ifstream ini(std::string(KOV_SOURCE_DIR) + "/data/Game Data/KOV.ini");
        std::vector<std::string> order;
        std::string line;
        while (std::getline(ini, line))
        {
            std::string key, equals, value;
            // The line is split at white space, so "sLevelOrder = level1" gives the key, the
            // equals sign and the value. The key is repeated once per level, and the order of the
            // lines is the order of play. If the file cannot be opened the list stays empty.
            std::istringstream(line) >> key >> equals >> value;
            if (key == "sLevelOrder" && equals == "=")
            {
                order.push_back(value);
            }
        }
        return order;
    }
};
} // namespace

TEST_F(GameLevelsTest, TheOrderNamesFiveLevelsThatLoadCleanly)
{
    const std::vector<std::string> order = LevelOrder();
    EXPECT_EQ(order, (std::vector<std::string>{"level1", "level2", "level3", "level4", "level5"}));
    for (const std::string& name : order)
    {
        SCOPED_TRACE(name);
        // Each level starts with an empty log, so an error is reported under the level that caused
        // it.
        Logs.Clear();
        // Fatal, because the current level is dereferenced on the next line.
        ASSERT_TRUE(Levels.LoadLevel(name));
        const CLevel& level = *Levels.GetCurrentLevel();
        EXPECT_EQ(RealErrors(), 0) << FirstError();
        EXPECT_TRUE(level.GetGoal());
        EXPECT_TRUE(level.FindPlayerSpawnPoint());
        EXPECT_FALSE(ObjectsNamed(level, "gunpickup").empty());
        EXPECT_FALSE(ObjectsNamed(level, "leveltitle").empty());
        EXPECT_FALSE(level.GetSongs().empty());
        // Everything the level holds stands inside its death sphere.
        for (const NObject::CGameObject* object : level.GetObjects())
        {
            // Checks the position of each object and not its extent. An object reported as having
            // left the level is killed, so one placed outside the sphere would be at risk from the
            // start.
            EXPECT_TRUE(level.GetDeathSphere().ContainsPoint(PositionOf(object)))
                << object->GetName();
        }
    }
}

TEST_F(GameLevelsTest, EachLevelHasWhatItTeaches)
{
    struct SCase
    {
        const char* level;
        // Names that must each occur at least once; the level may hold others as well.
        std::vector<const char*> objects;
        int mode;
        float timeLimit;
        int checkPoints;
        int eliminationCount;
    };
    const SCase cases[] = {
        {"level1", {"wall"}, NGame::kModeHeadToGoal, 0.0f, 0, 0},
        {"level2", {"greenpaint"}, NGame::kModeHeadToGoal, 0.0f, 2, 0},
        {"level3", {"redpaint", "platform"}, NGame::kModeHeadToGoal, 0.0f, 2, 0},
        {"level4", {"bluepaint", "redpaint"}, NGame::kModeElimination, 0.0f, 1, 4},
        {"level5", {"greenpaint", "redpaint", "bluepaint"}, NGame::kModeHeadToGoal, 150.0f, 2, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Levels.LoadLevel(c.level));
        const CLevel& level = *Levels.GetCurrentLevel();
        for (const char* object : c.objects)
        {
            EXPECT_FALSE(ObjectsNamed(level, object).empty()) << object;
        }
        // The game mode is read after each load, because it comes with the level.
        EXPECT_EQ(Levels.GetGameMode()->GetModeNumber(), c.mode);
        EXPECT_FLOAT_EQ(Levels.GetGameMode()->GetTimeLimit(), c.timeLimit);
        EXPECT_EQ(int(level.GetCheckPoints().size()), c.checkPoints);
        EXPECT_EQ(level.GetEliminationCount(), c.eliminationCount);
    }
}

TEST_F(GameLevelsTest, ThePlayerComesToStandAtEachSpawnPoint)
{
    // The player is added once, before any level is loaded, and has to be carried into each of the
    // six.
    SPlayerInfo* player = AddLocalPlayer();
    ASSERT_TRUE(player && player->PlayerObject);
    for (const char* name : {"level1", "level2", "level3", "level4", "level5", "credits2"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Levels.LoadLevel(name));
        // Copied by value before any frame runs, so the comparison is with the place the level
        // gave at loading.
        const NMath::Vector3 spawn = Levels.GetCurrentLevel()->FindPlayerSpawnPoint()->Position;
        // Gives the player 120 frames to drop onto the floor and settle. The height below may be
        // off by a whole unit, twice the margin allowed sideways, since the spawn point need not
        // lie exactly at standing height.
        for (int i = 0; i < 120; ++i)
        {
            Frame();
        }
        const NMath::Vector3 at = PositionOf(player->PlayerObject);
        EXPECT_NEAR(at.x, spawn.x, 0.5f);
        EXPECT_NEAR(at.z, spawn.z, 0.5f);
        // Standing on the floor under the spawn point, not falling.
        EXPECT_NEAR(at.y, spawn.y, 1.0f);
        // A player falling past the spawn point could meet the height check by chance, but would
        // have a downward speed well over this margin.
        EXPECT_NEAR(player->PlayerObject->Get<NObject::MotionComponent>()->GetVelocity().y, 0.0f,
                    0.5f);
    }
}

TEST_F(GameLevelsTest, TheMainMenuAndTheCredits)
{
    ASSERT_TRUE(Levels.LoadLevel(g_Settings.sMainMenuLevel));
    EXPECT_EQ(RealErrors(), 0) << FirstError();
    for (const char* entry : {"menustartgame", "menuquitgame", "menufullscreen", "menucredits"})
    {
        // Exactly one of each: a missing entry fails, and so does one placed twice.
        EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), entry).size(), 1u) << entry;
    }
    // Drops what the menu logged, so that the next count is for the credits alone.
    Logs.Clear();
    ASSERT_TRUE(Levels.LoadLevel(g_Settings.sCreditsLevel));
    EXPECT_EQ(RealErrors(), 0) << FirstError();
    EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), "creditscrawl").size(), 1u);
}
