// The console among the game's real managers (renderer on a hidden window, the game's own
// object definitions, levels): its background object, and the commands that load, save and
// build levels or switch the camera.

#include "editor/Editor.h"
#include "framework/Console.h"
#include "game/LevelTestSupport.h"
#include "graphics/SpriteComponent.h"
#include "object/GraphicsComponent.h"
#include "physics/CollisionComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The fixture puts a console and an editor beside the managers that the level test base supplies,
// and publishes both through globals. Tests send command lines through Run, then check the current
// level, the log and the files on disk.
class ConsoleInGameTest : public KovTest::LevelTest
{
protected:
    void SetUp() override
    {
        KovTest::LevelTest::SetUp();
        // A skip or failure inside the base SetUp ends only that function, so this one has to stop
        // by itself. Without a renderer the globals stay unset and the console is never
        // initialised.
        if (!Graphics)
        {
            return;
        }
        // Both globals point at members of the fixture, so they are valid only while the test
        // object lives. They are set before Init so that the console is already reachable while it
        // runs.
        g_pEditor = &Editor;
        g_pConsole = &Console;
        ASSERT_TRUE(Console.Init());
    }
    void TearDown() override
    {
        // Cleared before the base tears down its managers, so nothing in that step can reach the
        // console or editor through the globals. This also does no harm when SetUp returned early.
        g_pEditor = nullptr;
        g_pConsole = nullptr;
        KovTest::LevelTest::TearDown();
    }

    // Goes straight to the command table and bypasses OnChar, so the console need not be open.
    void Run(const std::string& line) { Console.Commands().Execute(line); }

    // A sprite decides alone when the object has one; the mesh is asked only otherwise. An object
    // with neither counts as hidden.
    static bool IsVisible(NObject::CGameObject* object)
    {
        if (const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object))
        {
            return sprite->Visible;
        }
        const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        return mesh && mesh->IsVisible();
    }

    // The name includes its extension and is looked up under the test's own folder.
    bool LevelFileExists(const std::string& file) const
    {
        return std::filesystem::exists(Folder.Path() / "Game Data" / "Level Definitions" / file);
    }

    CEditor Editor;
    CConsole Console;
};

// Exactly one crate, at (0, 1, 5). The tests count on that: one crate after loading, two after a
// successful createobject.
const std::string kRoom = "<Object><Type>crate</Type><Position><x value=\"0\"/><y "
                          "value=\"1\"/><z value=\"5\"/></Position></Object>";

TEST_F(ConsoleInGameTest, TheBackgroundIsTheConsoleObjectsSpriteShownWhileOpen)
{
    ASSERT_TRUE(Console.InitBackground());
    NObject::CGameObject* background = Console.GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*background), "console object");
    EXPECT_EQ(Graphics->GetScreenOverlay(), background);
    const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*background);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->Visible);
    EXPECT_EQ(sprite->Width, float(g_Settings.uScreenWidth));
    EXPECT_EQ(sprite->Height, CConsole::kBackgroundHeight);
    // Opened with the back quote and closed below with the tilde, so either key must work as the
    // toggle in both directions.
    Console.OnChar('`');
    EXPECT_TRUE(sprite->Visible);
    Frame();
    EXPECT_TRUE(Graphics->RenderFrame());
    Console.OnChar('~');
    EXPECT_FALSE(sprite->Visible);
    // A dead overlay is let go at the purge.
    Factory.DestroyObject(background);
    // The sprite and background pointers belong to the destroyed object, so neither may be read
    // from here on.
    Frame();
    EXPECT_EQ(Graphics->GetScreenOverlay(), nullptr);
}

TEST_F(ConsoleInGameTest, LoadLevelLoadsTheNamedLevelInAnyCase)
{
    const std::string path = WriteLevel("Room.xml", LevelText("MyRoom", kRoom));
    Levels.RegisterLevel(path, "MyRoom");
    // Three spellings meet here: registered as "MyRoom", typed as "MYROOM" and reported as
    // "myroom", so the lookup ignores case and the current name is lower case.
    Run("loadlevel MYROOM");
    ASSERT_TRUE(Levels.HasCurrentLevel()) << ::testing::PrintToString(Logs.Lines());
    EXPECT_EQ(Levels.GetCurrentLevelName(), "myroom");
    EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), "crate").size(), 1u);
}

