// The level writer: a save read back and saved again gives the same file and the same level
// (rotations compared as rotations), and each rule of what is written and what is not.

#include "game/LevelWriter.h"
#include "core/NMath.h"
#include "game/EditorComponent.h"
#include "game/LevelLoader.h"
#include "game/LevelTestSupport.h"
#include "sound/SoundComponent.h"
#include "support/MathExpect.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Drives NLevel::SaveLevelDefinition and checks the XML it leaves in the temporary level folder,
// either as text, as a parsed tree or by loading it again. A test loads a level, may call
// PlaceMarkers to put the editor's marker objects into it, saves it under a name, then reads the
// result through Saved or SavedRoot. The markers stand among the level's ordinary objects, so the
// ids in Markers are what tells them apart from content. Markers describes the level that was
// current when it was filled, so it has to be filled again after each load.
class LevelWriterTest : public LevelTest
{
protected:
    void TearDown() override
    {
        // The behaviour writer is a hook outside the fixture, so one set by a test would otherwise
        // still be called in the tests after it. The marker copies are dropped here too, before
        // the base class takes down the level manager and the object factory.
        NLevel::SetBehaviorElementWriter(nullptr);
        Markers = NLevel::SEditorMarkers();
        LevelTest::TearDown();
    }

    // What the editor does when it is switched on: a marker for each light and spawn point
    // of the current level, with copies of the continuous spawn points.
    void PlaceMarkers()
    {
        // Starting from empty markers drops the ids and copies of the level that was current
        // before; the round trip test calls this once for each level it loads.
        Markers = NLevel::SEditorMarkers();
        CLevel* level = Levels.GetCurrentLevel();
        // The markers go in by light index first and by spawn point order after that. Two levels
        // with the same content therefore get their markers at the same places in the object list,
        // which the round trip test needs to compare objects by index.
        for (int i = 0; i < 5; ++i)
        {
            CGameObject* marker = Factory.CreateObject("sphere");
            const NMath::Vector4 light = Graphics->Lights[std::size_t(i)];
            marker->Get<NObject::TransformComponent>()->SetPosition({light.x, light.y, light.z});
            Markers.LightMarkerIds[std::size_t(i)] = marker->GetId();
            level->AddObject(marker);
        }
        std::vector<const NLevel::CSpawnPoint*> points;
        for (const auto& spawnPoint : level->GetSpawnPoints())
        {
            points.push_back(spawnPoint.get());
        }
        for (const NLevel::CSpawnPoint* spawnPoint : points)
        {
            const bool player = spawnPoint->GetType() == NLevel::CSpawnPoint::kPlayer;
            CGameObject* marker =
                Factory.CreateObject(player ? "playerspawnpoint" : "continuousspawnpoint");
            marker->Get<NObject::TransformComponent>()->SetPosition(spawnPoint->GetPosition());
            Markers.SpawnMarkerIds.push_back(marker->GetId());
            level->AddObject(marker);
            if (!player)
            {
                // The marker's id leads to a copy of its own, which carries the rate, limits and
                // object names that the marker object has no place for. The cast has no check at
                // run time: whatever is not a player spawn point is taken to be a continuous one.
                Markers.SpawnPointCopies[marker->GetId()] =
                    std::make_unique<NLevel::CContinuousSpawnPoint>(
                        static_cast<const NLevel::CContinuousSpawnPoint&>(*spawnPoint));
            }
        }
    }

