// The editor's command table: its names, what each command does in and out of editor mode,
// a response on no object or the wrong object, and that every entry of the game's menu files
// names one of its commands.

#include "editor/EditorCommandTable.h"
#include "editor/EditorTestSupport.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace KovTest;

namespace
{
// A crate at the origin and two checkpoints, the first of them marked with First. The tests count
// on this content: adding a checkpoint makes three, and the unmarked one is there to be made the
// first.
const std::string kBody =
    "<Object><Type>crate</Type><Position><x value=\"0\"/><y value=\"0\"/><z value=\"0\"/>"
    "</Position></Object>"
    "<CheckPoint><First/><Position><x value=\"0\"/><y value=\"3\"/><z value=\"0\"/></Position>"
    "<LookAt><x value=\"0\"/><y value=\"0\"/><z value=\"1\"/></LookAt></CheckPoint>"
    "<CheckPoint><Position><x value=\"0\"/><y value=\"3\"/><z value=\"40\"/></Position>"
    "<LookAt><x value=\"1\"/><y value=\"0\"/><z value=\"0\"/></LookAt></CheckPoint>";

void RunCommand(const std::string& name, NObject::CGameObject* object = nullptr)
{
    const NEditor::EditorCommand command = NEditor::FindEditorCommand(name);
    // ASSERT leaves only this helper, not the test that called it. It also keeps an empty command
    // from being called, which would throw.
    ASSERT_TRUE(command) << name;
    command("caption", object);
}

// Walks the menu depth first, taking an item's own response before those of its submenu. An item
// without a Response is passed over, but an empty Response is kept as "", so it is looked up among
// the commands like the others.
void CollectResponses(const TiXmlElement& menu, std::vector<std::string>& responses)
{
    for (const TiXmlElement* item = menu.FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item"))
    {
        if (const TiXmlElement* response = item->FirstChildElement("Response"))
        {
            responses.push_back(response->GetText() ? response->GetText() : "");
        }
        if (const TiXmlElement* submenu = item->FirstChildElement("Menu"))
        {
            CollectResponses(*submenu, responses);
        }
    }
}
} // namespace

TEST(EditorCommandTableTest, TheSeventeenNamesCaseSensitive)
{
    std::vector<std::string> names;
    for (const auto& [name, command] : NEditor::EditorCommandTable())
    {
        names.push_back(name);
        EXPECT_TRUE(command) << name;
    }
    // The comparison covers the order too, so a new command has to be added here at its place in
    // the table, which is alphabetical.
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "AddContinuousSpawnPoint", "AddEnemy", "AddNewCheckPoint", "AddNewLevelObject",
            "AddNewTexturedQuad", "AddWaveSpawnPoint", "ChangeTexture", "CopySelectedObject",
            "DeleteSelectedObject", "EditorHelp", "ExitEditor", "ModifyMover", "NewEditorLevel",
            "SaveEditorLevel", "SaveEditorLevelAs", "SetAsFirstCheckPoint", "TogglePaintable"}));
    EXPECT_FALSE(NEditor::FindEditorCommand("copyselectedobject"));
}

