// The level reader: a table of small level files, each element and each malformed case, with
// what it makes and what it logs; and the pieces that need a closer look (rotations and start
// poses, groups and the object cap, checkpoints' behaviours, the credits level).

#include "ai/AIComponent.h"
#include "ai/StateMachineBehavior.h"
#include "core/NMath.h"
#include "game/EditorComponent.h"
#include "game/LevelLoader.h"
#include "game/LevelRecords.h"
#include "game/LevelTestSupport.h"
#include "object/GraphicsComponent.h"
#include "physics/CollisionComponent.h"
#include "sound/SoundComponent.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Reading goes through the level manager's own load, not straight to the reader, so the tests can
// also check what a file did to the graphics, the sound and the log.
class LevelReaderTest : public LevelTest
{
protected:
    // Reads the body as a level file into a fresh level of the level manager, as LoadLevel
    // does; the mode the file chose is left in Mode.
    CLevel* Read(const std::string& body, const std::string& name = "fixture")
    {
        // Each call overwrites the same file, so a test may read many bodies in turn; the name,
        // not the path, is what the manager loads by.
        const std::string path = WriteLevel("fixture.xml", LevelText(name, body));
        Levels.RegisterLevel(path, name);
        if (!Levels.LoadLevel(name))
        {
            return nullptr;
        }
        Mode = Levels.GetGameMode() ? Levels.GetGameMode()->GetModeNumber() : -1;
        return Levels.GetCurrentLevel();
    }

    // Builds one Object element, with the children placed after its Type.
    static std::string Object(const std::string& type, const std::string& children = {})
    {
        return "<Object><Type>" + type + "</Type>" + children + "</Object>";
    }

    // The mode number of the last level read; -1 before the first read, or when the manager has no
    // game mode.
    std::int32_t Mode = -1;
};

// One row of the table test: a level body, a look at the level it made, and what the log must
// hold. A row that gives no log text demands that no error is logged.
struct SReadCase
{
    // Names the row in the trace, so a failure says which body it came from.
    const char* what;
    std::string body;
    // What the level holds afterwards.
    std::function<void(const CLevel&)> check;
    // A text every logged error must contain; nullptr: nothing may be logged; empty: the
    // XML helpers decide whether a bad number is reported.
    const char* logged = nullptr;
};

// Gives nullptr for a null object as well as for one without a mesh, such as a sprite, so callers
// can test both in one step.
NObject::CMeshComponent* Mesh(const CGameObject* object)
{
    return object ? NObject::CMeshComponent::Of(*object) : nullptr;
}
} // namespace

