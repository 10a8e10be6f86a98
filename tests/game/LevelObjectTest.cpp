// The level object: checkpoints (reached once, removed, made current), the player's restart
// at the checkpoint or the spawn point with and without the transition, the death sphere,
// the skybox defaults; the spawn points' releases on the test's clock; and each game mode's
// end rule.

#include "core/NMath.h"
#include "game/GameMode.h"
#include "game/LevelTestSupport.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// The helpers build XML fragments that a test joins into one level body for Load. The order of the
// joined pieces is the order in the file, and several tests depend on it when they index
// GetCheckPoints or GetSpawnPoints or rely on which spawn point comes last.
class LevelObjectTest : public LevelTest
{
protected:
    // Only z tells the checkpoints of one level apart, since x is 0 and y is 3 for each. First is
    // a marker element: its presence counts, it carries no value. A look-at of 0, 0, 0 gives a
    // checkpoint with no heading.
    static std::string CheckPoint(float z, bool first, float lookX = 0, float lookY = 0,
                                  float lookZ = 1)
    {
        return std::string("<CheckPoint>") + (first ? "<First/>" : "") +
               Vector("Position", 0, 3, z) + Vector("LookAt", lookX, lookY, lookZ) +
               "</CheckPoint>";
    }
    // The extra text goes in after Facing, which lets a test add further children such as
    // CameraFacing.
    static std::string PlayerSpawn(float x, float y, float z, float fx, float fy, float fz,
                                   const std::string& extra = {})
    {
        return "<SpawnPoint><Type>Player</Type>" + Vector("Position", x, y, z) +
               Vector("Facing", fx, fy, fz) + extra + "</SpawnPoint>";
    }
    // The point sits at height 5, which the release test compares with its enemies' y. A maxSpawn
    // of -1 means unlimited. The names text is inserted as it is, so an empty string makes a spawn
    // point with nothing to release.
    static std::string
    Continuous(int maxConcurrent, int maxSpawn, float rate,
               const std::string& names = "<SpawnObject>BasicEnemy</SpawnObject>")
    {
        return "<SpawnPoint><Type>Continuous</Type>" + Vector("Position", 0, 5, 0) +
               "<SpawnRate value=\"" + std::to_string(rate) + "\"/><MaxConcurrent value=\"" +
               std::to_string(maxConcurrent) + "\"/><MaxSpawn value=\"" + std::to_string(maxSpawn) +
               "\"/>" + names + "</SpawnPoint>";
    }
    // The object's z axis is its forward direction: {0, 0, 1} without a turn, {1, 0, 0} after a
    // quarter turn to the right.
    static NMath::Vector3 ForwardOf(const CGameObject* object)
    {
        return NObject::TransformHelpers::GetAxisZ(*object->Get<NObject::TransformComponent>());
    }
    NLevel::CContinuousSpawnPoint& FirstContinuous(CLevel& level)
    {
        // The cast is unchecked, so this holds only for a level whose first spawn point is a
        // continuous one. With no spawn points at all, at(0) throws and the test fails there.
        return static_cast<NLevel::CContinuousSpawnPoint&>(*level.GetSpawnPoints().at(0));
    }
    // Frames until the level has carried out its restart (at most a second).
    void RunUntilPlaced(CLevel& level)
    {
        for (int i = 0; i < 60 && level.IsRestartPending(); ++i)
        {
            Frame();
        }
        // Running out of frames is reported here, but the calling test goes on, so a failure at
        // this line explains later position mismatches.
        EXPECT_FALSE(level.IsRestartPending());
    }
};
} // namespace

TEST_F(LevelObjectTest, ACheckpointIsReachedOnce)
{
    // Neither checkpoint is marked first, so the level starts with no current one.
    CLevel* level = Load("a", CheckPoint(10, false) + CheckPoint(20, false));
    ASSERT_TRUE(level);
    const CCheckPoint& second = *level->GetCheckPoints()[1];
    EXPECT_EQ(level->GetCurrentCheckPoint(), nullptr);
    // The second is reached without the first: checkpoints need not be taken in order.
    EXPECT_TRUE(Levels.OnCheckPointReached(second.Object));
    EXPECT_EQ(second.State, CCheckPoint::Deactive);
    EXPECT_EQ(level->GetCurrentCheckPoint(), &second);
    // The checkpoint is Deactive by now, so touching its object again is refused.
    EXPECT_FALSE(Levels.OnCheckPointReached(second.Object));
    // Only checkpoints' objects count.
    EXPECT_FALSE(Levels.OnCheckPointReached(Session.LocalPlayer ? nullptr : nullptr));
}

