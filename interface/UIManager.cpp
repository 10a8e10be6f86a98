/*
 * Owns the controls and the current dialog, and drives them each frame. Init must build the root
 * window before any message can be delivered. Update runs the logos or the main menu, then the
 * dialog, then turns mouse changes into messages, which go through SendMessage to the tree.
 * NotePressed records who took a press, so ReleaseButton can reach that control wherever the
 * pointer is by then. A dialog that is let go waits in Retired_ until the next Update, so code
 * still running inside it keeps a live object.
 */
#include "interface/UIManager.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "interface/Hud.h"
#include "interface/ListBoxControl.h"
#include "interface/MenuControl.h"
#include "interface/MenuDefinitions.h"
#include "interface/MenuTrace.h"
#include "interface/ScrollBarControl.h"
#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"
#include "platform/InputState.h"
#include "sound/SoundEngine.h"

#include <algorithm>

using NInterface::CUIControl;
using NInterface::SUIMessage;

int g_LogoCount = 2;

namespace
{
constexpr int kPlayingState = 3;
constexpr int kMainMenuState = 1;
constexpr int kJoinedState = 2;

// What a key message may carry: printable characters, Backspace, Enter and Escape, and the
// key codes above the character range.
bool IsUiCharacter(int code)
{
    // Tab (9) and the codes 127 to 255 are among those dropped.
    return (code >= ' ' && code <= '~') || code == 8 || code == 13 || code == 27 || code > 0xFF;
}
} // namespace

CUIManager::CUIManager()
{
    // Brings the count to exactly 1 or 2: 5 becomes 2, and 0 becomes 1. Update compares
    // CurrentLogo with it.
    if (g_LogoCount >= 2)
    {
        TwoLogos = true;
        g_LogoCount = 2;
    }
    else
    {
        TwoLogos = false;
        g_LogoCount = 1;
    }
}

CUIManager::~CUIManager()
{
    // Unhooks only while the renderer still points at this manager, so a manager registered later
    // keeps its place.
    if (RendererHooked_ && g_pGraphics && g_pGraphics->GetUserInterface() == this)
    {
        g_pGraphics->SetUserInterface(nullptr);
    }
    // Dialogs go first, while the controls still exist. The raw pointers to controls are dropped
    // next, and Controls, which frees them, is emptied last.
    ModalWindow.reset();
    Retired_.clear();
    FocusedControl = nullptr;
    ActiveMenu = nullptr;
    for (auto& held : Held_)
    {
        held.clear();
    }
    PopupMenus.clear();
    RootWindow = nullptr;
    Controls.clear();
}

bool CUIManager::Init()
{
    CreateMousePointer();
    auto root = std::make_unique<NInterface::CWindowControl>();
    // This must be the first id taken, because kRootId is fixed at 1.
    root->Id = TakeNextControlId();
    root->Kind = NInterface::CWindowControl::KIND_ROOT;
    root->RelativePosition = {0.0f, 0.0f};
    root->RelativeSize = {1.0f, 1.0f};
    root->UpdateLayout();
    // The raw pointer is read before the move below empties root; from then on Controls owns the
    // window.
    RootWindow = root.get();
    Controls.push_back(std::move(root));
    // The popup menus of "Game Data\UI Definitions\", their responses from the editor.
    PopupMenus = NInterface::LoadMenuDefinitions(MenuResponses_);
    if (g_pGraphics)
    {
        g_pGraphics->SetUserInterface(this);
        RendererHooked_ = true;
    }
    return true;
}

void CUIManager::Update()
{
    // Dialogs let go of in the previous frame, now that nothing runs inside them.
    Retired_.clear();
    UpdateMousePointer();
    if (NInterface::IsMenuTraceOn() && InputActive &&
        (MousePosition.x != TracedPointer_.x || MousePosition.y != TracedPointer_.y))
    {
        TracedPointer_ = MousePosition;
        NInterface::MenuTrace("pointer " + std::to_string(int(MousePosition.x)) + " " +
                              std::to_string(int(MousePosition.y)));
    }
    // Without an application the state counts as 0, which matches neither branch below.
    const int state = g_pApplication ? g_pApplication->GetState() : 0;
    if (state == kMainMenuState)
    {
        // With two logos, CurrentLogo 0 shows FirstLogo, 1 shows SecondLogo and 2 reaches the main
        // menu. With one logo, 0 shows SecondLogo and 1 reaches the menu.
        if (CurrentLogo >= g_LogoCount)
        {
            UpdateMainMenu();
        }
        else
        {
            UpdateSplash(TwoLogos && CurrentLogo == 0 ? FirstLogo : SecondLogo);
        }
    }
    else if (state == kJoinedState)
    {
        StartPlay();
    }
    if (ModalWindow)
    {
        // If the dialog is retired during this call, it moves to Retired_ and stays alive until
        // the next Update.
        ModalWindow->Update();
    }
    if (InputActive && RootWindow && Input_)
    {
        SendPointerMessages();
    }
    else if (Input_ && !(Input_->MouseState.Buttons[0] & NPlatform::kHeld))
    {
        // A button let go while the controls heard nothing (the pointer hidden meanwhile)
        // leaves no control believing it is still held.
        for (CUIControl* control : Held_[0])
        {
            control->HeldButtons[0] = false;
        }
        Held_[0].clear();
    }
}

