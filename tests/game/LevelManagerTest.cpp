// The level manager: the level list (sorted, any letter case, duplicate names), loading by
// name, the level order with its transitions and the credits after the last level, restarts,
// and what a load does to the local player.

#include "game/LevelTestSupport.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <string>

using namespace KovTest;

namespace
{
class LevelManagerTest : public LevelTest
{
protected:
    // A level file of that name with a spawn point and a goal.
    void AddLevelFile(const std::string& file, const std::string& name)
    {
        WriteLevel(file,
                   LevelText(name, "<SpawnPoint><Type>Player</Type>" + Vector("Position", 0, 3, 0) +
                                       Vector("Facing", 0, 0, 1) +
                                       "</SpawnPoint><Object><Type>goal</Type>" +
                                       Vector("Position", 0, 3, 50) + "</Object>"));
    }
    // The game's standard set: two levels of the order and the credits.
    void AddOrderedLevels()
    {
        AddLevelFile("One.xml", "one");
        AddLevelFile("two.xml", "Two");
        AddLevelFile("credits.xml", "credits2");
        ASSERT_TRUE(Levels.LoadLevelList());
        Levels.LevelOrder = {"one", "two"};
        Logs.Clear();
    }
    // The goal of the current level reached, then frames until the next level stands (the
    // transition ends when the test says so).
    void FinishLevel()
    {
        CLevel* level = Levels.GetCurrentLevel();
        ASSERT_TRUE(level);
        ASSERT_TRUE(Levels.OnGoalReached(level->GetGoal()));
        Frame(); // the mode is done: the index moves on, a change is asked for
        Frame(); // the transition starts
        ASSERT_TRUE(Host.Transition);
        Frame(); // nothing while it runs
        Host.Transition = false;
        Frame(); // the next level loads
    }
};
} // namespace

TEST_F(LevelManagerTest, TheListIsSortedAnyCaseAndTheLaterOfTwoNamesWins)
{
    AddLevelFile("b.XML", "Second");
    AddLevelFile("a.xml", "first");
    AddLevelFile("c.xml", "second");
    WriteLevel("notes.txt", "not a level");
    WriteLevel("nameless.xml", "<Level><Object><Type>crate</Type></Object></Level>");
    ASSERT_TRUE(Levels.LoadLevelList());
    EXPECT_EQ(Levels.GetLevelNames(), (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(Levels.GetLevelPath("SECOND"), std::string(kLevelFolder) + "c.xml");
    EXPECT_EQ(Logs.ErrorCount("are both named \"second\""), 1);
    EXPECT_TRUE(Logs.Contains("b.XML"));
    EXPECT_EQ(Logs.ErrorCount("has no LevelName"), 1);
}

TEST_F(LevelManagerTest, AnEmptyFolderFailsTheList)
{
    EXPECT_FALSE(Levels.LoadLevelList());
    EXPECT_FALSE(Levels.LoadLevelList("Game Data/No Such Folder/"));
}

TEST_F(LevelManagerTest, LoadingIsByNameInAnyCase)
{
    AddOrderedLevels();
    EXPECT_TRUE(Levels.LoadLevel("ONE"));
    ASSERT_TRUE(Levels.GetCurrentLevel());
    EXPECT_EQ(Levels.GetCurrentLevelName(), "one");
    EXPECT_EQ(Levels.GetCurrentLevelPath(), std::string(kLevelFolder) + "One.xml");
    CLevel* one = Levels.GetCurrentLevel();
    EXPECT_FALSE(Levels.LoadLevel("Nowhere"));
    EXPECT_EQ(Logs.ErrorCount("Level \"Nowhere\" does not exist"), 1);
    EXPECT_EQ(Levels.GetCurrentLevel(), one);
    EXPECT_EQ(Host.TimerRestarts, 1);
    EXPECT_EQ(Host.MouseClears, 1);
}

TEST_F(LevelManagerTest, RegisteringAKnownNameReplacesItsPathAndListsItTwice)
{
    Levels.RegisterLevel("a.xml", "Level");
    Levels.RegisterLevel("b.xml", "LEVEL");
    EXPECT_EQ(Levels.GetLevelNames(), (std::vector<std::string>{"level", "level"}));
    EXPECT_EQ(Levels.GetLevelPath("level"), "b.xml");
}

TEST_F(LevelManagerTest, TheOrderPlaysThroughToTheCreditsWithTransitions)
{
    AddOrderedLevels();
    SPlayerInfo* player = AddLocalPlayer();
    Levels.StartLevelOrder();
    Frame();
    EXPECT_EQ(Levels.GetCurrentLevelName(), "one");
    // Play starts without a transition, the camera on the player, at the spawn point.
    EXPECT_TRUE(Host.Transitions.empty());
    EXPECT_TRUE(g_Settings.bPlayCamera);
    Frame();
    ExpectNear(PositionOf(player->PlayerObject), {0, 3, 0}, 0.5f);

    FinishLevel();
    EXPECT_EQ(Levels.LevelIndex, 1);
    EXPECT_EQ(Levels.GetCurrentLevelName(), "two");
    ASSERT_EQ(Host.Transitions.size(), 1u);
    EXPECT_TRUE(Host.LoadingShown[0]);
    EXPECT_GE(Host.SplatDrops, 1);

    FinishLevel();
    EXPECT_EQ(Levels.LevelIndex, 2);
    EXPECT_EQ(Levels.GetCurrentLevelName(), "credits2");
    EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), "creditscrawl").size(), 1u);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(LevelManagerTest, SkipToEndStartsWithTheCreditsAndAMiddleIndexStartsAgain)
{
    AddOrderedLevels();
    AddLocalPlayer();
    Graphics->GetCamera().SetFreeMode(1);
    g_Settings.bPlayCamera = false;
    Levels.SkipToEnd();
    EXPECT_EQ(Levels.LevelIndex, 2);
    Levels.StartLevelOrder();
    Frame();
    EXPECT_EQ(Levels.GetCurrentLevelName(), "credits2");
    EXPECT_TRUE(g_Settings.bPlayCamera);

    Levels.LevelIndex = 1;
    Levels.StartLevelOrder();
    EXPECT_EQ(Levels.LevelIndex, 0);
    Frame();
    EXPECT_EQ(Levels.GetCurrentLevelName(), "one");
}