TEST_F(LevelObjectTest, RemovingCheckpointsMovesFirstAndCurrent)
{
    CLevel* level = Load("a", CheckPoint(0, true) + CheckPoint(10, false) + CheckPoint(20, false));
    ASSERT_TRUE(level);
    // The object pointers are taken before any removal because removing a checkpoint shifts the
    // indexes: once the first and third are gone, the second sits at index 0.
    CGameObject* first = level->GetCheckPoints()[0]->Object;
    CGameObject* second = level->GetCheckPoints()[1]->Object;
    CGameObject* third = level->GetCheckPoints()[2]->Object;
    // Reaching the third makes it current; removing it puts a restart back at the first.
    ASSERT_TRUE(level->ReachCheckPoint(third));
    level->RemoveObject(third->GetId());
    ASSERT_EQ(level->GetCheckPoints().size(), 2u);
    EXPECT_EQ(level->GetCurrentCheckPoint(), level->GetCheckPoints()[0].get());
    // No frame has run since the removal, so the object is checked as one marked dead, not as one
    // already gone.
    EXPECT_TRUE(third->IsDead());
    // Removing the first makes the next one first, Active and hidden, and current.
    level->RemoveObject(first->GetId());
    ASSERT_EQ(level->GetCheckPoints().size(), 1u);
    const CCheckPoint& now = *level->GetCheckPoints()[0];
    EXPECT_EQ(now.Object, second);
    EXPECT_TRUE(now.First);
    EXPECT_EQ(now.State, CCheckPoint::Active);
    EXPECT_FALSE(NObject::CMeshComponent::Of(*second)->IsVisible());
    EXPECT_EQ(level->GetCurrentCheckPoint(), &now);
    // The last one gone: no current checkpoint, and a restart uses the spawn point.
    level->RemoveObject(second->GetId());
    EXPECT_TRUE(level->GetCheckPoints().empty());
    EXPECT_EQ(level->GetCurrentCheckPoint(), nullptr);
    // A whole frame with an empty checkpoint list must pass without an error in the log.
    Frame();
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(LevelObjectTest, ASecondFirstCheckpointTakesTheRoleAndTheEditorCanMoveIt)
{
    // Two checkpoints claim to be first. The later one in the file wins, and the earlier one loses
    // both the flag and the Active state.
    CLevel* level = Load("a", CheckPoint(0, true) + CheckPoint(10, true) + CheckPoint(20, false));
    ASSERT_TRUE(level);
    const auto& points = level->GetCheckPoints();
    EXPECT_FALSE(points[0]->First);
    EXPECT_EQ(points[0]->State, CCheckPoint::Inactive);
    EXPECT_TRUE(points[1]->First);
    EXPECT_EQ(level->GetCurrentCheckPoint(), points[1].get());
    // Moving the role differs from reaching a checkpoint: the chosen one becomes first and Active,
    // where a reached one ends up Deactive.
    level->SetCurrentCheckPoint(points[2]->Object);
    EXPECT_TRUE(points[2]->First);
    EXPECT_FALSE(points[1]->First);
    EXPECT_EQ(points[2]->State, CCheckPoint::Active);
    EXPECT_EQ(level->GetCurrentCheckPoint(), points[2].get());
}

TEST_F(LevelObjectTest, RemovingTheGoalClearsItForTheLevelAndTheMode)
{
    CLevel* level = Load("a", "<Object><Type>goal</Type></Object>");
    ASSERT_TRUE(level);
    CGameObject* goal = level->GetGoal();
    ASSERT_TRUE(goal);
    // The level and the game mode each hold a pointer to the goal, so a removal has to clear both
    // or one would go on naming a dead object.
    EXPECT_EQ(Levels.GetGameMode()->GetGoal(), goal);
    level->RemoveObject(goal->GetId());
    EXPECT_EQ(level->GetGoal(), nullptr);
    EXPECT_EQ(Levels.GetGameMode()->GetGoal(), nullptr);
    EXPECT_FALSE(level->Contains(goal->GetId()));
    // An id the level does not hold changes nothing.
    level->RemoveObject(goal->GetId());
    level->RemoveObject(123456);
}

TEST_F(LevelObjectTest, TheSkyboxDefaultsUnlessSixNamesAreGiven)
{
    // This level is built directly, without a file or the level manager, so only the skybox rule
    // is at work.
    CLevel level("sky");
    // Five names are one short, and the whole set is replaced by the defaults; the five are not
    // kept and topped up.
    level.SetSkyboxTextures({"a", "b", "c", "d", "e"});
    level.EnsureSkybox();
    EXPECT_EQ(
        level.GetSkyboxTextures(),
        (std::vector<std::string>{"skybox1_left.png", "skybox1_front.png", "skybox1_right.png",
                                  "skybox1_back.png", "skybox1_bottom.png", "skybox1_top.png"}));
    // Seven names are left alone, so the defaults step in for fewer than six, not for any count
    // other than six.
    level.SetSkyboxTextures({"a", "b", "c", "d", "e", "f", "g"});
    level.EnsureSkybox();
    EXPECT_EQ(level.GetSkyboxTextures().size(), 7u);
}

TEST_F(LevelObjectTest, ARestartWithFadeWaitsForTheTransitionThenPlacesThePlayer)
{
    // The spawn point is at z = -50 and the checkpoint at z = 0, so the player's position shows
    // which of them a restart used.
    CLevel* level = Load("a", PlayerSpawn(0, 3, -50, 0, 0, 1) + CheckPoint(0, true, 1, 0, 0));
    ASSERT_TRUE(level);
    SPlayerInfo* player = AddLocalPlayer();
    ASSERT_TRUE(player && player->PlayerObject);
    // The restart that belongs to the load is finished first, so that the one requested below is
    // the only one pending.
    RunUntilPlaced(*level);
    CGameObject* body = player->PlayerObject;
    ExpectNear(PositionOf(body), {0, 3, 0});
    // Fall out: moving, looking up.
    body->Get<NObject::TransformComponent>()->SetPosition({100, -500, 100});
    body->Get<NObject::MotionComponent>()->SetVelocity({0, -50, 0});
    Graphics->GetCamera().Pitch = 0.7f;
    // Drops the transitions recorded so far; the count below then covers this restart alone.
    Host.Transitions.clear();
    ASSERT_TRUE(Levels.RestartPlayer());
    EXPECT_FALSE(Levels.RestartPlayer()); // one at a time
    Frame();
    ASSERT_EQ(Host.Transitions.size(), 1u);
    EXPECT_EQ(Host.Transitions[0], CLevel::kRestartTransitionColor);
    EXPECT_FALSE(Host.LoadingShown[0]);
    // The time scale is 0 while the transition runs, which stops physics from carrying the falling
    // body further.
    EXPECT_FLOAT_EQ(Physics.GetTimeScale(), 0.0f);
    // More frames change nothing while the host still reports a transition: the restart stays
    // pending and no second transition is started.
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(level->IsRestartPending());
    EXPECT_EQ(Host.Transitions.size(), 1u);
    // The end of the host's transition is what the level waits for before it places the player.
    Host.Transition = false;
    const int drops = Host.SplatDrops;
    // Levels.Update is called directly with a known delta, so the last check can tell that the
    // restart itself cleared it: 1/60 goes in and 0 comes out.
    g_FrameDelta = 1.0f / 60.0f;
    Levels.Update();
    EXPECT_FALSE(level->IsRestartPending());
    EXPECT_EQ(Host.SplatDrops, drops + 1);
    ExpectNear(PositionOf(body), {0, 3, 0});
    ExpectNear(body->Get<NObject::MotionComponent>()->GetVelocity(), {0, 0, 0});
    ExpectNear(ForwardOf(body), {1, 0, 0});
    EXPECT_FLOAT_EQ(Graphics->GetCamera().Pitch, 0.0f);
    EXPECT_FLOAT_EQ(Physics.GetTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(g_FrameDelta, 0.0f);
}

TEST_F(LevelObjectTest, WithoutACheckpointThePlayerSpawnPointPlacesThePlayer)
{
    // The facing is -z, the opposite of an unturned object's forward, so ignoring it would fail
    // the second check.
    CLevel* level = Load("a", PlayerSpawn(5, 3, 7, 0, 0, -1));
    ASSERT_TRUE(level);
    SPlayerInfo* player = AddLocalPlayer();
    RunUntilPlaced(*level);
    ExpectNear(PositionOf(player->PlayerObject), {5, 3, 7});
    ExpectNear(ForwardOf(player->PlayerObject), {0, 0, -1});
}

TEST_F(LevelObjectTest, AFacingOrLookAtWithoutAHeadingKeepsTheYaw)
{
    // Straight up, with the camera angles turning the player a quarter to the right first.
    CLevel* level = Load(
        "a", PlayerSpawn(0, 3, 0, 0, 1, 0, "<CameraFacing pitch=\"0\" yaw=\"90\" roll=\"0\"/>"));
    ASSERT_TRUE(level);
    SPlayerInfo* player = AddLocalPlayer();
    RunUntilPlaced(*level);
    const NMath::Vector3 forward = ForwardOf(player->PlayerObject);
    EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z));
    ExpectNear(forward, {1, 0, 0}, 1e-4f);

    // A checkpoint whose look-at is zero keeps whatever heading the player has.
    CLevel* second = Load("b", CheckPoint(0, true, 0, 0, 0));
    ASSERT_TRUE(second);
    RunUntilPlaced(*second);
    const NMath::Vector3 kept = ForwardOf(player->PlayerObject);
    EXPECT_TRUE(std::isfinite(kept.x) && std::isfinite(kept.y) && std::isfinite(kept.z));
    ExpectNear(kept, {1, 0, 0}, 1e-4f);
}