void CUIManager::SendPointerMessages()
{
    const int state = g_pApplication ? g_pApplication->GetState() : 0;
    const NPlatform::SMouseState& mouse = Input_->MouseState;
    // While playing, the mouse turns the camera: no moves reach the controls.
    if (!(state == kPlayingState && !g_Settings.bEditorMode) && (mouse.X != 0 || mouse.Y != 0))
    {
        SendMessage(SUIMessage::MouseMove(float(mouse.X), float(mouse.Y)));
    }
    // Only a change between the previous and the current state sends a message, so a button held
    // for ten frames gives one press and one release.
    const bool down = (mouse.Buttons[0] & NPlatform::kHeld) != 0;
    const bool wasDown = (Input_->PreviousButtons[0] & NPlatform::kHeld) != 0;
    if (down && !wasDown)
    {
        SendMessage(SUIMessage::ButtonMessage(NInterface::UI_BUTTON_DOWN, 0));
    }
    if (!down && wasDown)
    {
        ReleaseButton(0);
    }
}

// The button must be a valid index into Held_; unlike NotePressed, this does not check it.
void CUIManager::ReleaseButton(std::int32_t button)
{
    const SUIMessage release = SUIMessage::ButtonMessage(NInterface::UI_BUTTON_UP, button);
    SendMessage(release);
    // Whoever the press landed on hears the release too, even if another control took it.
    std::vector<CUIControl*> holders;
    // The list is swapped out first, so a press noted by a handler goes into the member and cannot
    // disturb the loop over holders.
    holders.swap(Held_[button]);
    for (CUIControl* control : holders)
    {
        // A control whose flag is already clear gets no second release. A hidden one is not
        // called, but its flag is still cleared.
        if (control && control->HeldButtons[button])
        {
            if (control->Visible)
            {
                control->HandleMessage(release);
            }
            control->HeldButtons[button] = false;
        }
    }
    holders.clear();
    // A press noted during the loop is kept, because the swap happens only when the list is still
    // empty.
    if (Held_[button].empty())
    {
        // Keep the storage for the next press.
        Held_[button].swap(holders);
    }
}

void CUIManager::NotePressed(CUIControl* control, std::int32_t button)
{
    if (!control || button < 0 || button >= NInterface::kMouseButtonCount)
    {
        return;
    }
    std::vector<CUIControl*>& held = Held_[button];
    // A control is listed once per button, so ReleaseButton meets it only once.
    if (std::find(held.begin(), held.end(), control) == held.end())
    {
        held.push_back(control);
    }
}

bool CUIManager::SendMessage(const SUIMessage& message)
{
    if (!RootWindow)
    {
        return false;
    }
    return RootWindow->DispatchToChildren(message) || RootWindow->HandleMessage(message);
}

void CUIManager::RenderUserInterface()
{
    // Lives to the end of the function, so the tree and the pointer share one batch; the pointer
    // is drawn last and lies on top.
    const NInterface::CUIBatchScope batch;
    if (RootWindow)
    {
        RootWindow->Render();
    }
    if (MousePointer && g_pGraphics && batch.Batch())
    {
        g_pGraphics->DrawUISprite(MousePointer, batch.Batch());
    }
}

void CUIManager::OnChar(int code)
{
    if (!IsUiCharacter(code))
    {
        return;
    }
    SendMessage(SUIMessage::Key(code));
}

void CUIManager::OnLostDevice()
{
    SendMessage(SUIMessage::OfType(NInterface::UI_LOST_DEVICE));
}

void CUIManager::OnResetDevice()
{
    if (RootWindow)
    {
        // The root takes the new screen size before the reset message goes out, so the handlers
        // find the layout already updated.
        RootWindow->AbsolutePosition = {0.0f, 0.0f};
        RootWindow->AbsoluteSize = {float(g_Settings.uScreenWidth),
                                    float(g_Settings.uScreenHeight)};
        if (RootWindow->Relative)
        {
            RootWindow->UpdateRelative();
        }
    }
    SendMessage(SUIMessage::OfType(NInterface::UI_RESET_DEVICE));
    // The head-up display's splats and icons hold textures of the renderer's cache.
    if (g_pHud)
    {
        g_pHud->Reset();
    }
}

void CUIManager::OnRenderListsRestored()
{
    if (g_pHud)
    {
        g_pHud->Reset();
    }
}

