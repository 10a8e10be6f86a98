#pragma once
// The editor's world with a started UI manager, so that the editor's commands open their
// dialogs as in the game; the tests click the dialogs' buttons and choose their rows by
// setting what a click would.

#include "editor/EditorCommandTable.h"
#include "editor/EditorTestSupport.h"
#include "interface/ButtonControl.h"
#include "interface/ListBoxControl.h"
#include "interface/TextBoxControl.h"
#include "interface/UIManager.h"

namespace KovTest
{
class EditorDialogTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (!Editor)
        {
            return;
        }
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        Manager->SetInputState(&EditorHost.Input);
        ASSERT_TRUE(Manager->Init());
        Logs.Clear();
    }

    void TearDown() override
    {
        if (Manager)
        {
            Manager->CloseModalWindow();
            g_pUIManager = nullptr;
            Manager.reset();
        }
        EditorTest::TearDown();
    }

    void Run(const std::string& command, NObject::CGameObject* object = nullptr)
    {
        const NEditor::EditorCommand found = NEditor::FindEditorCommand(command);
        ASSERT_TRUE(found) << command;
        found("caption", object);
    }

    // The open dialog as that class, or null.
    template <typename Dialog>
    Dialog* Open() const
    {
        return dynamic_cast<Dialog*>(Manager->ModalWindow.get());
    }

    // One update of the open dialog, as the UI stage gives it, then the purge.
    void DialogFrame()
    {
        if (Manager->ModalWindow)
        {
            Manager->ModalWindow->Update();
        }
        Factory.PurgeDeadObjects();
    }

    static void Click(NInterface::CButtonControl* button) { button->Clicked = true; }
    static void Choose(NInterface::CListBoxControl* list, const std::string& row)
    {
        for (NInterface::CListItemControl* item : list->Items)
        {
            if (item->Text == row)
            {
                list->Select(item);
                return;
            }
        }
        ADD_FAILURE() << "no row " << row;
    }
    static std::vector<std::string> Rows(const NInterface::CListBoxControl& list)
    {
        std::vector<std::string> rows;
        for (const NInterface::CListItemControl* item : list.Items)
        {
            rows.push_back(item->Text);
        }
        return rows;
    }

    std::unique_ptr<CUIManager> Manager;
};
} // namespace KovTest
