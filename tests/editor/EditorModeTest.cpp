// Switching the editor on and off: the markers, the poses, the helper objects, the player,
// and what a save made while editing keeps.

#include "core/NMath.h"
#include "editor/EditorTestSupport.h"
#include "game/EditorComponent.h"
#include "support/MathExpect.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Loads a small level, switches the editor on and off around it, and checks what each switch adds,
// removes or moves. The tests share the fixture's Editor, Levels and Factory, and load this body
// under a level name of their own before enabling the editor. Object counts are compared after
// Factory.PurgeDeadObjects(), because no game frame runs here to do the purge. The save test also
// reads the written file as text and loads it back as a level.
const std::string kBody =
    "<Object><Type>crate</Type><Position><x value=\"4\"/><y value=\"0\"/><z value=\"2\"/>"
    "</Position></Object>"
    "<Object><Type>spawnpoint</Type><Position><x value=\"8\"/><y value=\"1\"/><z value=\"0\"/>"
    "</Position></Object>"
    "<Object><Type>deathplane8x8</Type><Position><x value=\"0\"/><y value=\"-20\"/>"
    "<z value=\"0\"/></Position></Object>"
    "<SpawnPoint><Type>Player</Type><Position><x value=\"0\"/><y value=\"3\"/><z value=\"-10\"/>"
    "</Position><Facing><x value=\"1\"/><y value=\"0\"/><z value=\"0\"/></Facing></SpawnPoint>"
    "<SpawnPoint><Type>Continuous</Type><Position><x value=\"20\"/><y value=\"5\"/>"
    "<z value=\"20\"/></Position><SpawnRate value=\"2.5\"/><MaxConcurrent value=\"3\"/>"
    "<MaxSpawn value=\"4\"/><SpawnObject>BasicEnemy</SpawnObject></SpawnPoint>";

class EditorModeTest : public EditorTest
{
protected:
    // Looks in whichever level is current at the time of the call and dereferences it, so a level
    // must be loaded first.
    std::size_t CountNamed(const std::string& base) const
    {
        return ObjectsNamed(*Levels.GetCurrentLevel(), base).size();
    }
    // Binary mode returns the bytes without newline translation. A file that cannot be opened
    // gives an empty string, in which every search for a marker name also finds nothing, so a
    // caller needs another proof that the file was written.
    std::string Saved(const std::string& file) const
    {
        std::ifstream in(Folder.Path() / kLevelFolder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
} // namespace

TEST_F(EditorModeTest, EnableAndDisableTwiceLeaveNoMarkers)
{
    CLevel* level = Load("mode", kBody);
    ASSERT_TRUE(level);
    // Taken before the first Enable, so it counts the level without markers; both rounds must come
    // back to it.
    const std::size_t before = level->GetObjects().size();
    // The second round starts from what the first Disable left. A marker left behind would raise
    // the counts, for example to more than 5 spheres.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Editor->Enable();
        EXPECT_TRUE(g_Settings.bEditorMode);
        EXPECT_FALSE(g_Settings.bPlayCamera);
        // The body has no sphere, so these five are the light markers. The other three counts
        // match its one Player spawn point, one Continuous spawn point and one spawnpoint object.
        EXPECT_EQ(CountNamed("sphere"), 5u);
        EXPECT_EQ(CountNamed("playerspawnpoint"), 1u);
        EXPECT_EQ(CountNamed("continuousspawnpoint"), 1u);
        EXPECT_EQ(CountNamed("dummyspawnpoint"), 1u);
        for (const std::int32_t id : Editor->GetMarkers().LightMarkerIds)
        {
            EXPECT_TRUE(ObjectById(id));
        }
        // The helper is shown while editing.
        EXPECT_TRUE(
            NObject::CMeshComponent::Of(*ObjectsNamed(*level, "deathplane8x8")[0])->IsVisible());
        Editor->Disable();
        Factory.PurgeDeadObjects();
        EXPECT_FALSE(g_Settings.bEditorMode);
        EXPECT_TRUE(g_Settings.bPlayCamera);
        EXPECT_EQ(level->GetObjects().size(), before);
        // The expected array is value-initialised to five zeros, so a cleared light marker id is 0
        // and not the id of an object that is gone.
        EXPECT_EQ(Editor->GetMarkers().LightMarkerIds, (std::array<std::int32_t, 5>{}));
        EXPECT_TRUE(Editor->GetMarkers().SpawnMarkerIds.empty());
        EXPECT_TRUE(Editor->GetMarkers().DummySpawnMarkers.empty());
        EXPECT_FALSE(
            NObject::CMeshComponent::Of(*ObjectsNamed(*level, "deathplane8x8")[0])->IsVisible());
    }
}

TEST_F(EditorModeTest, ADeletedDummyIsForgottenAndDisableStillWorks)
{
    CLevel* level = Load("dummy", kBody);
    ASSERT_TRUE(level);
    Editor->Enable();
    // at() throws on an empty list, so a missing dummy fails the test here instead of reading past
    // the end.
    const std::int32_t dummy = Editor->GetMarkers().DummySpawnMarkers.at(0);
    Editor->Select(*ObjectById(dummy));
    Editor->DeleteSelection();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Editor->GetMarkers().DummySpawnMarkers.empty());
    // Disable now runs with the dummy already deleted and its id out of the list, and must cope
    // with having nothing to remove for it.
    Editor->Disable();
    Factory.PurgeDeadObjects();
    EXPECT_EQ(CountNamed("dummyspawnpoint"), 0u);
    // Deleting the dummy takes away the marker; the level's own spawnpoint object stays.
    EXPECT_EQ(CountNamed("spawnpoint"), 1u);
}

