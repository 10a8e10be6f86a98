/*
 * Turns typed text into a level name and hands it, with the editor's markers, to the level writer.
 * Create has to succeed before Update runs, because Update reads the text box without a null
 * check. LevelNameFrom does the filtering, and an empty result is its only sign of refusal.
 */
#include "editor/SaveTextBox.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "editor/Editor.h"
#include "game/LevelWriter.h"
#include "interface/ButtonControl.h"
#include "interface/TextBoxControl.h"
#include "interface/WindowControl.h"

namespace NInterface
{
bool CSaveTextBox::Create()
{
    const NMath::Vector2 size{300.0f, 100.0f};
    if (!MakePanel(Centred(size), size))
    {
        return false;
    }
    MakeTitle({0.35f, 0.01f}, "Save Level");
    Box = MakeTextBox({0.05f, 0.3f}, 0.9f, kPrompt);
    Save = MakeButton({0.05f, 0.7f}, {0.22f, 0.22f}, "SAVE");
    Cancel = MakeButton({0.65f, 0.7f}, {0.3f, 0.22f}, "CANCEL");
    return Box && Save && Cancel;
}

std::string CSaveTextBox::LevelNameFrom(const std::string& typed)
{
    if (typed == kPrompt)
    {
        return {};
    }
    std::string name = typed;
    RemoveSpaces(name);
    // Tested after the spaces are removed, since removal can form a forbidden pair: "a. .b"
    // contains no ".." until it becomes "a..b".
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
    {
        return {};
    }
    return name;
}

void CSaveTextBox::Update()
{
    if (TakeClick(Cancel))
    {
        Close();
        return;
    }
    if (!TakeClick(Save))
    {
        return;
    }
    const std::string name = LevelNameFrom(Box->Text);
    if (name.empty())
    {
        // Checked after the spaces are gone: an empty name means the current level.
        if (Box->Text != kPrompt && !Box->Text.empty())
        {
            // Text of spaces only gets this message too; the untouched prompt and an empty box
            // return silently.
            ConsolePrint("Save Level: type a level name (no \"/\", \"\\\", \":\" or \"..\")");
        }
        return;
    }
    if (g_Settings.bEditorMode && g_pEditor)
    {
        NLevel::SaveLevelDefinition(g_pEditor->GetMarkers(), name);
    }
    Close();
}
} // namespace NInterface
