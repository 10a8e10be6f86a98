// The editor's dialogs as their commands open them: what each makes, what its buttons do to
// the level, and the input each refuses.

#include "core/StringHelpers.h"
#include "editor/ChangeTextureWindow.h"
#include "editor/EditorDialogTestSupport.h"
#include "editor/EditorHelpWindow.h"
#include "editor/SaveTextBox.h"
#include "editor/SelectorWindows.h"
#include "graphics/MeshComponent.h"
#include "interface/WindowControl.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace KovTest;
using namespace NInterface;

namespace
{
// One crate and no checkpoints: enough for the texture tests to have an object with a mesh, while
// the pickers' tests compare the number of objects before and after.
const std::string kBody = "<Object><Type>crate</Type><Position><x value=\"0\"/><y value=\"0\"/>"
                          "<z value=\"0\"/></Position></Object>";

class EditorDialogsTest : public EditorDialogTest
{
protected:
    void SetUp() override
    {
        EditorDialogTest::SetUp();
        if (!Editor)
        {
            return;
        }
        Level = Load("dialogs", kBody);
        ASSERT_TRUE(Level);
        // The dialogs open only in editor mode, so it is turned on here for all the tests; those
        // about the editor being off turn it off themselves. The log is cleared afterwards so that
        // it starts empty for the test.
        Editor->Enable();
        Logs.Clear();
    }

    std::vector<std::string> LevelFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path() / kLevelFolder))
        {
            files.push_back(entry.path().filename().string());
        }
        // Sorted because the order of a directory listing is not fixed, and the tests compare the
        // whole list.
        std::sort(files.begin(), files.end());
        return files;
    }

    CLevel* Level = nullptr;
};
} // namespace

