/*
 * Builds the editor's dialogs out of UI controls and takes them down again. OpenEditorDialog has
 * the dialog create its controls and, if that works, hands its ownership to the UI manager.
 * MakePanel has to come first, because the other Make functions pass Panel_ as the parent of what
 * they create. What they make is remembered in Controls_ or Lists_ as plain pointers, and Close
 * walks both lists to hide it.
 */
#include "editor/EditorDialog.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/LabelControl.h"
#include "interface/ListBoxControl.h"
#include "interface/TextBoxControl.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"

#include <algorithm>

namespace NInterface
{
namespace
{
// Every panel, button and box gets a picture of its own.
NObject::CGameObject* NewPicture()
{
    // Null without an object factory; the control is then created without a picture.
    return g_pObjectFactory ? g_pObjectFactory->CreateObject(kWindowDefinition) : nullptr;
}

NMath::Vector2 BackBuffer()
{
    // At least 1 by 1, because MakePanel divides by these sizes.
    return {float(std::max(1u, g_Settings.uScreenWidth)),
            float(std::max(1u, g_Settings.uScreenHeight))};
}
} // namespace

NMath::Vector2 CEditorDialog::Centred(const NMath::Vector2& size)
{
    // On a 1920 by 1080 back buffer a 600 by 400 panel lands at (660, 340). A panel larger than
    // the buffer gets a negative corner and sticks out evenly on both sides.
    const NMath::Vector2 screen = BackBuffer();
    return {(screen.x - size.x) / 2.0f, (screen.y - size.y) / 2.0f};
}

bool CEditorDialog::TakeClick(CButtonControl* button)
{
    if (!button || !button->Clicked)
    {
        return false;
    }
    // Clicked stays set until someone takes it, so clearing it here makes one click count once
    // even when the dialog asks every frame.
    button->Clicked = false;
    return true;
}

CUIControl* CEditorDialog::Keep(CUIControl* control)
{
    // A control that could not be made is never stored, so Close can use its pointers without a
    // test.
    if (control)
    {
        Controls_.push_back(control);
    }
    return control;
}

CWindowControl* CEditorDialog::MakePanel(const NMath::Vector2& position, const NMath::Vector2& size)
{
    const NMath::Vector2 screen = BackBuffer();
    // Laid out from fractions and relative, so that its picture is stretched over the whole
    // panel (a panel placed in pixels would show the picture at its own 256-pixel size).
    Panel_ = CreateWindowControl(nullptr, {position.x / screen.x, position.y / screen.y},
                                 {size.x / screen.x, size.y / screen.y}, kPanelColor, NewPicture(),
                                 true, -1.0f, 0.0f, true);
    Keep(Panel_);
    return Panel_;
}

CLabelControl* CEditorDialog::MakeTitle(const NMath::Vector2& position, const std::string& text)
{
    return MakeLabel(position, text);
}

CLabelControl* CEditorDialog::MakeLabel(const NMath::Vector2& position, const std::string& text)
{
    CLabelControl* label = CreateLabelControl(Panel_, position, text, -1.0f, 0.0f, 1.0f, 1.0f);
    Keep(label);
    return label;
}

CButtonControl* CEditorDialog::MakeButton(const NMath::Vector2& position,
                                          const NMath::Vector2& size, const std::string& caption)
{
    CButtonControl* button =
        CreateButtonControl(Panel_, position, NewPicture(), caption, true, true, size.x, size.y);
    if (button)
    {
        // Dark, so that the white caption shows on it.
        button->NormalColor = kButtonColor;
    }
    Keep(button);
    return button;
}

CWindowControl* CEditorDialog::MakeFrame(const NMath::Vector2& position, const NMath::Vector2& size)
{
    CWindowControl* frame =
        CreateWindowControl(Panel_, position, size, 0xFFFFFFFF, nullptr, true, -1.0f, 0.0f, true);
    Keep(frame);
    return frame;
}

CTextBoxControl* CEditorDialog::MakeTextBox(const NMath::Vector2& position, float width,
                                            const std::string& prompt)
{
    CTextBoxControl* box = CreateTextBoxControl(Panel_, position, prompt, NewPicture(), width);
    Keep(box);
    return box;
}

CListBoxControl* CEditorDialog::MakeList(const std::vector<std::string>& rows)
{
    CListBoxControl* list = CreateListBoxControl(Panel_);
    if (!list)
    {
        return nullptr;
    }
    // Lists are kept apart from the other controls because Close takes them down with their own
    // Hide instead of clearing Visible.
    Lists_.push_back(list);
    list->Visible = true;
    for (const std::string& row : rows)
    {
        // A row whose item cannot be made is left out and the rest move up, so a row's place in
        // the list can then differ from its index in rows.
        if (CListItemControl* item = CreateListItemControl(list, row))
        {
            list->AddItem(item);
        }
    }
    return list;
}

void CEditorDialog::Close()
{
    for (CUIControl* control : Controls_)
    {
        control->Visible = false;
    }
    for (CListBoxControl* list : Lists_)
    {
        list->Hide();
    }
    if (g_pUIManager)
    {
        // The dialog is let go of here: nothing touches it afterwards.
        g_pUIManager->DeleteModalWindow(this);
    }
}

bool OpenEditorDialog(std::unique_ptr<CEditorDialog> dialog, bool modal)
{
    if (!g_pUIManager || !dialog)
    {
        return false;
    }
    // Create runs before the dialog is installed, so the UI manager never holds one that is half
    // made.
    if (!dialog->Create())
    {
        // Whatever was made is hidden again; the dialog was never the UI manager's.
        dialog->Close();
        ConsolePrint("The dialog could not be opened");
        return false;
    }
    g_pUIManager->SetModalWindow(std::move(dialog), modal);
    return true;
}
} // namespace NInterface