TEST_F(LevelManagerTest, AnEmptyOrderLoadsNothing)
{
    Levels.StartLevelOrder();
    EXPECT_EQ(Logs.ErrorCount("No Levels set to load. Do you wanna play or not?"), 1);
    Frame();
    EXPECT_FALSE(Levels.HasCurrentLevel());
}

TEST_F(LevelManagerTest, ADoneModeWithAChangePendingDoesNotAdvanceTwice)
{
    AddOrderedLevels();
    Levels.StartLevelOrder();
    Frame();
    ASSERT_TRUE(Levels.OnGoalReached(Levels.GetCurrentLevel()->GetGoal()));
    Frame();
    EXPECT_EQ(Levels.LevelIndex, 1);
    Host.Transition = true; // the transition runs on and on
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_EQ(Levels.LevelIndex, 1);
    EXPECT_EQ(Levels.GetCurrentLevelName(), "one");
}

TEST_F(LevelManagerTest, ARestartLoadsTheSameLevelAgain)
{
    AddOrderedLevels();
    Levels.StartLevelOrder();
    Frame();
    CLevel* before = Levels.GetCurrentLevel();
    Levels.ChangeRequested = true;
    Frame();
    Host.Transition = false;
    Frame();
    EXPECT_EQ(Levels.LevelIndex, 0);
    EXPECT_EQ(Levels.GetCurrentLevelName(), "one");
    EXPECT_NE(Levels.GetCurrentLevel(), before);
}

TEST_F(LevelManagerTest, NoChangeOutsideThePlayingState)
{
    AddOrderedLevels();
    Host.State = 2;
    Levels.StartLevelOrder();
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    EXPECT_FALSE(Levels.HasCurrentLevel());
    Host.State = 3;
    Frame();
    EXPECT_TRUE(Levels.HasCurrentLevel());
}

TEST_F(LevelManagerTest, ALevelWithoutAGoalNeverFinishesAndTheGoalWaitsOutsideTheEditor)
{
    WriteLevel("plain.xml", LevelText("plain", ""));
    WriteLevel("goal.xml", LevelText("goal", "<Object><Type>goal</Type></Object>"));
    ASSERT_TRUE(Levels.LoadLevelList());
    Levels.LevelOrder = {"plain"};
    Levels.StartLevelOrder();
    for (int i = 0; i < 120; ++i)
    {
        Frame();
    }
    EXPECT_EQ(Levels.LevelIndex, 0);
    EXPECT_FALSE(Levels.ChangeRequested);

    ASSERT_TRUE(Levels.LoadLevel("goal"));
    g_Settings.bEditorMode = true;
    EXPECT_FALSE(Levels.OnGoalReached(Levels.GetCurrentLevel()->GetGoal()));
    EXPECT_TRUE(Levels.GetCurrentLevel()->GetGoal());
}

TEST_F(LevelManagerTest, ALoadKeepsTheGunButTakesThePaintsAndMakesThePlayerWhite)
{
    AddOrderedLevels();
    SPlayerInfo* player = AddLocalPlayer();
    player->HasGun = true;
    player->UnlockedPaints = 0x7;
    Session.SetLocalPlayerColor(0xFF00FF00u);
    ASSERT_TRUE(Levels.LoadLevel("two"));
    EXPECT_TRUE(player->HasGun);
    EXPECT_EQ(player->UnlockedPaints, 0);
    EXPECT_EQ(player->Color, 0xFFFFFFFFu);
    // In the playing state the player is put at the new level's spawn point.
    EXPECT_TRUE(Levels.GetCurrentLevel()->IsRestartPending());
    EXPECT_TRUE(Levels.GetCurrentLevel()->IsRestartReady());
}

TEST_F(LevelManagerTest, ALoadInEditorModeSwitchesTheEditorOff)
{
    AddOrderedLevels();
    g_Settings.bEditorMode = true;
    ASSERT_TRUE(Levels.LoadLevel("one"));
    EXPECT_EQ(Host.EditorDisables, 1);
    EXPECT_FALSE(g_Settings.bEditorMode);
}