// With neither a checkpoint nor a spawn point the restart has no place to put the player, yet it
// must still run to its end. Otherwise the time scale would stay at the 0 set for the transition.
TEST_F(LevelObjectTest, ARestartWithNowhereToGoStillLetsPhysicsRun)
{
    CLevel* level = Load("a", "");
    ASSERT_TRUE(level);
    SPlayerInfo* player = AddLocalPlayer();
    player->PlayerObject->Get<NObject::TransformComponent>()->SetPosition({1, 2, 3});
    Frame();
    level->Start(true);
    Frame();
    EXPECT_FLOAT_EQ(Physics.GetTimeScale(), 0.0f);
    Host.Transition = false;
    // The drops are compared with a count taken just before, because earlier restarts may have
    // added to it.
    const int drops = Host.SplatDrops;
    Frame();
    EXPECT_FALSE(level->IsRestartPending());
    EXPECT_EQ(Host.SplatDrops, drops + 1);
    EXPECT_FLOAT_EQ(Physics.GetTimeScale(), 1.0f);
}

TEST_F(LevelObjectTest, InEditorModeARestartShowsNoTransition)
{
    CLevel* level = Load("a", PlayerSpawn(0, 3, 0, 0, 0, 1));
    ASSERT_TRUE(level);
    g_Settings.bEditorMode = true;
    level->Start(true);
    // Start(true) asks for the transition, but in editor mode the restart is ready at once, with
    // nothing to wait for.
    EXPECT_TRUE(level->IsRestartReady());
    Host.Transitions.clear();
    Frame();
    EXPECT_TRUE(Host.Transitions.empty());
    EXPECT_FALSE(level->IsRestartPending());
}