    std::string Saved(const std::string& file) const
    {
        // Binary mode keeps the bytes as they are on disk, so two saves can be compared exactly. A
        // file that cannot be opened gives an empty string, not an error, which is why tests check
        // for emptiness.
        std::ifstream in(Folder.Path() / kLevelFolder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The saved file's root, parsed.
    const TiXmlElement* SavedRoot(const std::string& file)
    {
        // The returned element belongs to Document, so it and all elements reached from it are
        // good only until the next call. The result is null when the text has no Level root, for
        // instance when the file is missing.
        Document = TiXmlDocument();
        Document.Parse(Saved(file).c_str());
        return Document.FirstChildElement("Level");
    }

    // Left empty unless a test fills it, and then the save has no marker to take a light or spawn
    // point from.
    NLevel::SEditorMarkers Markers;
    TiXmlDocument Document;
};

// One level with each kind of section the round trip has to carry, plus two that a save does not
// give back: the crate's Color and the Group element. The crate's rotation is 45 degrees about y
// (w is the cosine of 22.5 degrees, 0.9238795); the floor's four halves are 120 degrees about the
// diagonal (1, 1, 1), so that more than one axis is involved. Tests rely on the order here: the
// crate is object 0 and the continuous spawn point is spawn point 1.
const std::string kRich =
    "<Music><Song>song1.mp3</Song><Song>titlescreen.mp3</Song></Music>"
    "<Skybox><LeftTexture>skybox1_left.png</LeftTexture><FrontTexture>skybox1_front.png"
    "</FrontTexture><RightTexture>skybox1_right.png</RightTexture><BackTexture>"
    "skybox1_back.png</BackTexture><BottomTexture>skybox1_bottom.png</BottomTexture>"
    "<TopTexture>skybox1_top.png</TopTexture></Skybox>"
    "<Mode>elimination</Mode><TimeLimit value=\"75.5\"/>"
    "<Object><Type>crate</Type><Texture>wood.png</Texture><Paintable>true</Paintable>"
    "<AmbientSound volume=\"0.5\">speed.wav</AmbientSound>"
    "<Position><x value=\"1.5\"/><y value=\"2\"/><z value=\"-3.25\"/></Position>"
    "<Rotation><w value=\"0.9238795\"/><x value=\"0\"/><y value=\"0.3826834\"/><z value=\"0\"/>"
    "</Rotation><Color a=\"1\" r=\"1\" g=\"0\" b=\"0\"/></Object>"
    "<Object><Type>floor</Type><Position><x value=\"0\"/><y value=\"-1\"/><z value=\"0\"/>"
    "</Position><Rotation><w value=\"0.5\"/><x value=\"0.5\"/><y value=\"0.5\"/>"
    "<z value=\"0.5\"/></Rotation></Object>"
    "<Object><Type>goal</Type><Position><x value=\"0\"/><y value=\"3\"/><z value=\"90\"/>"
    "</Position></Object>"
    "<CheckPoint><First/><Position><x value=\"0\"/><y value=\"3\"/><z value=\"0\"/>"
    "</Position><LookAt><x value=\"0\"/><y value=\"0\"/><z value=\"1\"/></LookAt></CheckPoint>"
    "<CheckPoint><Position><x value=\"0\"/><y value=\"3\"/><z value=\"40\"/></Position>"
    "<LookAt><x value=\"1\"/><y value=\"0\"/><z value=\"0\"/></LookAt></CheckPoint>"
    "<SpawnPoint><Type>Player</Type><Position><x value=\"0\"/><y value=\"3\"/><z value=\"-10\"/>"
    "</Position><Facing><x value=\"0\"/><y value=\"0\"/><z value=\"1\"/></Facing></SpawnPoint>"
    "<SpawnPoint><Type>Continuous</Type><Position><x value=\"20\"/><y value=\"5\"/>"
    "<z value=\"20\"/></Position><SpawnRate value=\"2.5\"/><MaxConcurrent value=\"3\"/>"
    "<MaxSpawn value=\"4\"/><SpawnObject>BasicEnemy</SpawnObject><SpawnObject>crate"
    "</SpawnObject></SpawnPoint>"
    "<Light><Index value=\"1\"/><Position><x value=\"10\"/><y value=\"50\"/><z value=\"10\"/>"
    "</Position></Light>"
    "<Group><Type>SLine</Type><Object><Type>pillar</Type><Position><x value=\"-20\"/>"
    "<y value=\"0\"/><z value=\"0\"/></Position></Object><PosDeltaX value=\"0\"/>"
    "<PosDeltaY value=\"0\"/><PosDeltaZ value=\"10\"/><ObjectCount value=\"2\"/></Group>";

// Rotations agree when they turn the axes the same way (the quaternion's sign may differ).
void ExpectSameRotation(const CGameObject* a, const CGameObject* b)
{
    // The file keeps six decimals, so 0.3826834 would come back as 0.382683. The matrices can only
    // agree within a small tolerance.
    ExpectNear(a->Get<NObject::TransformComponent>()->GetMatrix(),
               b->Get<NObject::TransformComponent>()->GetMatrix(), 2e-5f);
}
} // namespace

TEST_F(LevelWriterTest, WriteReadWriteGivesTheSameFileAndTheSameLevel)
{
    ASSERT_TRUE(Load("rich", kRich));
    PlaceMarkers();
    NLevel::SaveLevelDefinition(Markers, "first");
    // Nothing registers this name in the test, so the load succeeds only because the save did.
    ASSERT_TRUE(Levels.LoadLevel("first"));
    const std::string once = Saved("first.xml");
    ASSERT_FALSE(once.empty());
    // The first save's level, with its markers, to compare the second's against.
    CLevel* first = Levels.GetCurrentLevel();
    PlaceMarkers();
    // The pointers are copied into a list of their own so that the comparison below does not go
    // through the first level once the second is current.
    std::vector<const CGameObject*> firstObjects(first->GetObjects().begin(),
                                                 first->GetObjects().end());
    NLevel::SaveLevelDefinition(Markers, "second");
    const std::string twice = Saved("second.xml");
    std::string expected = once;
    const std::string from = "<LevelName>first</LevelName>";
    // The level's name is the one difference allowed between the two files. If the element were
    // missing, find would give npos and replace would throw, failing the test.
    expected.replace(expected.find(from), from.size(), "<LevelName>second</LevelName>");
    EXPECT_EQ(twice, expected);

    // The level read back has what the writer keeps.
    ASSERT_TRUE(Levels.LoadLevel("second"));
    CLevel* second = Levels.GetCurrentLevel();
    PlaceMarkers();
    // Both lists hold their markers by now. A marker saved as an ordinary object would make the
    // second level longer than the first.
    ASSERT_EQ(second->GetObjects().size(), firstObjects.size());
    for (std::size_t i = 0; i < firstObjects.size(); ++i)
    {
        const CGameObject* a = firstObjects[i];
        const CGameObject* b = second->GetObjects()[i];
        SCOPED_TRACE(a->GetName());
        EXPECT_EQ(CGameObject::GetBaseName(*a), CGameObject::GetBaseName(*b));
        ExpectNear(PositionOf(a), PositionOf(b));
        ExpectSameRotation(a, b);
        const auto* meshA = NObject::CMeshComponent::Of(*a);
        const auto* meshB = NObject::CMeshComponent::Of(*b);
        // The negations turn the pointers into booleans: either both objects have a mesh or
        // neither has. Comparing the pointers themselves would fail, as the components are
        // different ones.
        ASSERT_EQ(!meshA, !meshB);
        if (meshA)
        {
            EXPECT_EQ(meshA->GetTextureName(), meshB->GetTextureName());
            EXPECT_EQ(meshA->IsPaintable(), meshB->IsPaintable());
        }
    }
    EXPECT_EQ(second->ModeNumber, 0);
    EXPECT_FLOAT_EQ(second->TimeLimit, 75.5f);
    EXPECT_EQ(second->GetSongs(), (std::vector<std::string>{"song1.mp3", "titlescreen.mp3"}));
    ASSERT_EQ(second->GetCheckPoints().size(), 2u);
    EXPECT_TRUE(second->GetCheckPoints()[0]->First);
    ExpectNear(second->GetCheckPoints()[1]->LookAt, {1, 0, 0});
    ASSERT_EQ(second->GetSpawnPoints().size(), 2u);
    const auto& spawn =
        static_cast<const NLevel::CContinuousSpawnPoint&>(*second->GetSpawnPoints()[1]);
    EXPECT_EQ(spawn.SpawnObjectNames, (std::vector<std::string>{"BasicEnemy", "crate"}));
    EXPECT_EQ(spawn.MaxConcurrent, 3);
    EXPECT_EQ(spawn.MaxSpawn, 4);
    EXPECT_FLOAT_EQ(spawn.SpawnRate, 2.5f);
    const auto* sound = second->GetObjects()[0]->Get<NObject::CSoundComponent>();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetAmbientName(), "speed.wav");
    EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.5f);
    // Tints are not kept.
    EXPECT_EQ(NObject::CMeshComponent::Of(*second->GetObjects()[0])->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(LevelWriterTest, NumbersAreWrittenWithSixDecimals)
{
    ASSERT_TRUE(Load("rich", kRich));
    NLevel::SaveLevelDefinition(Markers, "numbers");
    const TiXmlElement* root = SavedRoot("numbers.xml");
    ASSERT_TRUE(root);
    const TiXmlElement* crate = root->FirstChildElement("Object");
    ASSERT_TRUE(crate);
    EXPECT_STREQ(crate->FirstChildElement("Paintable")->GetText(), "true");
    EXPECT_STREQ(crate->FirstChildElement("AmbientSound")->Attribute("volume"), "0.500000");
    EXPECT_STREQ(crate->FirstChildElement("AmbientSound")->GetText(), "speed.wav");
    EXPECT_STREQ(crate->FirstChildElement("Position")->FirstChildElement("x")->Attribute("value"),
                 "1.500000");
    EXPECT_STREQ(crate->FirstChildElement("Position")->FirstChildElement("z")->Attribute("value"),
                 "-3.250000");
    const TiXmlElement* rotation = crate->FirstChildElement("Rotation");
    ASSERT_TRUE(rotation);
    EXPECT_STREQ(rotation->FirstChildElement()->Value(), "w");
    EXPECT_STREQ(root->FirstChildElement("TimeLimit")->Attribute("value"), "75.500000");
    EXPECT_EQ(NLevel::FormatFloat(1.5f), "1.500000");
    // The value rounds to zero at six decimals but keeps its minus sign, as printf's %f does.
    EXPECT_EQ(NLevel::FormatFloat(-0.0000004f), "-0.000000");
    EXPECT_FALSE(crate->FirstChildElement("Velocity"));
    EXPECT_FALSE(crate->FirstChildElement("Color"));
    EXPECT_FALSE(root->FirstChildElement("Group"));
}

TEST_F(LevelWriterTest, AnEmptyNameWritesOverTheFileTheLevelCameFrom)
{
    WriteLevel("Level1.xml", LevelText("level1", "<Object><Type>crate</Type></Object>"));
    ASSERT_TRUE(Levels.LoadLevelList());
    ASSERT_TRUE(Levels.LoadLevel("level1"));
    Levels.GetCurrentLevel()->AddObject(Factory.CreateObject("pillar"));
    NLevel::SaveLevelDefinition(Markers, "");
    // The file on disk has a capital L while the level's name has none. A path built from the name
    // would make a second file on a file system that tells case apart, so the save has to use the
    // path the level was registered with.
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / kLevelFolder / "level1.xml"));
    const std::string saved = Saved("Level1.xml");
    EXPECT_NE(saved.find("<Type>pillar</Type>"), std::string::npos);
    EXPECT_NE(saved.find("<LevelName>level1</LevelName>"), std::string::npos);
    EXPECT_EQ(Levels.GetLevelPath("level1"), std::string(kLevelFolder) + "Level1.xml");
}