TEST_F(LevelReaderTest, EachElementAndEachMalformedCase)
{
    const auto V = [](const char* name, float x, float y, float z)
    { return Vector(name, x, y, z); };
    // Each row is read into a fresh level, so no row depends on another. The bodies that choose
    // elimination without holding a goal expect the FOREVA report for that reason.
    const std::vector<SReadCase> cases = {
        {"an object takes its position",
         "<Object><Type>crate</Type>" + V("Position", 1, 2, 3) + "</Object>",
         [](const CLevel& level)
         {
             // A failed ASSERT leaves only this lambda; the loop still goes on to the log check
             // and the remaining rows.
             ASSERT_EQ(level.GetObjects().size(), 1u);
             ExpectNear(PositionOf(level.GetObjects()[0]), {1, 2, 3});
         }},
        {"definition names match in any case", "<Object><Type>CRATE</Type></Object>",
         [](const CLevel& level) { EXPECT_EQ(level.GetObjects().size(), 1u); }},
        {"element names of the root in any case",
         "<OBJECT><Type>crate</Type></OBJECT>"
         "<object><Type>crate</Type></object>",
         [](const CLevel& level) { EXPECT_EQ(level.GetObjects().size(), 2u); }},
        {"an unknown definition adds nothing", "<Object><Type>nosuchthing</Type></Object>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }, "nosuchthing"},
        {"an object without a Type is skipped", "<Object>" + V("Position", 1, 2, 3) + "</Object>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }, "without a Type"},
        {"an empty Type is absent", "<Object><Type></Type></Object>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }, "without a Type"},
        {"texture, paintable flag and tint of a mesh",
         "<Object><Type>crate</Type><Texture>wood.png</Texture><Paintable>FALSE</Paintable>"
         "<Color a=\"1\" r=\"0.5\" g=\"0\" b=\"2\"/></Object>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetObjects().size(), 1u);
             const NObject::CMeshComponent* mesh = Mesh(level.GetObjects()[0]);
             ASSERT_TRUE(mesh);
             EXPECT_EQ(mesh->GetTextureName(), "wood.png");
             // The file says FALSE in capitals, so the flag's text is matched in any case.
             EXPECT_FALSE(mesh->IsPaintable());
             // The bytes are alpha, red, green and blue from the top: 1 gives FF, 0.5 rounds to
             // 80, 0 gives 00, and 2 is clamped to FF. In the later row where red is no number,
             // that channel comes out as FF, so an unreadable one counts as 1.
             EXPECT_EQ(mesh->GetColor(), 0xFF8000FFu);
         }},
        {"an empty Texture is absent", "<Object><Type>crate</Type><Texture/></Object>",
         [](const CLevel& level)
         { EXPECT_EQ(Mesh(level.GetObjects().at(0))->GetTextureName(), "crate.png"); }},
        {"a texture name that climbs out is refused",
         "<Object><Type>crate</Type><Texture>../../../etc/passwd</Texture></Object>",
         [](const CLevel& level)
         { EXPECT_EQ(Mesh(level.GetObjects().at(0))->GetTextureName(), "crate.png"); },
         "is refused"},
        {"an absolute texture name is refused",
         "<Object><Type>crate</Type><Texture>/tmp/x.png</Texture></Object>",
         [](const CLevel& level)
         { EXPECT_EQ(Mesh(level.GetObjects().at(0))->GetTextureName(), "crate.png"); },
         "is refused"},
        {"texture and tint leave a sprite alone",
         "<Object><Type>JumpIcon</Type><Texture>wood.png</Texture><Color a=\"0\" r=\"0\" "
         "g=\"0\" b=\"0\"/></Object>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetObjects().size(), 1u);
             // The sprite has no mesh component to take the texture or the tint; the object is
             // still made, and nothing is logged.
             EXPECT_FALSE(Mesh(level.GetObjects()[0]));
         }},
        {"a colour channel that is no number",
         "<Object><Type>crate</Type><Color a=\"1\" r=\"red\" g=\"0\" b=\"0\"/></Object>",
         [](const CLevel& level)
         { EXPECT_EQ(Mesh(level.GetObjects().at(0))->GetColor(), 0xFFFF0000u); },
         "is not a number"},
        {"an ambient sound gives the object a sound component",
         "<Object><Type>crate</Type><AmbientSound volume=\"0.5\">speed.wav</AmbientSound>"
         "</Object>",
         [](const CLevel& level)
         {
             // The element itself is what adds the component: the same crate with a refused sound
             // name, in the next row, has none.
             const auto* sound = level.GetObjects().at(0)->Get<NObject::CSoundComponent>();
             ASSERT_TRUE(sound);
             EXPECT_EQ(sound->GetAmbientName(), "speed.wav");
             EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.5f);
         }},
        {"a sound name that climbs out is refused",
         "<Object><Type>crate</Type><AmbientSound volume=\"1\">..\\..\\x.wav</AmbientSound>"
         "</Object>",
         [](const CLevel& level)
         { EXPECT_FALSE(level.GetObjects().at(0)->Get<NObject::CSoundComponent>()); },
         "is refused"},
        {"velocity of a moving object",
         "<Object><Type>BasicEnemy</Type>" + V("Velocity", 4, 5, 6) + "</Object>",
         [](const CLevel& level)
         {
             ExpectNear(level.GetObjects().at(0)->Get<NObject::MotionComponent>()->GetVelocity(),
                        {4, 5, 6});
         }},
        {"every object gets an editor component and its collider rewraps",
         "<Object><Type>crate</Type></Object>",
         [](const CLevel& level)
         {
             const CGameObject* object = level.GetObjects().at(0);
             EXPECT_TRUE(object->Get<NObject::CEditorComponent>());
             // The flag lets the collider's box be fitted again to the object as the level placed
             // it.
             EXPECT_TRUE(
                 object->Get<NObject::CollisionComponent>()->GetTransformProperties().RewrapAABB);
         }},
        {"a file without Mode plays head to goal", "",
         [](const CLevel& level) { EXPECT_EQ(level.ModeNumber, 1); }},
        {"Mode in capitals", "<Mode>ELIMINATION</Mode>",
         [](const CLevel& level) { EXPECT_EQ(level.ModeNumber, 0); }, "FOREVA"},
        {"Mode head_to_goal", "<Mode>elimination</Mode><Mode>head_to_goal</Mode>",
         [](const CLevel& level) { EXPECT_EQ(level.ModeNumber, 1); }},
        {"any other Mode text leaves the choice", "<Mode>elimination</Mode><Mode>deathmatch</Mode>",
         [](const CLevel& level) { EXPECT_EQ(level.ModeNumber, 0); }, "FOREVA"},
        {"a time limit", "<TimeLimit value=\"90\"/>",
         [](const CLevel& level) { EXPECT_FLOAT_EQ(level.TimeLimit, 90.0f); }},
        {"a time limit that is no number", "<TimeLimit value=\"soon\"/>",
         [](const CLevel& level) { EXPECT_FLOAT_EQ(level.TimeLimit, 0.0f); }, ""},
        {"a player spawn point with its camera angles",
         "<SpawnPoint><Type>Player</Type>" + V("Position", 1, 2, 3) + V("Facing", 0, 0, -1) +
             "<CameraFacing pitch=\"10\" yaw=\"90\" roll=\"0\"/></SpawnPoint>",
         [](const CLevel& level)
         {
             const NLevel::CPlayerSpawnPoint* spawn = level.FindPlayerSpawnPoint();
             ASSERT_TRUE(spawn);
             ExpectNear(spawn->Position, {1, 2, 3});
             ExpectNear(spawn->Facing, {0, 0, -1});
             // The file gives the camera angles in degrees and the spawn point keeps radians: 10
             // becomes about 0.1745 and 90 about 1.5708.
             EXPECT_NEAR(spawn->Pitch, 0.17453292f, 1e-6f);
             EXPECT_NEAR(spawn->Yaw, 1.5707963f, 1e-6f);
         }},
        {"spawn point types are compared exactly",
         "<SpawnPoint><Type>player</Type></SpawnPoint><SpawnPoint><Type>Wave</Type></SpawnPoint>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetSpawnPoints().empty()); }},
        {"a continuous spawn point and its names in order",
         "<SpawnPoint><Type>Continuous</Type>" + V("Position", 5, 0, 5) +
             "<SpawnRate value=\"2\"/><MaxConcurrent value=\"3\"/><MaxSpawn value=\"-1\"/>"
             "<SpawnObject>BasicEnemy</SpawnObject><SpawnObject>crate</SpawnObject>"
             "<SpawnObject/></SpawnPoint>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetSpawnPoints().size(), 1u);
             const auto& spawn =
                 static_cast<const NLevel::CContinuousSpawnPoint&>(*level.GetSpawnPoints()[0]);
             EXPECT_EQ(spawn.MaxConcurrent, 3);
             EXPECT_EQ(spawn.MaxSpawn, -1);
             EXPECT_FLOAT_EQ(spawn.SpawnRate, 2.0f);
             // The empty SpawnObject is left out and logged, while the others keep their order and
             // their spelling, capitals included.
             EXPECT_EQ(spawn.SpawnObjectNames, (std::vector<std::string>{"BasicEnemy", "crate"}));
             // The count for elimination follows the spawn point's MaxSpawn, so an unlimited point
             // makes it -1.
             EXPECT_EQ(level.GetEliminationCount(), -1);
         },
         "empty SpawnObject"},
        {"lights 0 to 4 only",
         "<Light><Index value=\"2\"/>" + V("Position", 7, 8, 9) +
             "</Light><Light><Index value=\"5\"/>" + V("Position", 1, 1, 1) + "</Light><Light>" +
             V("Position", 1, 1, 1) + "</Light>",
         nullptr},
        {"a death sphere",
         "<DeathSphere>" + V("Center", 1, 2, 3) + "<Radius value=\"50\"/></DeathSphere>",
         [](const CLevel& level)
         {
             ExpectNear(level.GetDeathSphere().GetCenter(), {1, 2, 3});
             EXPECT_FLOAT_EQ(level.GetDeathSphere().GetRadius(), 50.0f);
             EXPECT_EQ(level.GetDeathSphere().GetBoundingID(), 21);
         }},
        {"a death sphere of empty children", "<DeathSphere/>",
         [](const CLevel& level) { EXPECT_FLOAT_EQ(level.GetDeathSphere().GetRadius(), 0.0f); }},
        {"six skybox names",
         "<Skybox><LeftTexture>a.png</LeftTexture><FrontTexture>b.png"
         "</FrontTexture><RightTexture>c.png</RightTexture><BackTexture>"
         "d.png</BackTexture><BottomTexture>e.png</BottomTexture>"
         "<TopTexture>f.png</TopTexture></Skybox>",
         [](const CLevel& level)
         {
             // The names are kept in the order left, front, right, back, bottom, top, the same
             // order as the defaults.
             EXPECT_EQ(
                 level.GetSkyboxTextures(),
                 (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"}));
         }},
        {"five skybox names give the defaults",
         "<Skybox><LeftTexture>a.png</LeftTexture><FrontTexture>b.png</FrontTexture>"
         "<RightTexture>c.png</RightTexture><BackTexture>d.png</BackTexture><BottomTexture>"
         "e.png</BottomTexture></Skybox>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetSkyboxTextures().size(), 6u);
             // The first name is the default and not a.png: one missing texture discards the five
             // that were given.
             EXPECT_EQ(level.GetSkyboxTextures()[0], "skybox1_left.png");
             EXPECT_EQ(level.GetSkyboxTextures()[5], "skybox1_top.png");
         },
         "no usable TopTexture"},
        {"music",
         "<Music><Song>song1.mp3</Song><Song>/etc/x.mp3</Song><Song>titlescreen.mp3"
         "</Song></Music>",
         [this](const CLevel& level)
         {
             // The song with an absolute path is dropped, and the ones around it keep their order.
             EXPECT_EQ(level.GetSongs(),
                       (std::vector<std::string>{"song1.mp3", "titlescreen.mp3"}));
             // The same list must have reached the sound's playlist, which belongs to the fixture;
             // that is why this check captures this.
             EXPECT_EQ(Sound->Playlist, (std::deque<std::string>{"song1.mp3", "titlescreen.mp3"}));
         },
         "is refused"},
        {"a line of three",
         "<Group><Type>SLine</Type><Object><Type>crate</Type>" + V("Position", 0, 0, 0) +
             "</Object><PosDeltaX value=\"5\"/><PosDeltaY value=\"0\"/>"
             "<PosDeltaZ value=\"1\"/><ObjectCount value=\"3\"/></Group>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetObjects().size(), 3u);
             // Copy number n stands at n times the step from the object's own position, so the
             // third is at 2 * 5 = 10 in x and 2 * 1 = 2 in z.
             ExpectNear(PositionOf(level.GetObjects()[2]), {10, 0, 2});
             // Members of a group get no editor component, unlike objects that stand alone in the
             // file.
             EXPECT_FALSE(level.GetObjects()[0]->Get<NObject::CEditorComponent>());
         }},
        {"a line of none",
         "<Group><Type>SLine</Type><Object><Type>crate</Type></Object>"
         "<ObjectCount value=\"0\"/></Group>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }},
        {"a negative count makes none",
         "<Group><Type>SLine</Type><Object><Type>crate</Type>"
         "</Object><ObjectCount value=\"-1\"/></Group>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }, "not a count"},
        {"group types are compared exactly; \"group\" is not a group",
         "<Group><Type>Wave</Type><Object><Type>crate</Type></Object><ObjectCount value=\"3\"/>"
         "</Group><group><Type>SLine</Type><Object><Type>crate</Type></Object>"
         "<ObjectCount value=\"3\"/></group>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }},
        {"a group of an unknown definition is one report",
         "<Group><Type>SLine</Type><Object><Type>nosuch</Type></Object><ObjectCount "
         "value=\"500\"/></Group>",
         [](const CLevel& level) { EXPECT_TRUE(level.GetObjects().empty()); }, "not defined"},
        {"groups come after all single objects",
         "<Group><Type>SLine</Type><Object><Type>pillar</Type></Object><ObjectCount value=\"1\"/>"
         "</Group><Object><Type>crate</Type></Object>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetObjects().size(), 2u);
             // The file lists the group first, but its pillar comes after the single crate.
             EXPECT_EQ(CGameObject::GetBaseName(*level.GetObjects()[0]), "crate");
             EXPECT_EQ(CGameObject::GetBaseName(*level.GetObjects()[1]), "pillar");
         }},
        {"only the first goal is the goal",
         "<Object><Type>crate</Type></Object><Object><Type>goal</Type></Object>"
         "<Object><Type>goal</Type></Object>",
         [](const CLevel& level)
         {
             ASSERT_EQ(level.GetObjects().size(), 3u);
             // Both goals are made as objects; the level only remembers the earlier one, at index
             // 1 behind the crate.
             EXPECT_EQ(level.GetGoal(), level.GetObjects()[1]);
         }},
        {"unknown elements are skipped",
         "<Weather>rain</Weather><Object><Type>crate</Type>"
         "</Object>",
         [](const CLevel& level) { EXPECT_EQ(level.GetObjects().size(), 1u); }},
    };
    for (const SReadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clearing here ties every error counted below to this row alone.
        Logs.Clear();
        CLevel* level = Read(c.body);
        ASSERT_TRUE(level);
        if (c.check)
        {
            c.check(*level);
        }
        // An empty text means either outcome is accepted, so this branch checks nothing on
        // purpose.
        if (c.logged && !*c.logged)
        {
        }
        else if (c.logged)
        {
            // At least one error must come, and each must contain the expected text. Two errors of
            // which only one matches would compare 1 with 2 and fail, so an unrelated error cannot
            // hide behind the expected one.
            EXPECT_GT(RealErrors(), 0);
            EXPECT_EQ(Logs.ErrorCount(c.logged), RealErrors()) << FirstError();
        }
        else
        {
            EXPECT_EQ(RealErrors(), 0) << FirstError();
        }
    }
}

TEST_F(LevelReaderTest, PaintableObjectsGetTargetsOfTheirOwnUnpaintableOnesNone)
{
    // crate is paintable by its definition; the level turns the second one off.
    const std::size_t decodes = Graphics->GetCaches().GetPaintImageDecodes();
    CLevel* level = Read(Object("crate") + Object("crate", "<Paintable>false</Paintable>") +
                         Object("crate", "<Paintable>true</Paintable>"));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetObjects().size(), 3u);
    const NObject::CMeshComponent* first = Mesh(level->GetObjects()[0]);
    const NObject::CMeshComponent* plain = Mesh(level->GetObjects()[1]);
    const NObject::CMeshComponent* third = Mesh(level->GetObjects()[2]);
    ASSERT_TRUE(first && plain && third);
    EXPECT_TRUE(first->IsPaintable());
    EXPECT_TRUE(third->IsPaintable());
    EXPECT_FALSE(plain->IsPaintable());
    ASSERT_TRUE(first->GetTexture() && third->GetTexture());
    // Both crates start from the same image, but each has its own render target; with a shared
    // one, paint on one crate would show on the other.
    EXPECT_NE(first->GetTexture(), third->GetTexture());
    EXPECT_TRUE(first->GetTexture()->IsRenderTarget());
    // The unpaintable crate draws the cached texture, and no target was made for it.
    EXPECT_EQ(plain->GetTexture(), Graphics->GetTexture("crate.png"));
    // One target for each of the two paintable crates.
    EXPECT_EQ(Graphics->GetPaintTargets().size(), 2u);
    // The loading made the crate image's pixels once.
    EXPECT_EQ(Graphics->GetCaches().GetPaintImageDecodes(), decodes + 1);
    std::vector<std::vector<std::uint8_t>> a, b;
    ASSERT_EQ(first->GetTexture()->ReadLevels(a), NPlatform::kOk);
    ASSERT_EQ(third->GetTexture()->ReadLevels(b), NPlatform::kOk);
    // Compared level by level, both targets must begin with the same pixels, so reusing the
    // decoded image changed nothing for the later crate.
    EXPECT_TRUE(a == b);
}

TEST_F(LevelReaderTest, LightsTakeTheirPositionsByIndex)
{
    // Index 4 is the last valid one. The value is copied before the read, so a light with index 5
    // that was clamped onto 4 instead of dropped would be noticed.
    const NMath::Vector4 before = Graphics->Lights[4];
    ASSERT_TRUE(Read("<Light><Index value=\"2\"/>" + Vector("Position", 7, 8, 9) +
                     "</Light><Light><Index value=\"5\"/>" + Vector("Position", 1, 1, 1) +
                     "</Light>"));
    EXPECT_FLOAT_EQ(Graphics->Lights[2].x, 7.0f);
    EXPECT_FLOAT_EQ(Graphics->Lights[2].z, 9.0f);
    EXPECT_FLOAT_EQ(Graphics->Lights[2].w, 0.0f);
    EXPECT_FLOAT_EQ(Graphics->Lights[4].x, before.x);
}

// The three crates cover a rotation of the wrong length, no rotation at all, and one of length 0.
TEST_F(LevelReaderTest, RotationsAreNormalisedAndEveryObjectKeepsItsStartPose)
{
    // y = 0.7071 without w (w = 1) is not a unit quaternion: read as one, it is a turn of
    // about 70.5 degrees about y, not a skewed matrix.
    CLevel* level = Read("<Object><Type>crate</Type>" + Vector("Position", 1, 2, 3) +
                         "<Rotation><x value=\"0\"/><y value=\"0.7071\"/><z value=\"0\"/>"
                         "</Rotation></Object>"
                         "<Object><Type>crate</Type>" +
                         Vector("Position", 4, 5, 6) +
                         "</Object><Object><Type>crate</Type><Rotation><w value=\"0\"/>"
                         "<x value=\"0\"/><y value=\"0\"/><z value=\"0\"/></Rotation></Object>");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetObjects().size(), 3u);
    const auto* turned = level->GetObjects()[0]->Get<NObject::TransformComponent>();
    const NMath::Matrix m = turned->GetMatrix();
    for (int row = 0; row < 3; ++row)
    {
        // The first three rows of the matrix are the object's axes; each must have length 1, or
        // the crate would be drawn stretched.
        const NMath::Vector3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
        EXPECT_NEAR(NMath::Length(axis), 1.0f, 1e-5f) << row;
    }
    const NMath::Vector3 forward = NObject::TransformHelpers::GetAxisZ(*turned);
    // For a quaternion with only y and w the angle is 2 * atan(y / w); with y = 0.7071 and w = 1
    // that is about 1.231 radians.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 2.0f * std::atan(0.7071f), 1e-4f);
    EXPECT_FLOAT_EQ(turned->GetScale(), 1.0f);

    for (const CGameObject* object : level->GetObjects())
    {
        const auto* transform = object->Get<NObject::TransformComponent>();
        // The start pose is one matrix, with the rotation in the first three rows and the position
        // in the fourth, so it is compared with the transform in two parts.
        const NMath::Matrix pose = object->Get<NObject::CEditorComponent>()->StartPose;
        const NMath::Matrix rotation = transform->GetMatrix();
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_FLOAT_EQ(pose.m[row][column], rotation.m[row][column]);
            }
        }
        ExpectNear(NMath::Vector3(pose.m[3][0], pose.m[3][1], pose.m[3][2]),
                   transform->GetPosition());
    }
    // A quaternion of length 0 is no turn.
    const NMath::Matrix none =
        level->GetObjects()[2]->Get<NObject::TransformComponent>()->GetMatrix();
    EXPECT_FLOAT_EQ(none.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(none.m[2][2], 1.0f);
}