TEST_F(EditorDialogsTest, SaveAsWritesTheTypedNameWithoutItsSpacesAndCloses)
{
    Run("SaveEditorLevelAs");
    CSaveTextBox* dialog = Open<CSaveTextBox>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Manager->Modal);
    EXPECT_EQ(dialog->Box->Text, CSaveTextBox::kPrompt);
    EXPECT_TRUE(dialog->GetPanel()->Visible);
    dialog->Box->Text = "my level";
    Click(dialog->Save);
    // Click only sets a flag; the dialog acts on it in this update. The manager holds no window
    // afterwards, so the dialog pointer must not be used past this line.
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_FALSE(Manager->Modal);
    EXPECT_EQ(LevelFiles(), (std::vector<std::string>{"dialogs.xml", "mylevel.xml"}));
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(EditorDialogsTest, SaveAsKeepsOpenOnTheUntouchedPromptSpacesOnlyAndPaths)
{
    // The list of files alone would not show the current level being saved over under its own
    // name, so its content is kept for comparison.
    const std::string before = ReadFile(Folder.Path() / kLevelFolder / "dialogs.xml");
    // The prompt left as it was, two names that are empty once their spaces are removed, and four
    // that hold a slash, a backslash or a colon and so could lead out of the level folder.
    for (const std::string& typed :
         {std::string(CSaveTextBox::kPrompt), std::string(""), std::string("   "),
          std::string("../up"), std::string("a/b"), std::string("a\\b"), std::string("c:x")})
    {
        Run("SaveEditorLevelAs");
        CSaveTextBox* dialog = Open<CSaveTextBox>();
        ASSERT_TRUE(dialog);
        dialog->Box->Text = typed;
        Click(dialog->Save);
        DialogFrame();
        EXPECT_EQ(Open<CSaveTextBox>(), dialog) << "[" << typed << "]";
        // A refused click has to be taken back, or the next update would find the flag still set
        // and handle the same click again.
        EXPECT_FALSE(dialog->Save->Clicked);
        Click(dialog->Cancel);
        DialogFrame();
        EXPECT_FALSE(Manager->ModalWindow);
    }
    // Neither a new file nor the current level written over (spaces only would mean it).
    EXPECT_EQ(LevelFiles(), (std::vector<std::string>{"dialogs.xml"}));
    EXPECT_EQ(ReadFile(Folder.Path() / kLevelFolder / "dialogs.xml"), before);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(EditorDialogsTest, SaveAsWithTheEditorOffOnlyCloses)
{
    Run("SaveEditorLevelAs");
    CSaveTextBox* dialog = Open<CSaveTextBox>();
    ASSERT_TRUE(dialog);
    // The editor goes off while the dialog is already open. Save then closes the window but writes
    // nothing, so no file for "other" appears in the list.
    Editor->Disable();
    dialog->Box->Text = "other";
    Click(dialog->Save);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_EQ(LevelFiles(), (std::vector<std::string>{"dialogs.xml"}));
}

TEST_F(EditorDialogsTest, DialogsOpenOnlyInEditorModeAndCloseHidesTheirControls)
{
    Editor->Disable();
    for (const char* command : {"SaveEditorLevelAs", "AddNewLevelObject", "ChangeTexture",
                                "AddEnemy", "EditorHelp", "AddNewTexturedQuad"})
    {
        Run(command);
        EXPECT_FALSE(Manager->ModalWindow) << command;
    }
    Editor->Enable();
    // The number of controls before opening serves as an index: the dialog's controls are taken to
    // be added at the end of the manager's list, so the loop below looks at those from here on.
    // They may stay in the list after closing, but must not be visible.
    const std::size_t before = Manager->GetControls().size();
    Run("ChangeTexture");
    ASSERT_TRUE(Open<CChangeTextureWindow>());
    EXPECT_GT(Manager->GetControls().size(), before);
    Click(Open<CChangeTextureWindow>()->Cancel);
    DialogFrame();
    for (std::size_t i = before; i < Manager->GetControls().size(); ++i)
    {
        EXPECT_FALSE(Manager->GetControls()[i]->Visible) << i;
    }
}

TEST_F(EditorDialogsTest, TheObjectPickerMakesTheCleanedNameAtTheCamera)
{
    Run("AddNewLevelObject");
    CObjectSelectorWindow* dialog = Open<CObjectSelectorWindow>();
    ASSERT_TRUE(dialog);
    const std::vector<std::string> rows = Rows(*dialog->List);
    // Stops the test on a wrong count, because row 25 is read by index below.
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows.front(), "wall_2x2_allflat");
    EXPECT_EQ(rows[25], "DeathPlane8x8");
    EXPECT_EQ(rows.back(), "Plane_32x32");
    // Centred across the panel, 30 pixels below its top.
    EXPECT_NEAR(dialog->List->AbsolutePosition.x + dialog->List->AbsoluteSize.x / 2.0f,
                dialog->GetPanel()->AbsolutePosition.x + 150.0f, 1.0f);
    EXPECT_NEAR(dialog->List->AbsolutePosition.y, dialog->GetPanel()->AbsolutePosition.y + 30.0f,
                0.5f);

    // CREATE with nothing chosen leads nowhere.
    const std::size_t objects = Level->GetObjects().size();
    Click(dialog->CreateButton);
    DialogFrame();
    ASSERT_EQ(Open<CObjectSelectorWindow>(), dialog);
    EXPECT_FALSE(dialog->CreateButton->Clicked);
    EXPECT_EQ(Level->GetObjects().size(), objects);

    Choose(dialog->List, "DeathPlane8x8");
    Click(dialog->CreateButton);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    ASSERT_EQ(Level->GetObjects().size(), objects + 1);
    // The row is spelled "DeathPlane8x8" but the object's base name is in lower case. The new
    // object is looked for at the end of the level's list, which the count just checked shows to
    // have grown by one.
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*Level->GetObjects().back()), "deathplane8x8");
    EXPECT_EQ(PositionOf(Level->GetObjects().back()), Editor->GetSnappedCameraPosition());
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(EditorDialogsTest, TheObjectPickerCancelledMakesNothing)
{
    Run("AddNewLevelObject");
    CObjectSelectorWindow* dialog = Open<CObjectSelectorWindow>();
    ASSERT_TRUE(dialog);
    const std::size_t objects = Level->GetObjects().size();
    // Choosing a row here makes nothing by itself, unlike in the texture dialog, where the choice
    // takes effect on the next update.
    Choose(dialog->List, "DeathPlane8x8");
    Click(dialog->Cancel);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_EQ(Level->GetObjects().size(), objects);
}