TEST_F(LevelWriterTest, TheCurrentLevelsNameOrSpacesWriteOverItsFileANewNameMakesANewOne)
{
    WriteLevel("Level1.xml", LevelText("level1", "<Object><Type>crate</Type></Object>"));
    ASSERT_TRUE(Levels.LoadLevelList());
    ASSERT_TRUE(Levels.LoadLevel("level1"));
    // The first two match the current level's name with case ignored; the last is only spaces and
    // counts as no name at all.
    for (const char* name : {"level1", "LEVEL1", "   "})
    {
        NLevel::SaveLevelDefinition(Markers, name);
        EXPECT_FALSE(std::filesystem::exists(Folder.Path() / kLevelFolder / "level1.xml")) << name;
        EXPECT_FALSE(std::filesystem::exists(Folder.Path() / kLevelFolder / "LEVEL1.xml")) << name;
        EXPECT_FALSE(std::filesystem::exists(Folder.Path() / kLevelFolder / "   .xml")) << name;
    }
    // Renamed (as a new level is), it goes to a file of its own.
    Levels.GetCurrentLevel()->SetName("New Level");
    // With no name given the level's own is used. As no file is registered for the new one, the
    // save makes New Level.xml and the old file keeps its crate.
    NLevel::SaveLevelDefinition(Markers, "");
    EXPECT_FALSE(Saved("New Level.xml").empty());
    EXPECT_NE(Saved("Level1.xml").find("<Type>crate</Type>"), std::string::npos);
    EXPECT_EQ(Logs.ErrorCount("Could not be saved"), 0);
}

