// The editing operations and the editor's keys.

#include "core/NMath.h"
#include "editor/EditorTestSupport.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Runs the editor's operations and keys on a small level and checks the objects, markers, lights
// and checkpoints they change. SetUp loads the level and enables the editor, so the tests begin in
// editor mode with the markers in place. Moves, copies, deletes and turns act on the selection, so
// a test selects first and then calls the operation. Key tests go through EditorFrame, which sets
// the held keys, runs one editor update and purges dead objects. The two crates stand 4 apart on
// the X axis, which keeps pivots and pick distances easy to work out by hand.
const std::string kBody =
    "<Object><Type>crate</Type><Position><x value=\"0\"/><y value=\"0\"/><z value=\"0\"/>"
    "</Position></Object>"
    "<Object><Type>crate</Type><Position><x value=\"4\"/><y value=\"0\"/><z value=\"0\"/>"
    "</Position></Object>"
    "<CheckPoint><Position><x value=\"0\"/><y value=\"3\"/><z value=\"40\"/></Position>"
    "<LookAt><x value=\"1\"/><y value=\"0\"/><z value=\"0\"/></LookAt></CheckPoint>"
    "<SpawnPoint><Type>Continuous</Type><Position><x value=\"20\"/><y value=\"5\"/>"
    "<z value=\"20\"/></Position><SpawnRate value=\"2.5\"/><MaxConcurrent value=\"3\"/>"
    "<MaxSpawn value=\"4\"/><SpawnObject>BasicEnemy</SpawnObject></SpawnPoint>";

class EditorOperationsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The base SetUp can return before it makes the editor, and a fatal assertion there leaves
        // just that function, so this one has to look for itself before using Editor.
        if (!Editor)
        {
            return;
        }
        Level = Load("ops", kBody);
        ASSERT_TRUE(Level);
        Editor->Enable();
        Crates = ObjectsNamed(*Level, "crate");
        // The tests index Crates directly and rely on the order of the body: Crates[0] at x = 0,
        // Crates[1] at x = 4.
        ASSERT_EQ(Crates.size(), 2u);
    }

    // Searches the level anew on each call and gives the first match, or null when there is none.
    CGameObject* ContinuousMarker() const
    {
        const auto markers = ObjectsNamed(*Level, "continuousspawnpoint");
        return markers.empty() ? nullptr : markers.front();
    }

    CLevel* Level = nullptr;
    std::vector<CGameObject*> Crates;
};
} // namespace

TEST_F(EditorOperationsTest, CreatedObjectsStandAtTheTruncatedCameraPosition)
{
    // Truncation goes towards zero: 2.7 becomes 2 and -5.9 becomes -5, where rounding down would
    // give -6.
    Graphics->GetCamera().SetPosition({2.7f, -0.4f, -5.9f});
    CGameObject* crate = Editor->CreateObjectAtCamera("crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(PositionOf(crate), NMath::Vector3(2.0f, 0.0f, -5.0f));
    // Truncating -0.4 can give -0.0, which compares equal to 0.0, so the comparison above would
    // not notice the sign.
    EXPECT_FALSE(std::signbit(PositionOf(crate).y));
    EXPECT_TRUE(Level->Contains(crate->GetId()));
}

TEST_F(EditorOperationsTest, ADefinitionWithoutATransformIsRefusedNotPlaced)
{
    const std::size_t before = Level->GetObjects().size();
    // Two different refusals: notransform has a loaded definition but no transform, while
    // nosuchthing is not a name the fixture defines. Neither may leave an object in the level.
    EXPECT_FALSE(Editor->CreateObjectAtCamera("notransform"));
    EXPECT_FALSE(Editor->CreateObjectAtCamera("nosuchthing"));
    EXPECT_EQ(Level->GetObjects().size(), before);
    EXPECT_EQ(Logs.ErrorCount("Object notransform has no transform"), 1);
}

TEST_F(EditorOperationsTest, LightMarkersCannotBeDeleted)
{
    const std::int32_t light = Editor->GetMarkers().LightMarkerIds[0];
    Editor->Select(*ObjectById(light));
    // A crate is selected along with the light, so that keeping the light must not stop the rest
    // of the selection from being deleted.
    Editor->Select(*Crates[0]);
    Editor->DeleteSelection();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Editor->GetSelection().empty());
    EXPECT_TRUE(ObjectById(light));
    EXPECT_FALSE(Level->Contains(Crates[0]->GetId()));
}

TEST_F(EditorOperationsTest, ADeletedSpawnMarkerIsNotSavedAgain)
{
    CGameObject* marker = ContinuousMarker();
    ASSERT_TRUE(marker);
    // Kept before the deletion, because the settings copies are looked up by the marker's id.
    const std::int32_t id = marker->GetId();
    Editor->Select(*marker);
    Editor->DeleteSelection();
    // Both records must go, the id in the list and the settings under that id, since a save is
    // given this marker data.
    EXPECT_TRUE(Editor->GetMarkers().SpawnMarkerIds.empty());
    EXPECT_EQ(Editor->GetMarkers().SpawnPointCopies.count(id), 0u);
}