TEST_F(LevelObjectTest, InTheMainMenuNoRestartIsCarriedOut)
{
    CLevel* level = Load("a", PlayerSpawn(0, 3, 0, 0, 0, 1));
    ASSERT_TRUE(level);
    Host.State = 1;
    // Start(false) asks for no transition, so only the host's state holds the restart back. It
    // stays pending and is not dropped.
    level->Start(false);
    Frame();
    EXPECT_TRUE(level->IsRestartPending());
}

TEST_F(LevelObjectTest, TheDeathSphereIsTheLevelsAndContainmentIsStrict)
{
    Physics_::Sphere sphere;
    // Before a level is loaded there is no sphere to hand out, and the call says so by returning
    // false.
    EXPECT_FALSE(Levels.GetDeathSphere(sphere));
    CLevel* level = Load("a", "<DeathSphere>" + Vector("Center", 0, 0, 0) +
                                  "<Radius value=\"10\"/></DeathSphere>");
    ASSERT_TRUE(level);
    ASSERT_TRUE(Levels.GetDeathSphere(sphere));
    // With radius 10, a point 9.9 from the centre is inside, while one at exactly 10 lies on the
    // surface and counts as outside.
    EXPECT_TRUE(sphere.ContainsPoint({0, 9.9f, 0}));
    EXPECT_FALSE(sphere.ContainsPoint({0, 10, 0}));
}

// ---- Spawn points -----------------------------------------------------------------------