TEST_F(LevelReaderTest, AGridVariesZFastest)
{
    // The three steps differ, 10, 20 and 30, so a mix-up of axes shows in the positions. The count
    // in y is 1, so the step of 20 is never used.
    CLevel* level = Read("<Group><Type>Grid</Type><Object><Type>crate</Type>" +
                         Vector("Position", 0, 0, 0) + Vector("Velocity", 0, 0, 0) +
                         "</Object><PosDeltaX value=\"10\"/><PosDeltaY value=\"20\"/>"
                         "<PosDeltaZ value=\"30\"/><ObjectCountX value=\"2\"/>"
                         "<ObjectCountY value=\"1\"/><ObjectCountZ value=\"3\"/></Group>");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetObjects().size(), 6u);
    // In order of creation x is the outer loop and z the inner one: index 4 is x step 1 and z step
    // 1, which gives {10, 0, 30}.
    const NMath::Vector3 expected[] = {{0, 0, 0},  {0, 0, 30},  {0, 0, 60},
                                       {10, 0, 0}, {10, 0, 30}, {10, 0, 60}};
    for (int i = 0; i < 6; ++i)
    {
        ExpectNear(PositionOf(level->GetObjects()[std::size_t(i)]), expected[i]);
    }
}

TEST_F(LevelReaderTest, AHugeGroupIsCappedWithOneLogLine)
{
    // 4e9 as an unsigned count would make four billion objects.
    CLevel* level = Read("<Object><Type>invisiblewall</Type></Object>"
                         "<Group><Type>SLine</Type><Object><Type>invisiblewall</Type></Object>"
                         "<ObjectCount value=\"4e9\"/></Group>"
                         "<Group><Type>Grid</Type><Object><Type>invisiblewall</Type></Object>"
                         "<ObjectCountX value=\"100\"/><ObjectCountY value=\"100\"/>"
                         "<ObjectCountZ value=\"100\"/></Group>");
    ASSERT_TRUE(level);
    // The cap is for the whole level, so the single wall counts towards it and the second group
    // finds no room left.
    EXPECT_EQ(level->GetObjects().size(), NLevel::kMaxLevelObjects);
    // Both groups go over the cap, yet it is reported once for the level and not once per group or
    // per object.
    EXPECT_EQ(Logs.ErrorCount("the rest are left out"), 1);
    EXPECT_EQ(RealErrors(), 1) << FirstError();
}