TEST_F(LevelWriterTest, AWriteThatFailsPartWayLeavesTheSavedLevelAsItWas)
{
    WriteLevel("Level1.xml", LevelText("level1", "<Object><Type>crate</Type></Object>"));
    ASSERT_TRUE(Levels.LoadLevelList());
    ASSERT_TRUE(Levels.LoadLevel("level1"));
    const std::string before = Saved("Level1.xml");
    // A file size limit makes the write fail after its first bytes, as a full disk would.
    struct rlimit old
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write call return an error that the writer can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. In LevelText's
    // layout the header, the root tag and the name take 61 bytes, so 64 is passed as soon as the
    // objects begin.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    NLevel::SaveLevelDefinition(Markers, "");
    // The limit covers every file the process writes, so it is lifted before anything is checked,
    // and before the signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Logs.ErrorCount("Level level1 Could not be saved"), 1);
    EXPECT_EQ(Saved("Level1.xml"), before);
    // Nothing half-written is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path() / kLevelFolder))
    {
        EXPECT_EQ(entry.path().filename(), "Level1.xml");
    }
}

TEST_F(LevelWriterTest, TheAutomaticSaveRegistersItsLevel)
{
    ASSERT_TRUE(Load("a", "<Object><Type>crate</Type></Object>"));
    NLevel::SaveLevelDefinition(Markers, "AutoSave");
    EXPECT_FALSE(Saved("AutoSave.xml").empty());
    // The name is registered in lower case while the path keeps the capitals it was saved with;
    // the load below finds it in any case.
    EXPECT_EQ(Levels.GetLevelPath("autosave"), std::string(kLevelFolder) + "AutoSave.xml");
    EXPECT_EQ(Levels.GetLevelNames().back(), "autosave");
    EXPECT_TRUE(Levels.LoadLevel("AUTOSAVE"));
}