TEST_F(EditorDialogsTest, ATextureChosenShowsAtOnceAndStaysWhenCancelled)
{
    NObject::CGameObject* crate = ObjectsNamed(*Level, "crate")[0];
    Editor->Select(*crate);
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*crate);
    ASSERT_TRUE(mesh);
    // Kept as a string of its own, so that it still holds the first name after the mesh is given
    // another texture.
    const std::string original = mesh->GetTextureName();
    Run("ChangeTexture");
    CChangeTextureWindow* dialog = Open<CChangeTextureWindow>();
    ASSERT_TRUE(dialog);
    const std::vector<std::string> rows = Rows(*dialog->List);
    ASSERT_EQ(rows.size(), 44u);
    EXPECT_EQ(rows[0], "billboard_sign_1.png");
    // The signs are in order of number, not of text: sorted as text, sign 10 would come straight
    // after sign 1 and sign 9 would be the last of the 24.
    EXPECT_EQ(rows[23], "billboard_sign_24.png");
    EXPECT_EQ(rows.back(), "level_text_05.png");

    // CHANGE with nothing chosen leads nowhere.
    Click(dialog->Change);
    DialogFrame();
    ASSERT_EQ(Open<CChangeTextureWindow>(), dialog);
    EXPECT_FALSE(dialog->Change->Clicked);
    EXPECT_EQ(mesh->GetTextureName(), original);

    Choose(dialog->List, "grey_256.png");
    // No button is clicked before this frame; the update alone gives the chosen texture to the
    // selected object. Cancel afterwards closes the dialog without putting the original back.
    DialogFrame();
    EXPECT_EQ(mesh->GetTextureName(), "grey_256.png");
    Click(dialog->Cancel);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_EQ(mesh->GetTextureName(), "grey_256.png");
}

TEST_F(EditorDialogsTest, ChangeGivesTheChosenTextureAndCloses)
{
    NObject::CGameObject* crate = ObjectsNamed(*Level, "crate")[0];
    Editor->Select(*crate);
    Run("ChangeTexture");
    CChangeTextureWindow* dialog = Open<CChangeTextureWindow>();
    ASSERT_TRUE(dialog);
    Choose(dialog->List, "white_512.png");
    Click(dialog->Change);
    // The choice and the click fall in the same update, with no frame between them to show the
    // texture first, so that one update has to both apply the texture and close the dialog.
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_EQ(NObject::CMeshComponent::Of(*crate)->GetTextureName(), "white_512.png");
}

TEST_F(EditorDialogsTest, TheEnemyPickerListsTheFiveEnemiesAndMakesOne)
{
    Run("AddEnemy");
    CEnemySelectorWindow* dialog = Open<CEnemySelectorWindow>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Manager->Modal);
    EXPECT_EQ(Rows(*dialog->List),
              (std::vector<std::string>{"BasicEnemy", "FastEnemy", "MonolithBoss", "RainbowEnemy",
                                        "Turret1"}));
    const std::size_t objects = Level->GetObjects().size();
    Choose(dialog->List, "BasicEnemy");
    Click(dialog->CreateButton);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    ASSERT_EQ(Level->GetObjects().size(), objects + 1);
    // Lower-cased before comparing, so the test does not depend on how the base name is
    // capitalised.
    EXPECT_EQ(ToLowerCopy(NObject::CGameObject::GetBaseName(*Level->GetObjects().back())),
              "basicenemy");
}

TEST_F(EditorDialogsTest, TheHelpPanelShowsTheKeysAndOkClosesIt)
{
    Run("EditorHelp");
    CEditorHelpWindow* dialog = Open<CEditorHelpWindow>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Manager->Modal);
    EXPECT_NEAR(dialog->GetPanel()->AbsoluteSize.x, 550.0f, 1.0f);
    // The frame has one child for each line of help, so a line added to Lines() needs no change
    // here.
    EXPECT_EQ(dialog->Frame->Children.size(), CEditorHelpWindow::Lines().size());
    // A frame without a click leaves the panel open; it takes OK to close it and end the modal
    // state.
    DialogFrame();
    EXPECT_EQ(Open<CEditorHelpWindow>(), dialog);
    Click(dialog->Ok);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_FALSE(Manager->Modal);
}
