/*
 * Runs one dialog layout for two fixed lists of definition names. The derived constructors only
 * supply a title, its position and the names; the base keeps them until Create builds the
 * controls. Update then polls the buttons, and a CREATE click sends the selected name, normalised,
 * to the editor. Create must have succeeded first, because Update uses the list without a null
 * check.
 */
#include "editor/SelectorWindows.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "editor/Editor.h"
#include "interface/ButtonControl.h"
#include "interface/ListBoxControl.h"
#include "interface/WindowControl.h"

namespace NInterface
{
CDefinitionSelectorWindow::CDefinitionSelectorWindow(std::string title,
                                                     NMath::Vector2 titlePosition,
                                                     std::vector<std::string> names)
    : Title_(std::move(title)), TitlePosition_(titlePosition), Names_(std::move(names))
{
}

bool CDefinitionSelectorWindow::Create()
{
    // The list's placement below uses 150, half of this width, so the two have to change together.
    const NMath::Vector2 size{300.0f, 200.0f};
    if (!MakePanel(Centred(size), size))
    {
        return false;
    }
    MakeTitle(TitlePosition_, Title_);
    CreateButton = MakeButton({0.05f, 0.8f}, {0.3f, 0.15f}, "CREATE");
    Cancel = MakeButton({0.65f, 0.8f}, {0.3f, 0.15f}, "CANCEL");
    List = MakeList(Names_);
    // This check comes before the list is moved, because the placement reads and moves it through
    // the pointer.
    if (!List || !CreateButton || !Cancel)
    {
        return false;
    }
    // Centred across the panel, below its title.
    List->MoveTo({Panel_->AbsolutePosition.x + 150.0f - List->AbsoluteSize.x / 2.0f,
                  Panel_->AbsolutePosition.y + 30.0f});
    return true;
}

void CDefinitionSelectorWindow::Update()
{
    if (TakeClick(Cancel))
    {
        Close();
        return;
    }
    if (!TakeClick(CreateButton))
    {
        return;
    }
    std::string name = List->GetSelectedText();
    if (name.empty())
    {
        return;
    }
    // The lists are written partly in mixed case, so "DeathPlane8x8" reaches the editor as
    // "deathplane8x8".
    RemoveSpaces(name);
    ToLowerInPlace(name);
    if (g_Settings.bEditorMode && g_pEditor)
    {
        g_pEditor->CreateObjectAtCamera(name);
    }
    Close();
}

// Names is static, so calling it before the base is constructed touches no member; the base
// receives its own copy of the list.
CObjectSelectorWindow::CObjectSelectorWindow()
    : CDefinitionSelectorWindow("Create Object", {0.3f, 0.01f}, Names())
{
}

const std::vector<std::string>& CObjectSelectorWindow::Names()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const std::vector<std::string> names{
        "wall_2x2_allflat",  "wall_2x2_allwin",     "wall_2x2_divider",    "wall_2x2_halfwin",
        "wall_3x3_allflat",  "wall_3x3_allwin",     "wall_3x3_centwin",    "wall_3x3_divider",
        "wall_3x3_doorflat", "wall_3x3_doorwin",    "wall_3x3_doortop",    "wall_plain",
        "wall_roof",         "ac_vent_1",           "ac_vent_2",           "roof_ac",
        "roof_chimney",      "roof_exit",           "roof_struct",         "roof_vent",
        "scafolding",        "scafolding2",         "train_cart",          "train_pole",
        "train_track",       "DeathPlane8x8",       "DeathPlane16x16",     "DeathPlane32x32",
        "CollisionPlane8x8", "CollisionPlane16x16", "CollisionPlane32x32", "Plane_2x2",
        "Plane_4x4",         "Plane_8x8",           "Plane_16x16",         "Plane_32x32"};
    return names;
}

CEnemySelectorWindow::CEnemySelectorWindow()
    : CDefinitionSelectorWindow("Create Enemy", {0.305f, 0.01f}, Names())
{
}

const std::vector<std::string>& CEnemySelectorWindow::Names()
{
    static const std::vector<std::string> names{"BasicEnemy", "FastEnemy", "MonolithBoss",
                                                "RainbowEnemy", "Turret1"};
    return names;
}
} // namespace NInterface