TEST_F(LevelWriterTest, WhatIsLeftOut)
{
    ASSERT_TRUE(Load("a", "<Object><Type>crate</Type></Object><Object><Type>crate</Type>"
                          "</Object><Object><Type>invisiblewall</Type></Object>"
                          "<SpawnPoint><Type>Continuous</Type><SpawnObject>BasicEnemy"
                          "</SpawnObject></SpawnPoint>"));
    CLevel* level = Levels.GetCurrentLevel();
    // Five names where a skybox has six faces: an incomplete set gives no Skybox element.
    level->SetSkyboxTextures({"a.png", "b.png", "c.png", "d.png", "e.png"});
    // The second crate stands as the editor's dummy marker; a continuous marker without its
    // copy, and a texture without a name.
    Markers.DummySpawnMarkers.push_back(level->GetObjects()[1]->GetId());
    CGameObject* orphan = Factory.CreateObject("continuousspawnpoint");
    level->AddObject(orphan);
    // This marker is listed but has no entry in SpawnPointCopies, so there is nothing to write a
    // spawn point from. The level's own continuous spawn point is not written either, since no
    // marker stands for it.
    Markers.SpawnMarkerIds.push_back(orphan->GetId());
    NObject::CMeshComponent::Of(*level->GetObjects()[0])->SetTexture("");
    // The renderer's reports of a texture without a name are not the writer's.
    Logs.Clear();
    NLevel::SaveLevelDefinition(Markers, "left");
    const TiXmlElement* root = SavedRoot("left.xml");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->FirstChildElement("Music"));
    EXPECT_FALSE(root->FirstChildElement("Skybox"));
    EXPECT_FALSE(root->FirstChildElement("Mode"));
    EXPECT_FALSE(root->FirstChildElement("TimeLimit"));
    EXPECT_FALSE(root->FirstChildElement("SpawnPoint"));
    int objects = 0;
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object"))
    {
        ++objects;
        EXPECT_STREQ(object->FirstChildElement("Type")->GetText(), "crate");
        EXPECT_FALSE(object->FirstChildElement("Texture"));
    }
    // Of two crates, a wall and the orphan marker only the first crate remains: the second is
    // listed as a dummy, and the invisible wall is left out as well.
    EXPECT_EQ(objects, 1);
    EXPECT_TRUE(root->FirstChildElement("DeathSphere"));
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(LevelWriterTest, TheDeathSphereWrittenIsTheOneAroundTheObjects)
{
    ASSERT_TRUE(Load("a", "<Object><Type>crate</Type>" + Vector("Position", -10, 0, 0) +
                              "</Object><Object><Type>crate</Type>" + Vector("Position", 10, 0, 0) +
                              "</Object><DeathSphere>" + Vector("Center", 0, 0, 0) +
                              "<Radius value=\"1\"/></DeathSphere>"));
    NLevel::SaveLevelDefinition(Markers, "sphere");
    // Saving also replaces the level's own sphere. The document gave radius 1; crates at x -10 and
    // 10 put the centre at 0 and the radius at 10 plus one crate's radius.
    const Physics_::Sphere& sphere = Levels.GetCurrentLevel()->GetDeathSphere();
    ExpectNear(sphere.GetCenter(), {0, 0, 0});
    const float crateRadius =
        NObject::CMeshComponent::Of(*Levels.GetCurrentLevel()->GetObjects()[0])->GetRadius();
    EXPECT_NEAR(sphere.GetRadius(), 10.0f + crateRadius, 1e-4f);
    EXPECT_NE(Saved("sphere.xml").find(NLevel::FormatFloat(10.0f + crateRadius)),
              std::string::npos);
}