TEST_F(EditorOperationsTest, ACopiedSpawnMarkerHasItsOwnSettings)
{
    CGameObject* marker = ContinuousMarker();
    ASSERT_TRUE(marker);
    Editor->Select(*marker);
    Editor->CopySelection();
    ASSERT_EQ(Editor->GetSelection().size(), 1u);
    // After a copy the selection holds the new object in place of the source, so a following move
    // acts on the copy.
    const std::int32_t copy = Editor->GetSelection()[0];
    EXPECT_NE(copy, marker->GetId());
    ExpectNear(PositionOf(ObjectById(copy)), PositionOf(marker));
    ASSERT_EQ(Editor->GetMarkers().SpawnMarkerIds.size(), 2u);
    const auto& copies = Editor->GetMarkers().SpawnPointCopies;
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies.at(copy).get(), copies.at(marker->GetId()).get());
    // Written through the copy's pointer: if the two markers shared one settings object, the
    // original would now read 99 instead of the 4 from the level.
    copies.at(copy)->MaxSpawn = 99;
    EXPECT_EQ(copies.at(marker->GetId())->MaxSpawn, 4);
}

TEST_F(EditorOperationsTest, ACopiedCheckPointIsANewOneThatIsNotFirst)
{
    ASSERT_EQ(Level->GetCheckPoints().size(), 1u);
    // A checkpoint is selected through the object that stands for it in the level.
    Editor->Select(*Level->GetCheckPoints()[0]->Object);
    Editor->CopySelection();
    ASSERT_EQ(Level->GetCheckPoints().size(), 2u);
    const CCheckPoint& copy = *Level->GetCheckPoints()[1];
    EXPECT_FALSE(copy.First);
    ExpectNear(copy.Position, {0.0f, 3.0f, 40.0f});
    ExpectNear(copy.LookAt, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Editor->GetSelection(), std::vector<std::int32_t>{copy.Object->GetId()});
}

TEST_F(EditorOperationsTest, MovingALightMarkerMovesTheLightAndACheckPointFollowsItsObject)
{
    // Index 3, not 0, shows that a marker's place in the id array is also the index of its light
    // in Graphics->Lights.
    const std::int32_t light = Editor->GetMarkers().LightMarkerIds[3];
    Editor->Select(*ObjectById(light));
    Editor->Select(*Level->GetCheckPoints()[0]->Object);
    // Read before the move, since the marker itself changes place.
    const NMath::Vector3 before = PositionOf(ObjectById(light));
    Editor->MoveSelection({1.0f, 2.0f, 3.0f});
    const NMath::Vector4 moved = Graphics->Lights[3];
    ExpectNear({moved.x, moved.y, moved.z}, before + NMath::Vector3(1.0f, 2.0f, 3.0f));
    // The move adds three components; the fourth must still be 0.
    EXPECT_EQ(moved.w, 0.0f);
    // The checkpoint's own Position is updated along with its object: (0, 3, 40) plus (1, 2, 3).
    ExpectNear(Level->GetCheckPoints()[0]->Position, {1.0f, 5.0f, 43.0f});
}

TEST_F(EditorOperationsTest, TwoObjectsTurnAboutTheirCommonCentre)
{
    Editor->Select(*Crates[0]);
    Editor->Select(*Crates[1]);
    // The pivot is the middle of (0, 0, 0) and (4, 0, 0). Crates[0] lies at (-2, 0, 0) from it,
    // which turns to (0, 0, 2) and ends at (2, 0, 2).
    Editor->RotateSelection(0.0f, 3.14159265f / 2.0f, 0.0f, false);
    // A quarter turn about +Y (row vectors: (x, y, z) -> (z, y, -x)) around (2, 0, 0).
    ExpectNear(PositionOf(Crates[0]), {2.0f, 0.0f, 2.0f}, 1e-4f);
    // Here the offset (2, 0, 0) turns to (0, 0, -2). The tolerance covers the sine and cosine of a
    // float quarter turn, which are not exact.
    ExpectNear(PositionOf(Crates[1]), {2.0f, 0.0f, -2.0f}, 1e-4f);
    Editor->ResetSelectionRotation();
    NMath::Matrix identity;
    NMath::MatrixIdentity(identity);
    ExpectNear(Crates[0]->Get<NObject::TransformComponent>()->GetMatrix(), identity);
}

TEST_F(EditorOperationsTest, NewLevelKeepsTheLightsAndNamesTheLevel)
{
    Editor->NewLevel();
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Level->GetName(), "New Level");
    EXPECT_TRUE(Level->GetSpawnPoints().empty());
    // What remains is the five light markers; the crates, the checkpoint's object and the spawn
    // marker are gone. The same CLevel object is emptied, so Level stays usable.
    EXPECT_EQ(Level->GetObjects().size(), 5u);
    for (const std::int32_t id : Editor->GetMarkers().LightMarkerIds)
    {
        EXPECT_TRUE(ObjectById(id));
    }
    EXPECT_TRUE(Editor->GetMarkers().SpawnMarkerIds.empty());
}