TEST_F(ConsoleInGameTest, SaveWritesTheLevelUnderTheNameOrItsOwnAndRefusesPaths)
{
    const std::string path = WriteLevel("Room.xml", LevelText("myroom", kRoom));
    Levels.RegisterLevel(path, "myroom");
    ASSERT_TRUE(Levels.LoadLevel("myroom"));
    g_Settings.bEditorMode = true;

    Run("save copy");
    EXPECT_TRUE(LevelFileExists("copy.xml"));
    // Saving under a new name also registers it, so the copy can be found by name at once.
    EXPECT_EQ(Levels.GetLevelPath("copy"), std::string(kLevelFolder) + "copy.xml");
    // Alone, the word is no name: the level goes back into its own file, not "save.xml".
    std::filesystem::remove(Folder.Path() / path);
    // The original file was just removed, so finding it again proves this save wrote it. It also
    // shows that "save copy" did not redirect the level to copy.xml.
    Run("save");
    EXPECT_FALSE(LevelFileExists("save.xml"));
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() / path));
    // Outside the level folder: refused, nothing written.
    Run("save ..\\..\\escaped");
    Run("save ../escaped");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "escaped.xml"));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path().parent_path() / "escaped.xml"));
    // One refusal for each of the two attempts, so backslashes and forward slashes are both
    // caught.
    EXPECT_EQ(Logs.Count("save: a level name cannot hold"), 2);
}

TEST_F(ConsoleInGameTest, CreateObjectPlacesTheObjectAtTheSnappedCameraInTheLevel)
{
    const std::string path = WriteLevel("Room.xml", LevelText("myroom", kRoom));
    Levels.RegisterLevel(path, "myroom");
    ASSERT_TRUE(Levels.LoadLevel("myroom"));
    // The values tell truncation from other ways of snapping: 2.7 becomes 2, where rounding gives
    // 3, and -1.5 becomes -1, where floor gives -2.
    Graphics->GetCamera().SetPosition({2.7f, -1.5f, 3.2f});

    Run("createobject Crate"); // outside editor mode: nothing
    EXPECT_EQ(ObjectsNamed(*Levels.GetCurrentLevel(), "crate").size(), 1u);

    g_Settings.bEditorMode = true;
    Run("createobject Crate");
    const auto crates = ObjectsNamed(*Levels.GetCurrentLevel(), "crate");
    ASSERT_EQ(crates.size(), 2u);
    // Relies on the new object being listed after the crate that came with the level.
    NObject::CGameObject* made = crates.back();
    const NMath::Vector3 p = PositionOf(made);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, -1.0f);
    EXPECT_EQ(p.z, 3.0f);
    const auto* collision = made->Get<NObject::CollisionComponent>();
    ASSERT_NE(collision, nullptr);
    EXPECT_TRUE(
        const_cast<NObject::CollisionComponent*>(collision)->GetTransformProperties().ForceUpdate);

    Run("createobject nosuchthing");
    EXPECT_TRUE(Logs.Contains("Object nosuchthing not found. Learn to type!"));
    // The word alone is no name (not an object called "createobject").
    Logs.Clear();
    Run("createobject");
    EXPECT_FALSE(Logs.Contains("Object createobject not found"));
}

TEST_F(ConsoleInGameTest, ToggleCamShowsTheGunWithThePlayCameraAndHidesItWithThePointer)
{
    const std::string path = WriteLevel("Room.xml", LevelText("myroom", kRoom));
    Levels.RegisterLevel(path, "myroom");
    ASSERT_TRUE(Levels.LoadLevel("myroom"));
    SPlayerInfo* player = AddLocalPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GunObject, nullptr);
    player->UnlockedPaints = 0x1;
    // A known start, since the command flips the flag: the first toggle turns the play camera on,
    // the second off.
    g_Settings.bPlayCamera = false;

    Run("togglecam");
    EXPECT_TRUE(g_Settings.bPlayCamera);
    EXPECT_TRUE(IsVisible(player->GunObject));
    Run("togglecam");
    EXPECT_FALSE(g_Settings.bPlayCamera);
    EXPECT_FALSE(IsVisible(player->GunObject));
    // Without a paint the gun stays hidden under the play camera.
    player->UnlockedPaints = 0;
    // This third toggle turns the play camera on again, so only the missing paint can keep the gun
    // hidden.
    Run("togglecam");
    EXPECT_FALSE(IsVisible(player->GunObject));
}
} // namespace