// The checkpoint marked first comes second in the file, so the test can tell the mark from the
// order.
TEST_F(LevelReaderTest, CheckpointsTheFirstIsCurrentTheOthersGetTheirBehaviours)
{
    CLevel* level = Read("<CheckPoint>" + Vector("Position", 0, 0, 10) + Vector("LookAt", 0, 0, 1) +
                         "</CheckPoint><CheckPoint><First/>" + Vector("Position", 0, 0, 0) +
                         Vector("LookAt", 1, 0, 0) + "</CheckPoint>");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetCheckPoints().size(), 2u);
    const CCheckPoint& later = *level->GetCheckPoints()[0];
    const CCheckPoint& first = *level->GetCheckPoints()[1];
    EXPECT_TRUE(first.First);
    EXPECT_EQ(first.State, CCheckPoint::Active);
    EXPECT_EQ(level->GetCurrentCheckPoint(), &first);
    // The current checkpoint is hidden, while the one still to be reached can be seen.
    EXPECT_FALSE(Mesh(first.Object)->IsVisible());
    EXPECT_EQ(later.State, CCheckPoint::Inactive);
    EXPECT_TRUE(Mesh(later.Object)->IsVisible());
    ExpectNear(PositionOf(later.Object), {0, 0, 10});
    // The one still to be reached shows its tooltip, hovers, changes colour and turns.
    const auto* ai = later.Object->Get<NObject::CAIComponent>();
    ASSERT_TRUE(ai);
    // The cast gives nullptr for any other kind of behaviour, so the next line also checks the
    // kind.
    const auto* behavior =
        dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(ai->GetBehavior());
    ASSERT_TRUE(behavior);
    std::vector<std::string> kinds;
    for (const auto& [kind, entry] : behavior->GetEntries())
    {
        kinds.push_back(kind);
    }
    // The kinds are compared in the order the entries come out, so this list stays alphabetical;
    // the tooltip's name sorts last and can simply be appended.
    std::vector<std::string> expected = {"ConstantRotatorFSM", "HoverFSM", "RandomColorFSM"};
    // The tooltip comes in once its kind is built (said once in the program till then).
    const bool tooltip = AIEngine.GetMachine("TooltipFSM") != nullptr;
    if (tooltip)
    {
        expected.push_back("TooltipFSM");
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(LevelReaderTest, BehavioursReadTheirParametersAndUnknownKindsAreSkipped)
{
    // Two of the four machines cannot be used: one has an unknown name, the other a known name
    // with an unknown starting state. The good ones come after them, so this also shows that
    // reading goes on past a bad one.
    CLevel* level = Read(
        "<Object><Type>platform</Type><Behavior>"
        "<StateMachine><Name>NoSuchFSM</Name><StartingState>Idle</StartingState></StateMachine>"
        "<StateMachine><Name>HoverFSM</Name><StartingState>Nowhere</StartingState></StateMachine>"
        "<StateMachine><Name>MoverFSM</Name><StartingState>Move</StartingState>"
        "<Path>" +
        Vector("Position", 0, 0, 0) +
        "<Next value=\"1\"/><Time value=\"2\"/><Pause value=\"1\"/></Path><Path>" +
        Vector("Position", 0, 0, 40) +
        "<Next value=\"0\"/><Time value=\"2\"/><Pause value=\"1\"/></Path></StateMachine>"
        "<StateMachine><Name>RandomColorFSM</Name><StartingState>Init</StartingState>"
        "</StateMachine></Behavior></Object>");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetObjects().size(), 1u);
    const CGameObject* platform = level->GetObjects()[0];
    const auto* editor = platform->Get<NObject::CEditorComponent>();
    ASSERT_TRUE(editor);
    // The Path elements of the mover are kept on the editor component as well, in file order; each
    // of the two names the other through Next.
    ASSERT_EQ(editor->Waypoints.size(), 2u);
    ExpectNear(editor->Waypoints[1].Position, {0, 0, 40});
    // The machine that changes colours is also noted as a flag on the editor component.
    EXPECT_TRUE(editor->RandomColor);
    const auto* behavior = dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(
        platform->Get<NObject::CAIComponent>()->GetBehavior());
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->GetEntries().count("MoverFSM"), 1u);
    EXPECT_EQ(behavior->GetEntries().count("RandomColorFSM"), 1u);
    EXPECT_EQ(behavior->GetEntries().count("NoSuchFSM"), 0u);
    EXPECT_EQ(behavior->GetEntries().count("HoverFSM"), 0u);
    // The log names what was wrong: the machine's name in one case, the starting state in the
    // other.
    EXPECT_TRUE(Logs.Contains("NoSuchFSM"));
    EXPECT_TRUE(Logs.Contains("Nowhere"));
    // The level still stands and runs.
    Frame();
    Frame();
}