TEST_F(LevelWriterTest, BehavioursComeFromTheEditorsWriters)
{
    ASSERT_TRUE(Load("a", "<Object><Type>crate</Type></Object><Object><Type>pillar</Type>"
                          "</Object>"));
    // The editor's writers: one machine for the crate, nothing for the pillar.
    NLevel::SetBehaviorElementWriter(
        [](const NObject::CEditorComponent& component, TiXmlElement& behavior)
        {
            // The crate has no Position, so its start x is 0 and it gets a machine. The pillar is
            // turned away by the Hover flag set below, which leaves its Behavior element empty,
            // and an empty one is not saved.
            if (component.StartPose.m[3][0] == 0.0f && !component.Hover)
            {
                TiXmlElement machine("StateMachine");
                // TinyXML inserts a copy and returns a pointer to it, so the text goes into the
                // copy inside machine. For the same reason machine has to be complete before it is
                // inserted into behavior.
                machine.InsertEndChild(TiXmlElement("Name"))->InsertEndChild(TiXmlText("HoverFSM"));
                behavior.InsertEndChild(machine);
            }
        });
    Levels.GetCurrentLevel()->GetObjects()[1]->Get<NObject::CEditorComponent>()->Hover = true;
    NLevel::SaveLevelDefinition(Markers, "behaviours");
    const TiXmlElement* root = SavedRoot("behaviours.xml");
    ASSERT_TRUE(root);
    const TiXmlElement* crate = root->FirstChildElement("Object");
    const TiXmlElement* pillar = crate->NextSiblingElement("Object");
    ASSERT_TRUE(crate->FirstChildElement("Behavior"));
    EXPECT_TRUE(crate->FirstChildElement("Behavior")->FirstChildElement("StateMachine"));
    EXPECT_FALSE(pillar->FirstChildElement("Behavior"));
}

TEST_F(LevelWriterTest, AFileThatCannotBeWrittenIsLoggedAndNotRegistered)
{
    ASSERT_TRUE(Load("a", ""));
    // A directory with the file's name makes the save fail whatever the user's rights are.
    std::filesystem::create_directories(Folder.Path() / kLevelFolder / "blocked.xml");
    const std::size_t names = Levels.GetLevelNames().size();
    NLevel::SaveLevelDefinition(Markers, "blocked");
    EXPECT_EQ(Logs.ErrorCount("Level blocked Could not be saved"), 1);
    // From the level folder this path would lead two levels up, to outside.xml in the temporary
    // folder's root. The save is refused and logged like any other failure, and the list of names
    // stays as long as it was.
    NLevel::SaveLevelDefinition(Markers, "../../outside");
    EXPECT_EQ(Logs.ErrorCount("Level ../../outside Could not be saved"), 1);
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "outside.xml"));
    EXPECT_EQ(Levels.GetLevelNames().size(), names);
}