TEST_F(EditorModeTest, ASaveWhileEditingKeepsThePlayerFacingAndNoMarkers)
{
    ASSERT_TRUE(Load("facing", kBody));
    Editor->Enable();
    // Saved under a second name, so the load below reads what the editor wrote and not the file
    // the test started from.
    NLevel::SaveLevelDefinition(Editor->GetMarkers(), "facing2");
    const std::string saved = Saved("facing2.xml");
    EXPECT_EQ(saved.find("dummyspawnpoint"), std::string::npos);
    EXPECT_EQ(saved.find("<Type>sphere</Type>"), std::string::npos);
    EXPECT_EQ(saved.find("playerspawnpoint"), std::string::npos);
    Editor->Disable();
    // Loading the saved file also proves that it exists, which the text searches above cannot do.
    // The editor is off by now, so the counts below show what the file holds and no fresh markers.
    ASSERT_TRUE(Levels.LoadLevel("facing2"));
    const NLevel::CPlayerSpawnPoint* player = Levels.GetCurrentLevel()->FindPlayerSpawnPoint();
    ASSERT_TRUE(player);
    ExpectNear(player->Facing, {1.0f, 0.0f, 0.0f});
    ExpectNear(player->GetPosition(), {0.0f, 3.0f, -10.0f});
    // The Player and the Continuous spawn points; neither the dummy nor the spawnpoint object
    // comes back as a third.
    EXPECT_EQ(Levels.GetCurrentLevel()->GetSpawnPoints().size(), 2u);
    EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), "dummyspawnpoint").size(), 0u);
}

TEST_F(EditorModeTest, AMovedObjectReturnsToItsStoredPoseOnEnable)
{
    CLevel* level = Load("pose", kBody);
    ASSERT_TRUE(level);
    CGameObject* crate = ObjectsNamed(*level, "crate")[0];
    // Play moves it; the editor puts it back where the level file has it.
    crate->Get<NObject::TransformComponent>()->SetPosition({50.0f, 50.0f, 50.0f});
    Editor->Enable();
    ExpectNear(PositionOf(crate), {4.0f, 0.0f, 2.0f});
    // Moved in the editor, it keeps the new place as its start pose.
    Editor->Select(*crate);
    // The stored pose was (4, 0, 2), so this move makes it (5, 0, 2).
    Editor->MoveSelection({1.0f, 0.0f, 0.0f});
    Editor->Disable();
    // Set on the transform directly, as play would, not through the editor. The stored pose
    // therefore stays (5, 0, 2), and the next Enable brings it back.
    crate->Get<NObject::TransformComponent>()->SetPosition({-9.0f, 0.0f, 0.0f});
    Editor->Enable();
    ExpectNear(PositionOf(crate), {5.0f, 0.0f, 2.0f});
}

TEST_F(EditorModeTest, DisablePutsThePlayerAtTheCameraAndTheDeathSphereAroundTheLevel)
{
    CLevel* level = Load("player", kBody);
    ASSERT_TRUE(level);
    SPlayerInfo* player = AddLocalPlayer();
    ASSERT_TRUE(player && player->PlayerObject);
    Editor->Enable();
    Graphics->GetCamera().SetPosition({7.0f, 8.0f, 9.0f});
    Editor->Disable();
    // The level's Player spawn point is at (0, 3, -10), so this position can come from the camera
    // but not from the spawn point.
    ExpectNear(PositionOf(player->PlayerObject), {7.0f, 8.0f, 9.0f});
    const Physics_::Sphere& sphere = level->GetDeathSphere();
    for (const CGameObject* object : level->GetObjects())
    {
        // Objects without a mesh have no radius to enclose and are skipped.
        if (const auto* mesh = NObject::CMeshComponent::Of(*object))
        {
            // The whole mesh sphere must fit, not just its centre: an object 10 from the centre
            // with radius 2 needs a death sphere of radius 12. The 1e-3 allows for float rounding.
            EXPECT_LE(NMath::Length(PositionOf(object) - sphere.GetCenter()) + mesh->GetRadius(),
                      sphere.GetRadius() + 1e-3f)
                << object->GetName();
        }
    }
}
