/*
 * Runs a dialog that lists a fixed set of texture names and applies the chosen one to the editor's
 * selection. Create builds the controls; Update then polls them and hands a new choice to Give,
 * which remembers it in Given_ so that an unchanged row is not applied again on the next call.
 */
#include "editor/ChangeTextureWindow.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "editor/Editor.h"
#include "interface/ButtonControl.h"
#include "interface/ListBoxControl.h"
#include "interface/WindowControl.h"

namespace NInterface
{
const std::vector<std::string>& CChangeTextureWindow::Names()
{
    // Built on the first call and shared from then on: billboard_sign_1.png to
    // billboard_sign_24.png, then 20 other names, 44 in all.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list;
        for (int sign = 1; sign <= 24; ++sign)
        {
            list.push_back("billboard_sign_" + std::to_string(sign) + ".png");
        }
        for (const char* name :
             {"wall_3x3_tunnel.png", "grey_256.png",      "grey_512.png",      "white_256.png",
              "white_512.png",       "fence.png",         "fence2.png",        "jump_256.png",
              "jump_512.png",        "speed_256.png",     "speed_512.png",     "stick_256.png",
              "stick_512.png",       "black_256.png",     "black_512.png",     "level_text_01.png",
              "level_text_02.png",   "level_text_03.png", "level_text_04.png", "level_text_05.png"})
        {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

bool CChangeTextureWindow::Create()
{
    const NMath::Vector2 size{300.0f, 200.0f};
    if (!MakePanel(Centred(size), size))
    {
        return false;
    }
    MakeTitle({0.3f, 0.01f}, "Create Object");
    Change = MakeButton({0.05f, 0.8f}, {0.3f, 0.15f}, "CHANGE");
    Cancel = MakeButton({0.65f, 0.8f}, {0.3f, 0.15f}, "CANCEL");
    List = MakeList(Names());
    Preview = MakeFrame({0.55f, 0.2f}, {0.4f, 0.5f});
    // Update uses List without a test, so its absence has to fail the creation here.
    if (!List || !Change || !Cancel)
    {
        return false;
    }
    List->MoveTo({Panel_->AbsolutePosition.x + 10.0f, Panel_->AbsolutePosition.y + 30.0f});
    return true;
}

void CChangeTextureWindow::Give(const std::string& texture)
{
    Given_ = texture;
    if (g_Settings.bEditorMode && g_pEditor)
    {
        g_pEditor->SetSelectionTexture(texture);
    }
}

void CChangeTextureWindow::Update()
{
    // CANCEL is handled first and returns, so a row newly chosen by the same update is not
    // applied.
    if (TakeClick(Cancel))
    {
        Close();
        return;
    }
    const std::string selected = List->GetSelectedText();
    if (!selected.empty() && selected != Given_)
    {
        Give(selected);
    }
    // Given_ is not compared here, so the same texture is given again; with no row selected the
    // dialog stays open.
    if (TakeClick(Change) && !selected.empty())
    {
        Give(selected);
        Close();
    }
}
} // namespace NInterface