// Moves the focus and brings the control to the front at every level up to the root. A null
// control is ignored, so the present focus stays.
void CUIManager::SetFocus(CUIControl* control)
{
    if (!control)
    {
        return;
    }
    if (FocusedControl)
    {
        FocusedControl->Focused = false;
    }
    FocusedControl = control;
    control->Focused = true;
    // For a button in a window under the root, the button becomes first in the window's children,
    // then the window first in the root's.
    for (CUIControl* child = control; child->Parent; child = child->Parent)
    {
        CUIControl* parent = child->Parent;
        NInterface::RemoveChild(parent, child);
        // Inserted at the beginning because AddChild would append it at the back, behind its
        // siblings.
        parent->Children.insert(parent->Children.begin(), child);
    }
}

void CUIManager::OpenPopup(const std::string& name, NObject::CGameObject* object)
{
    // Closing comes before the lookup, so an unknown name still leaves every popup closed and
    // ActiveMenu null.
    CloseAllPopups();
    const auto found = PopupMenus.find(name);
    if (found == PopupMenus.end() || !found->second)
    {
        return;
    }
    NInterface::CMenuControl* menu = found->second;
    menu->ShowAt(MousePosition, {0.0f, 0.0f}, object);
    ActiveMenu = menu;
    SetFocus(menu);
}

void CUIManager::CloseAllPopups()
{
    for (auto& [name, menu] : PopupMenus)
    {
        if (menu)
        {
            menu->Hide();
        }
    }
    ActiveMenu = nullptr;
}

bool CUIManager::IsOverPopup(const NMath::Vector2& point) const
{
    if (!RootWindow)
    {
        return false;
    }
    // Looks only at the root's direct children. The Type test must precede the cast, which checks
    // nothing itself.
    for (const CUIControl* child : RootWindow->Children)
    {
        if (child && child->Type == NInterface::CONTROL_MENU &&
            static_cast<const NInterface::CMenuControl*>(child)->Open && child->HitTest(point))
        {
            return true;
        }
    }
    return false;
}

// Takes the dialog out of use without freeing it: ownership passes to Retired_. The returned
// pointer is good until that list is next emptied, and is null when there was no dialog.
NInterface::CUIWindow* CUIManager::RetireModalWindow()
{
    NInterface::CUIWindow* window = ModalWindow.get();
    if (!window)
    {
        return nullptr;
    }
    Retired_.push_back(std::move(ModalWindow));
    Modal = false;
    if (ModalClosed_)
    {
        // ModalWindow is already null and Modal false here, so the callback sees no dialog in
        // place.
        ModalClosed_(window);
    }
    return window;
}

void CUIManager::SetModalWindow(std::unique_ptr<NInterface::CUIWindow> window, bool modal)
{
    // The dialog before it must not linger, shown and never updated again.
    CloseModalWindow();
    ModalWindow = std::move(window);
    // Passing a null window just closes the current dialog, and Modal stays false even if modal
    // was set.
    Modal = modal && ModalWindow != nullptr;
}

void CUIManager::CloseModalWindow()
{
    Modal = false;
    // Let go of first: the dialog's Close, and anything it calls, finds no modal window.
    if (NInterface::CUIWindow* window = RetireModalWindow())
    {
        window->Close();
    }
}

// Retires the dialog without calling its Close, unlike CloseModalWindow. A pointer to anything but
// the current dialog is ignored, so a repeated call does nothing.
void CUIManager::DeleteModalWindow(NInterface::CUIWindow* window)
{
    if (window && ModalWindow.get() == window)
    {
        RetireModalWindow();
    }
}

// Takes ownership: the control must come from new and be handed over only once, since Controls
// deletes it.
void CUIManager::AdoptControl(CUIControl* control)
{
    if (control)
    {
        Controls.emplace_back(control);
    }
}

void CUIManager::HideTopLevel()
{
    // Controls is the flat list of owned controls, so nested ones and the root itself are hidden
    // too, not just the root's children.
    for (const auto& control : Controls)
    {
        // These three types are hidden through their own Hide; the others only lose their Visible
        // flag. The casts rely on Type matching the real class.
        switch (control->Type)
        {
        case NInterface::CONTROL_SCROLL_BAR:
            static_cast<NInterface::CScrollBarControl*>(control.get())->Hide();
            break;
        case NInterface::CONTROL_LIST_BOX:
            static_cast<NInterface::CListBoxControl*>(control.get())->Hide();
            break;
        case NInterface::CONTROL_MENU:
            static_cast<NInterface::CMenuControl*>(control.get())->Hide();
            break;
        default:
            control->Visible = false;
            break;
        }
    }
    ActiveMenu = nullptr;
}

NObject::CGameObject* CUIManager::GetWindowObject()
{
    // Made on the first request and then reused. Without a factory the result is null, and a later
    // call tries again.
    if (!WindowObject && g_pObjectFactory)
    {
        WindowObject = g_pObjectFactory->CreateObject("UIWindow");
    }
    return WindowObject;
}

// Update comes here on each frame that finds the state at 2, so the move to state 3 is what ends
// the repetition.
void CUIManager::StartPlay()
{
    HideTopLevel();
    // The playing state: the pointer hidden, the sky made, the drag lock set and, the first
    // time, the head-up display and the level order started.
    if (g_pApplication)
    {
        g_pApplication->SetGameState(kPlayingState);
    }
}