TEST(EditorCommandTableTest, EveryEntryOfTheGamesMenusNamesACommand)
{
    namespace fs = std::filesystem;
    // These are the game's own data files in the source tree, not copies made for the test, so a
    // menu edited there is checked on the next run.
    const fs::path folder = fs::path(KOV_SOURCE_DIR) / "data" / "Game Data" / "UI Definitions";
    std::vector<std::string> menus;
    for (const fs::directory_entry& file : fs::directory_iterator(folder))
    {
        TiXmlDocument document(file.path().string().c_str());
        ASSERT_TRUE(document.LoadFile()) << file.path();
        const TiXmlElement* root = document.FirstChildElement();
        // The folder also may hold definitions with another root element; they have to load as
        // XML, but their content is not looked at.
        if (std::string(root->Value()) != "Control")
        {
            continue;
        }
        menus.push_back(root->FirstChildElement("Name")->GetText());
        std::vector<std::string> responses;
        CollectResponses(*root, responses);
        // Without this check a menu whose responses were not found would pass, since the loop
        // below would have nothing to go through.
        EXPECT_FALSE(responses.empty()) << file.path();
        for (const std::string& response : responses)
        {
            EXPECT_TRUE(NEditor::FindEditorCommand(response)) << response << " in " << file.path();
        }
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(menus.begin(), menus.end());
    EXPECT_EQ(menus,
              (std::vector<std::string>{"CheckPointMenu", "EditorMainMenu", "ObjectPickedMenu"}));
}

namespace
{
class EditorCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The base set-up can end without an editor. Loading is then left out and Level stays
        // null.
        if (!Editor)
        {
            return;
        }
        Level = Load("commands", kBody);
        ASSERT_TRUE(Level);
    }
    CLevel* Level = nullptr;
};
} // namespace

TEST_F(EditorCommandsTest, OutsideEditorModeNothingHappens)
{
    Editor->Select(*ObjectsNamed(*Level, "crate")[0]);
    const std::size_t objects = Level->GetObjects().size();
    for (const char* name : {"SaveEditorLevel", "CopySelectedObject", "NewEditorLevel",
                             "AddNewCheckPoint", "SaveEditorLevelAs", "ModifyMover"})
    {
        RunCommand(name);
    }
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / kLevelFolder / "commands.xml.saving"));
    EXPECT_EQ(Level->GetObjects().size(), objects);
    EXPECT_EQ(Level->GetName(), "commands");
    // The message is built only when the check fails, and then there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(Logs.Lines().empty()) << Logs.Lines().front();
}

TEST_F(EditorCommandsTest, InEditorModeTheOperationsRun)
{
    Editor->Enable();
    NObject::CGameObject* crate = ObjectsNamed(*Level, "crate")[0];
    Editor->Select(*crate);
    const std::size_t objects = Level->GetObjects().size();
    RunCommand("CopySelectedObject");
    EXPECT_EQ(Level->GetObjects().size(), objects + 1);
    RunCommand("DeleteSelectedObject");
    // The objects are counted after the dead ones are purged: one more after the copy, then back
    // to the starting number after the deletion.
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Level->GetObjects().size(), objects);
    RunCommand("AddNewCheckPoint");
    // Two checkpoints come from the level's text and one from the command.
    EXPECT_EQ(Level->GetCheckPoints().size(), 3u);
    RunCommand("AddContinuousSpawnPoint");
    RunCommand("AddWaveSpawnPoint");
    EXPECT_TRUE(Editor->GetMarkers().SpawnMarkerIds.empty());
    RunCommand("SaveEditorLevel");
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() / kLevelFolder / "commands.xml"));
    RunCommand("ExitEditor");
    EXPECT_FALSE(g_Settings.bEditorMode);
}

TEST_F(EditorCommandsTest, ResponsesOnNoObjectOrTheWrongOneSayOneLine)
{
    Editor->Enable();
    // Starts the log afresh after the editor is enabled, so that the three lines counted below
    // come from the three commands alone.
    Logs.Clear();
    NObject::CGameObject* crate = ObjectsNamed(*Level, "crate")[0];
    RunCommand("ModifyMover", nullptr);
    RunCommand("SetAsFirstCheckPoint", nullptr);
    RunCommand("SetAsFirstCheckPoint", crate);
    EXPECT_EQ(Logs.Lines().size(), 3u);
    EXPECT_EQ(Logs.ErrorCount(), 0);
    // On the second checkpoint's object: it becomes the first and current one.
    CCheckPoint* second = Level->GetCheckPoints()[1].get();
    RunCommand("SetAsFirstCheckPoint", second->Object);
    EXPECT_EQ(Level->GetCurrentCheckPoint(), second);
    // Still three lines: a response on the right object adds nothing to the log.
    EXPECT_EQ(Logs.Lines().size(), 3u);
}