TEST_F(EditorOperationsTest, SpawnPointsByType)
{
    Editor->AddSpawnPoint("continuous");
    Editor->AddSpawnPoint("player");
    Editor->AddSpawnPoint("wave");
    EXPECT_EQ(Logs.ErrorCount("SpawnPoint of type: wave does not exist."), 1);
    EXPECT_EQ(Editor->GetMarkers().SpawnMarkerIds.size(), 3u);
    // Index 0 is the marker of the level's own spawn point, 1 the continuous one added here and 2
    // the player one. The refused type adds nothing.
    const std::int32_t added = Editor->GetMarkers().SpawnMarkerIds[1];
    ASSERT_EQ(Editor->GetMarkers().SpawnPointCopies.count(added), 1u);
    EXPECT_EQ(Editor->GetMarkers().SpawnPointCopies.at(added)->SpawnObjectNames,
              std::vector<std::string>{"BasicEnemy"});
}

TEST_F(EditorOperationsTest, ArrowKeysMoveAlongTheCameraAxesWithTheirSteps)
{
    Editor->Select(*Crates[0]);
    // The look lies halfway between +X and -Z, yet a step must follow a single axis and not the
    // diagonal.
    Graphics->GetCamera().Look = NMath::Normalize(NMath::Vector3(0.7f, 0.0f, -0.7f));
    // Held: one unit a frame; forward is +X, right is -Z.
    EditorFrame({NKey::Right}, {NKey::Right});
    ExpectNear(PositionOf(Crates[0]), {0.0f, 0.0f, -1.0f});
    // Control doubles the step: x goes from 0 to 2 in one frame, although Up was already held in
    // the frame before.
    EditorFrame({NKey::Up, NKey::LeftControl}, {NKey::Up});
    ExpectNear(PositionOf(Crates[0]), {2.0f, 0.0f, -1.0f});
    // With Space: half a unit, once per press.
    EditorFrame({NKey::PageUp, NKey::Space});
    // The keys were down in the previous frame too, so this is no new press and adds nothing: y
    // stays 0.5 and does not reach 1.
    EditorFrame({NKey::PageUp, NKey::Space}, {NKey::PageUp, NKey::Space});
    ExpectNear(PositionOf(Crates[0]), {2.0f, 0.5f, -1.0f});
}

TEST_F(EditorOperationsTest, KeysDoNothingWhileADialogHasTheKeyboard)
{
    Editor->Select(*Crates[0]);
    const std::size_t before = Level->GetObjects().size();
    EditorHost.Modal = true;
    // No previous keys are given, so these count as fresh presses. Acting on them would change the
    // object count or the crate's position, which are both checked below.
    EditorFrame({NKey::C, NKey::Right});
    EditorFrame({NKey::Delete});
    EditorHost.Modal = false;
    EXPECT_EQ(Level->GetObjects().size(), before);
    ExpectNear(PositionOf(Crates[0]), {0.0f, 0.0f, 0.0f});
    // The dialog gone, the same keys act.
    EditorFrame({NKey::C});
    EXPECT_EQ(Level->GetObjects().size(), before + 1);
}

TEST_F(EditorOperationsTest, ASelectedObjectThatLeavesTheLevelIsDropped)
{
    Editor->Select(*Crates[0]);
    Level->RemoveObject(Crates[0]->GetId());
    Factory.PurgeDeadObjects();
    // A frame without keys: the update alone must drop the id that no longer leads to an object in
    // the level.
    EditorFrame({});
    EXPECT_TRUE(Editor->GetSelection().empty());
}

TEST_F(EditorOperationsTest, PickingFindsTheNearestObjectByWorldDistance)
{
    // Looking down +X from (-10, 0, 0): the crate at 0 hides the one at 4.
    CGameObject* picked =
        CEditor::PickAlongRay(Level->GetObjects(), {-10.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(picked, Crates[0]);
    // From the other side the order turns round: the crate at 4 is 6 away and the one at 0 is 10
    // away.
    picked = CEditor::PickAlongRay(Level->GetObjects(), {10.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(picked, Crates[1]);
    // A larger crate behind is still behind.
    Crates[1]->Get<NObject::TransformComponent>()->SetScale(3.0f);
    // The centre of the scaled crate is 14 away. Measured in its own space, divided by the scale
    // 3, that would be about 4.7 and would wrongly beat the 10 of the crate in front.
    picked = CEditor::PickAlongRay(Level->GetObjects(), {-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(picked, Crates[0]);
    // A ray 50 units up passes above the objects and gives null.
    EXPECT_FALSE(
        CEditor::PickAlongRay(Level->GetObjects(), {-10.0f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
}
