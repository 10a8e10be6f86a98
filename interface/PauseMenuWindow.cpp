/*
 * Builds the pause dialog, polls it each frame and takes it down again. Create lays the controls
 * out as fractions of the panel, except for the sensitivity bar, which is placed in pixels. Update
 * reads the buttons' Clicked flags and the bar's position, changes g_Settings directly for
 * sensitivity and inversion, and passes the other requests to the menu host. Close undoes Create
 * and ends by giving the dialog up to the UI manager.
 */
#include "interface/PauseMenuWindow.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/SpriteComponent.h"
#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/MenuHost.h"
#include "interface/ScrollBarControl.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace NInterface
{
namespace
{
// The panel's picture is 283 x 453 pixels.
constexpr float kPanelWidth = 283.0f;
constexpr float kPanelHeight = 453.0f;
// The sensitivity bar's height at the foot of the mouse panel.
constexpr float kBarHeight = 15.0f;

IMenuHost* Host()
{
    return g_pUIManager ? g_pUIManager->GetMenuHost() : nullptr;
}
} // namespace

// Each call creates a separate object, so setting the animation of one picture leaves the others
// alone. The result may be null, and a control is then created without a picture.
NObject::CGameObject* CPauseMenuWindow::MakePicture(const char* animation)
{
    NObject::CGameObject* picture =
        g_pObjectFactory ? g_pObjectFactory->CreateObject("PauseMenu") : nullptr;
    if (NObject::CSpriteComponent* sprite =
            picture ? NObject::CSpriteComponent::Of(*picture) : nullptr)
    {
        sprite->SetAnimation(animation);
    }
    return picture;
}

// The sign of the vertical look scale is the only record of the inversion: positive shows the box
// unchecked, zero or negative checked.
const char* CPauseMenuWindow::InvertPicture()
{
    return g_Settings.fLookScaleY > 0.0f ? "Invert_NotChecked" : "Invert_Checked";
}

bool CPauseMenuWindow::Create()
{
    const float width = float(g_Settings.uScreenWidth);
    const float height = float(g_Settings.uScreenHeight);
    // Both sizes are divisors below, so a screen without an area is refused before anything is
    // made.
    if (width <= 0.0f || height <= 0.0f)
    {
        return false;
    }
    NObject::CGameObject* background = MakePicture("Background");
    // Position and size are fractions of the screen. At 1280 x 720 the left edge is (640 - 141.5)
    // / 1280, about 0.389, and the width 283 / 1280, about 0.221, which keeps the picture at its
    // own pixel size.
    Panel = CreateWindowControl(nullptr,
                                {(width / 2.0f - kPanelWidth / 2.0f) / width,
                                 (height / 2.0f - kPanelHeight / 2.0f) / height},
                                {kPanelWidth / width, kPanelHeight / height}, 0xFFFFFFFF,
                                background, false, -1.0f, 0.0f, false);
    // No control took over the background in this case, so it is destroyed here. Only the panel is
    // essential; the controls after it may be null, and later code tests each one.
    if (!Panel)
    {
        if (background && g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(background);
        }
        return false;
    }
    ReturnButton = CreateButtonControl(Panel, {0.23f, 0.223f}, MakePicture("Return"), "", false,
                                       false, 0.53f, 0.045f);
    RestartButton = CreateButtonControl(Panel, {0.255f, 0.287f}, MakePicture("Restart"), "", false,
                                        false, 0.4776f, 0.04f);
    QuitButton = CreateButtonControl(Panel, {0.35f, 0.6f}, MakePicture("Quit"), "", false, false,
                                     0.32f, 0.08f);
    if (QuitButton)
    {
        QuitButton->NormalColor = 0xFFFFFFFF;
        QuitButton->HoverColor = kQuitHighlight;
        QuitButton->PressedColor = kQuitHighlight;
    }
    MousePanel = CreateWindowControl(Panel, {0.23f, 0.45f}, {0.58f, 0.1f}, 0xFFFFFFFF,
                                     MakePicture("Mouse"), false, -1.0f, 0.0f, false);
    if (MousePanel)
    {
        // The zero position and size are placeholders; the pixel rectangle is set below, once the
        // mouse panel's own rectangle can be read.
        SensitivityBar = CreateScrollBarControl(MousePanel, {0.0f, 0.0f}, {0.0f, 0.0f},
                                                CScrollBarControl::HORIZONTAL);
    }
    if (SensitivityBar)
    {
        // The bar fills the panel's full width and its lowest 15 pixels. UpdateGeometry must
        // follow, because the arrows, track and thumb are derived from this rectangle.
        SensitivityBar->SetAbsoluteRect(
            {MousePanel->AbsolutePosition.x,
             MousePanel->AbsolutePosition.y + MousePanel->AbsoluteSize.y - kBarHeight},
            {MousePanel->AbsoluteSize.x, kBarHeight});
        SensitivityBar->UpdateGeometry();
        // The range comes before the position, since SetPosition clamps to it and an empty range
        // would force 0. A sensitivity of 7 becomes position 6, and Update turns that back into 7.
        SensitivityBar->SetRange(kSensitivitySteps);
        SensitivityBar->SetPosition(int(g_Settings.fLookSensitivity - 1.0f));
    }
    InvertButton = CreateButtonControl(Panel, {0.23f, 0.35f}, MakePicture(InvertPicture()), "",
                                       false, false, 0.55f, 0.06f);
    return true;
}

// Handles at most one of return, restart and quit in a frame, each leaving the function at once.
// The sensitivity is copied from the bar on every pass that gets beyond the first two, whether or
// not the bar moved.
void CPauseMenuWindow::Update()
{
    if (ReturnButton && ReturnButton->Clicked)
    {
        // Unpausing closes this dialog: nothing after this call may touch it.
        if (IMenuHost* host = Host())
        {
            host->TogglePause();
        }
        return;
    }
    if (RestartButton && RestartButton->Clicked)
    {
        if (IMenuHost* host = Host())
        {
            host->RestartLevel();
        }
        return;
    }
    if (SensitivityBar)
    {
        g_Settings.fLookSensitivity = float(SensitivityBar->Position + 1);
    }
    if (MousePanel && g_pUIManager)
    {
        MousePanel->Color =
            MousePanel->HitTest(g_pUIManager->MousePosition) ? kMouseHighlight : 0xFFFFFFFF;
    }
    if (QuitButton && QuitButton->Clicked)
    {
        if (IMenuHost* host = Host())
        {
            host->ReturnToMainMenu();
        }
        return;
    }
    if (InvertButton && InvertButton->Clicked)
    {
        // The flag is cleared by hand because the dialog stays open; left set, it would flip the
        // axis again in the next frame.
        InvertButton->Clicked = false;
        // Only the sign changes, so a scale of 0.5 becomes -0.5 and keeps its strength. This comes
        // before InvertPicture, which reads the new sign.
        g_Settings.fLookScaleY *= -1.0f;
        if (NObject::CSpriteComponent* sprite =
                InvertButton->SpriteObject
                    ? NObject::CSpriteComponent::Of(*InvertButton->SpriteObject)
                    : nullptr)
        {
            sprite->SetAnimation(InvertPicture());
        }
    }
}

// Hides the controls without deleting them and drops this dialog's pointers to them. Controls that
// were never made are skipped.
void CPauseMenuWindow::Close()
{
    // The bar first: its arrows and thumb hide with it.
    if (SensitivityBar)
    {
        SensitivityBar->Hide();
        SetTexture(SensitivityBar, nullptr);
    }
    for (CUIControl* control :
         {static_cast<CUIControl*>(InvertButton), static_cast<CUIControl*>(MousePanel),
          static_cast<CUIControl*>(QuitButton), static_cast<CUIControl*>(RestartButton),
          static_cast<CUIControl*>(ReturnButton), static_cast<CUIControl*>(Panel)})
    {
        if (control)
        {
            control->Visible = false;
            // Through the control, which forgets the picture: its destructor at shutdown
            // finds none to mark dead again.
            SetTexture(control, nullptr);
        }
    }
    QuitButton = RestartButton = ReturnButton = InvertButton = nullptr;
    Panel = MousePanel = nullptr;
    SensitivityBar = nullptr;
    if (g_pUIManager)
    {
        // The last statement, because the dialog may no longer exist when the call returns.
        g_pUIManager->DeleteModalWindow(this);
    }
}
} // namespace NInterface
