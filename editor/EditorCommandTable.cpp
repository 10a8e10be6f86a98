#include "editor/EditorCommandTable.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "editor/ChangeTextureWindow.h"
#include "editor/Editor.h"
#include "editor/EditorHelpWindow.h"
#include "editor/MoverTextBox.h"
#include "editor/NewTexturedQuadWindow.h"
#include "editor/SaveTextBox.h"
#include "editor/SelectorWindows.h"
#include "game/EditorComponent.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/LevelWriter.h"
#include "object/GameObject.h"

namespace NEditor
{
namespace
{
// Runs the editor operation only in editor mode.
EditorCommand Operation(void (CEditor::*operation)())
{
    return [operation](const std::string&, NObject::CGameObject*)
    {
        if (g_Settings.bEditorMode && g_pEditor)
        {
            (g_pEditor->*operation)();
        }
    };
}

// Opens a new dialog of the kind as the modal window, in editor mode only.
template <typename Dialog>
EditorCommand OpenDialog()
{
    return [](const std::string&, NObject::CGameObject*)
    {
        if (g_Settings.bEditorMode)
        {
            NInterface::OpenEditorDialog(std::make_unique<Dialog>());
        }
    };
}

EditorCommand Nothing()
{
    return [](const std::string&, NObject::CGameObject*) {};
}

void ModifyMover(const std::string&, NObject::CGameObject* object)
{
    if (!g_Settings.bEditorMode)
    {
        return;
    }
    // Objects made in the editor carry no record of a path to edit.
    if (!object || !object->Get<NObject::CEditorComponent>())
    {
        ConsolePrint("ModifyMover: the object has no mover path to edit");
        return;
    }
    // Not modal: the editor's picking and keys stay active, to move the mover for SET.
    NInterface::OpenEditorDialog(std::make_unique<NInterface::CMoverTextBox>(*object), false);
}

void SetAsFirstCheckPoint(const std::string&, NObject::CGameObject* object)
{
    if (!g_Settings.bEditorMode)
    {
        return;
    }
    CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
    if (!object || !level || !level->FindCheckPoint(object))
    {
        ConsolePrint("SetAsFirstCheckPoint: the object is not a checkpoint");
        return;
    }
    level->SetCurrentCheckPoint(object);
}

void SaveEditorLevel(const std::string&, NObject::CGameObject*)
{
    if (g_Settings.bEditorMode && g_pEditor)
    {
        NLevel::SaveLevelDefinition(g_pEditor->GetMarkers(), "");
    }
}

std::map<std::string, EditorCommand> BuildTable()
{
    return {
        {"CopySelectedObject", Operation(&CEditor::CopySelection)},
        {"DeleteSelectedObject", Operation(&CEditor::DeleteSelection)},
        {"SaveEditorLevel", &SaveEditorLevel},
        {"SaveEditorLevelAs", OpenDialog<NInterface::CSaveTextBox>()},
        {"NewEditorLevel", Operation(&CEditor::NewLevel)},
        {"ExitEditor", Operation(&CEditor::Disable)},
        {"AddNewLevelObject", OpenDialog<NInterface::CObjectSelectorWindow>()},
        // Continuous spawn points come from the console's createspawnpoint.
        {"AddContinuousSpawnPoint", Nothing()},
        {"AddWaveSpawnPoint", Nothing()},
        {"AddNewCheckPoint", Operation(&CEditor::AddCheckPointAtCamera)},
        {"AddEnemy", OpenDialog<NInterface::CEnemySelectorWindow>()},
        {"ChangeTexture", OpenDialog<NInterface::CChangeTextureWindow>()},
        {"EditorHelp", OpenDialog<NInterface::CEditorHelpWindow>()},
        {"ModifyMover", &ModifyMover},
        {"SetAsFirstCheckPoint", &SetAsFirstCheckPoint},
        {"TogglePaintable", Operation(&CEditor::TogglePaintable)},
        {"AddNewTexturedQuad", OpenDialog<NInterface::CNewTexturedQuadWindow>()},
    };
}
} // namespace

const std::map<std::string, EditorCommand>& EditorCommandTable()
{
    // Built on first use, so no other static's order of construction matters.
    static const std::map<std::string, EditorCommand> table = BuildTable();
    return table;
}

EditorCommand FindEditorCommand(const std::string& name)
{
    const auto& table = EditorCommandTable();
    const auto found = table.find(name);
    return found == table.end() ? EditorCommand() : found->second;
}
} // namespace NEditor