// The level is read twice because a crawl left over from the first load would make two the second
// time.
TEST_F(LevelReaderTest, EveryLoadOfTheCreditsLevelAddsOneCreditsCrawl)
{
    for (int load = 0; load < 2; ++load)
    {
        CLevel* level = Read("", "Credits2");
        ASSERT_TRUE(level);
        EXPECT_EQ(ObjectsNamed(*level, "creditscrawl").size(), 1u);
    }
    // The word credits is part of this name too, so a plain search for it anywhere in the name
    // would add a crawl here and fail.
    CLevel* other = Read("", "notcredits");
    ASSERT_TRUE(other);
    EXPECT_TRUE(ObjectsNamed(*other, "creditscrawl").empty());
}

TEST_F(LevelReaderTest, AFileThatDoesNotParseLeavesTheLevelEmpty)
{
    const std::string path =
        WriteLevel("broken.xml", "<Level><LevelName>broken</LevelName><Object>");
    Levels.RegisterLevel(path, "broken");
    // A file that cannot be parsed does not make the load fail: the level becomes current with no
    // objects, and the reason is in the log.
    EXPECT_TRUE(Levels.LoadLevel("broken"));
    ASSERT_TRUE(Levels.GetCurrentLevel());
    EXPECT_TRUE(Levels.GetCurrentLevel()->GetObjects().empty());
    EXPECT_TRUE(Logs.Contains("cannot be read"));
    std::string name;
    // Reading just the name fails as well, since it also needs the whole file to parse.
    EXPECT_FALSE(NLevel::ReadLevelName(path, name));
}