TEST_F(LevelObjectTest, MaxSpawnUnlimitedWithMaxConcurrentThreeReleasesThree)
{
    CLevel* level = Load("a", Continuous(3, -1, 0.5f));
    ASSERT_TRUE(level);
    // 600 frames are ten seconds, time for about twenty releases at one every half second. The
    // limit of three at once is what stops them, since no enemy is destroyed to make room.
    for (int i = 0; i < 600; ++i)
    {
        Frame();
    }
    NLevel::CContinuousSpawnPoint& spawn = FirstContinuous(*level);
    EXPECT_EQ(spawn.TotalSpawned, 3);
    EXPECT_EQ(spawn.GetReleasedIds().size(), 3u);
    for (std::int32_t id : spawn.GetReleasedIds())
    {
        const CGameObject* enemy = Factory.GetObjectByID(id);
        ASSERT_TRUE(enemy);
        // The base name comes back in lower case, although the level file says BasicEnemy.
        EXPECT_EQ(CGameObject::GetBaseName(*enemy), "basicenemy");
    }
}

TEST_F(LevelObjectTest, MaxSpawnZeroReleasesNothingAndNeitherDoesAnEmptyList)
{
    // The first point may release nothing in total, the second has room but no names. Both have a
    // rate of 0, so waiting time cannot be the reason that nothing appears.
    CLevel* level = Load("a", Continuous(5, 0, 0.0f) + Continuous(5, 5, 0.0f, ""));
    ASSERT_TRUE(level);
    for (int i = 0; i < 30; ++i)
    {
        Frame();
    }
    for (const auto& spawnPoint : level->GetSpawnPoints())
    {
        EXPECT_EQ(static_cast<NLevel::CContinuousSpawnPoint&>(*spawnPoint).TotalSpawned, 0);
    }
}

TEST_F(LevelObjectTest, ARateOfZeroReleasesOneEveryFrameNearThePointAtItsHeight)
{
    CLevel* level = Load("a", Continuous(4, 10, 0.0f));
    ASSERT_TRUE(level);
    NLevel::CContinuousSpawnPoint& spawn = FirstContinuous(*level);
    std::set<float> yaws;
    for (int frame = 1; frame <= 6; ++frame)
    {
        // Only the clock and the level run here, not a whole Frame, so each pass is one update of
        // the spawn point.
        AdvanceClock(1.0 / 60.0);
        level->Update();
        // One release per pass up to the four allowed at once: 1, 2, 3, 4, 4, 4. The total limit
        // of 10 is never met.
        EXPECT_EQ(spawn.TotalSpawned, std::min(frame, 4));
    }
    for (std::int32_t id : spawn.GetReleasedIds())
    {
        const CGameObject* enemy = Factory.GetObjectByID(id);
        const NMath::Vector3 p = PositionOf(enemy);
        EXPECT_FLOAT_EQ(p.y, 5.0f);
        // Releases are spread around the point, at most 10 units away on the ground plane; the
        // small extra allows for float rounding.
        EXPECT_LE(std::hypot(p.x, p.z), 10.0f + 1e-4f);
        const NMath::Vector3 f =
            NObject::TransformHelpers::GetAxisZ(*enemy->Get<NObject::TransformComponent>());
        EXPECT_NEAR(f.y, 0.0f, 1e-5f);
        yaws.insert(std::atan2(f.x, f.z));
    }
    // Two enemies may share a heading, but not all four.
    EXPECT_GT(yaws.size(), 1u);
}

TEST_F(LevelObjectTest, ReleasesAreHeldWhilePausedInTheEditorAndDuringATransition)
{
    CLevel* level = Load("a", Continuous(10, -1, 1.0f));
    ASSERT_TRUE(level);
    NLevel::CContinuousSpawnPoint& spawn = FirstContinuous(*level);
    // Half a second runs, then ten seconds held in each of the three ways.
    for (int i = 0; i < 30; ++i)
    {
        Frame();
    }
    // The flag is taken by reference, so the same ten seconds run against a global setting or the
    // host's transition, and it is cleared again before the next way is tried.
    const auto hold = [&](bool& flag)
    {
        flag = true;
        for (int i = 0; i < 600; ++i)
        {
            Frame();
        }
        flag = false;
        EXPECT_EQ(spawn.TotalSpawned, 0);
    };
    hold(g_Settings.bPaused);
    hold(g_Settings.bEditorMode);
    hold(Host.Transition);
    // The clock stood still: the first release comes half a second of play later, not at once.
    for (int i = 0; i < 20; ++i)
    {
        Frame();
    }
    EXPECT_EQ(spawn.TotalSpawned, 0);
    for (int i = 0; i < 20; ++i)
    {
        Frame();
    }
    EXPECT_EQ(spawn.TotalSpawned, 1);
}