TEST(LevelRecordsTest, AssetNames)
{
    // Dots are accepted as part of a name, as in a..b.png or ..x; only a path step that is exactly
    // two dots is refused. Both kinds of slash may separate folders.
    for (const char* safe : {"wood.png", "sub/wood.png", "a..b.png", "..x", "Sounds\\x.wav"})
    {
        EXPECT_TRUE(NLevel::IsSafeAssetName(safe)) << safe;
    }
    // Refused are the empty name, a leading slash or backslash, a drive letter, and two dots as a
    // step anywhere. The name a\..\x.png would not leave its folder, but the step alone is enough
    // to refuse it.
    for (const char* unsafe : {"", "/etc/passwd", "\\x.png", "C:\\x.png", "../x.png",
                               "a/../../x.png", "a\\..\\x.png", ".."})
    {
        EXPECT_FALSE(NLevel::IsSafeAssetName(unsafe)) << unsafe;
    }
}

// A channel runs from 0 to 1 in the file and from 0 to 255 when packed, and values outside that
// range are clamped to its ends.
TEST(LevelRecordsTest, ColourChannels)
{
    EXPECT_EQ(NLevel::PackChannel(1.0f), 255u);
    EXPECT_EQ(NLevel::PackChannel(2.0f), 255u);
    EXPECT_EQ(NLevel::PackChannel(0.0f), 0u);
    EXPECT_EQ(NLevel::PackChannel(-1.0f), 0u);
    // 0.5 * 255 is 127.5, which is rounded to 128; cutting off the fraction would give 127.
    EXPECT_EQ(NLevel::PackChannel(0.5f), 128u);
    // Every ordered comparison with a value that is not a number is false, so a clamp written with
    // plain comparisons can let it through, and converting it to an integer is undefined. It has
    // to come out as 0.
    EXPECT_EQ(NLevel::PackChannel(std::nanf("")), 0u);
}