TEST_F(LevelObjectTest, TheEditorsCopyStartsAfresh)
{
    // This spawn point belongs to no level, so the test has to destroy what it released itself, in
    // the last line.
    NLevel::CContinuousSpawnPoint spawn(2, 7, {1, 2, 3}, 0.0f);
    spawn.AddSpawnObject("BasicEnemy");
    AdvanceClock(0.01);
    spawn.Update();
    ASSERT_EQ(spawn.TotalSpawned, 1);
    // The copy takes the settings and names but starts with no counts and no released ids; with
    // shared ids, both points would count the same enemy as their own.
    const NLevel::CContinuousSpawnPoint copy(spawn);
    EXPECT_EQ(copy.TotalSpawned, 0);
    EXPECT_EQ(copy.Spawned, 0);
    EXPECT_EQ(copy.MaxConcurrent, 2);
    EXPECT_EQ(copy.MaxSpawn, 7);
    EXPECT_EQ(copy.SpawnObjectNames, spawn.SpawnObjectNames);
    EXPECT_TRUE(copy.GetReleasedIds().empty());
    spawn.DestroyReleased();
}

TEST_F(LevelObjectTest, WhatTheSpawnPointsReleasedGoesWithTheLevel)
{
    CLevel* level = Load("a", Continuous(2, 2, 0.0f));
    ASSERT_TRUE(level);
    Frame();
    Frame();
    // The ids are copied by value because the next Load replaces the level, and the spawn point
    // that holds the list goes with it.
    const std::vector<std::int32_t> released = FirstContinuous(*level).GetReleasedIds();
    ASSERT_EQ(released.size(), 2u);
    ASSERT_TRUE(Load("b", ""));
    for (std::int32_t id : released)
    {
        const CGameObject* enemy = Factory.GetObjectByID(id);
        // An enemy may be gone from the factory or still be there marked dead; either counts as
        // removed.
        EXPECT_TRUE(!enemy || enemy->IsDead());
    }
}

// ---- Game modes -------------------------------------------------------------------------

TEST_F(LevelObjectTest, HeadToGoalFinishesAtTheFirstGoalContact)
{
    ASSERT_TRUE(Load("a", "<Object><Type>goal</Type></Object>"));
    NGame::CGame* mode = Levels.GetGameMode();
    ASSERT_TRUE(dynamic_cast<NGame::CHeadToGoalGame*>(mode));
    EXPECT_FALSE(mode->Update());
    // CheckFinished is what the goal contact calls. In this mode it ends the game on the first
    // call, and Update reports the end from then on.
    EXPECT_TRUE(mode->CheckFinished());
    EXPECT_TRUE(mode->Update());
}

TEST_F(LevelObjectTest, EliminationCountsFromTheLastSpawnPoint)
{
    struct SCase
    {
        const char* what;
        std::string body;
        int remaining;
    };
    const std::string goal = "<Object><Type>goal</Type></Object>";
    // Only the last spawn point in the file sets the count. A continuous point of five followed by
    // the player's gives 0, and the reverse order gives 5.
    const SCase cases[] = {
        {"no spawn points", "<Mode>elimination</Mode>" + goal, 0},
        {"the player spawn point last",
         "<Mode>elimination</Mode>" + goal + Continuous(5, 5, 100) + PlayerSpawn(0, 3, 0, 0, 0, 1),
         0},
        {"a continuous spawn point of five last",
         "<Mode>elimination</Mode>" + goal + PlayerSpawn(0, 3, 0, 0, 0, 1) + Continuous(5, 5, 100),
         5},
        {"an unlimited one last", "<Mode>elimination</Mode>" + goal + Continuous(5, -1, 100), -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("a", c.body));
        auto* mode = dynamic_cast<NGame::CEliminationGame*>(Levels.GetGameMode());
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->GetRemaining(), c.remaining);
        EXPECT_EQ(mode->CheckFinished(), c.remaining == 0);
        // Five kills bring a count of 5 to exactly 0. The unlimited -1 only moves further from 0
        // and never finishes, and a count that began at 0 stays finished.
        for (int i = 0; i < 5; ++i)
        {
            mode->OnTargetDestroyed();
        }
        EXPECT_EQ(mode->CheckFinished(), c.remaining == 0 || c.remaining == 5);
    }
}

TEST_F(LevelObjectTest, EliminationWithoutAGoalLogsOnceAndTakesItsCount)
{
    ASSERT_TRUE(Load("a", "<Mode>elimination</Mode>" + Continuous(3, 3, 100)));
    EXPECT_EQ(Logs.ErrorCount("No goal object set for the game. Game will go on FOREVA"), 1);
    // The missing goal is only reported; the count of 3 is still taken from the spawn point.
    EXPECT_EQ(dynamic_cast<NGame::CEliminationGame*>(Levels.GetGameMode())->GetRemaining(), 3);
    // The report belongs to setting up the mode, so further frames must not repeat it.
    Frame();
    Frame();
    EXPECT_EQ(Logs.ErrorCount("FOREVA"), 1);
}

TEST_F(LevelObjectTest, AnEliminationLevelFinishesOnceItsEnemiesAreGone)
{
    Levels.LevelOrder = {"arena", "after"};
    // The level that follows is loaded once too, so the manager knows both names in the order;
    // arena comes last and is therefore the current level.
    ASSERT_TRUE(Load("after", ""));
    ASSERT_TRUE(Load("arena", "<Mode>elimination</Mode><Object><Type>goal</Type></Object>" +
                                  Continuous(2, 2, 0.0f)));
    CLevel* level = Levels.GetCurrentLevel();
    CGameObject* goal = level->GetGoal();
    Frame();
    Frame();
    Frame();
    const std::vector<std::int32_t> enemies = FirstContinuous(*level).GetReleasedIds();
    ASSERT_EQ(enemies.size(), 2u);
    // The goal does nothing while enemies stand.
    EXPECT_FALSE(Levels.OnGoalReached(goal));
    // The kill is made through the factory, not reported to the mode. It is the following Frame
    // that notices the missing enemy and lowers the count.
    Factory.DestroyObject(Factory.GetObjectByID(enemies[0]));
    Frame();
    EXPECT_FALSE(Levels.OnGoalReached(goal));
    EXPECT_FALSE(Levels.ChangeRequested);
    // The second falls out of the level and is destroyed.
    Factory.DestroyObject(Factory.GetObjectByID(enemies[1]));
    Frame();
    EXPECT_TRUE(Levels.OnGoalReached(goal));
    EXPECT_FALSE(level->Contains(goal->GetId()));
    // The frame after the goal was accepted asks for the change; index 1 is "after" in LevelOrder.
    Frame();
    EXPECT_EQ(Levels.LevelIndex, 1);
    EXPECT_TRUE(Levels.ChangeRequested);
}

TEST_F(LevelObjectTest, ATimeLimitEndsEitherModeAndStandsStillWhilePaused)
{
    for (const char* modeText : {"head_to_goal", "elimination"})
    {
        SCOPED_TRACE(modeText);
        // The five enemies still to come keep the elimination count above 0, so time is the only
        // thing that can end either mode here.
        ASSERT_TRUE(Load("a", std::string("<Mode>") + modeText + "</Mode><TimeLimit value=\"1\"/>" +
                                  Continuous(5, 5, 100) + "<Object><Type>goal</Type></Object>"));
        NGame::CGame* mode = Levels.GetGameMode();
        EXPECT_FLOAT_EQ(mode->GetTimeLimit(), 1.0f);
        // A frame delta of 0 is what a pause looks like to the mode: a hundred updates use up none
        // of the limit.
        g_FrameDelta = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            EXPECT_FALSE(mode->Update());
        }
        // Quarter seconds are exact in binary, so three updates leave 0.25 of the second and the
        // fourth reaches 0 and ends the game.
        g_FrameDelta = 0.25f;
        EXPECT_FALSE(mode->Update());
        EXPECT_FALSE(mode->Update());
        EXPECT_FALSE(mode->Update());
        EXPECT_NEAR(mode->GetTimeLeft(), 0.25f, 1e-6f);
        EXPECT_TRUE(mode->Update());
    }
    // No limit: never.
    ASSERT_TRUE(Load("b", ""));
    g_FrameDelta = 1000.0f;
    EXPECT_FALSE(Levels.GetGameMode()->Update());
}
