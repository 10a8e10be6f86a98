// The UI manager without a renderer: the modal window's rules (one at a time, closed through
// its own Close, deleted only once nothing runs inside it, the application told), the
// characters that reach the tree, the mouse's messages by game state, the start of play, the
// popup menus and the mouse pointer's moves.

#include "support/UITestSupport.h"

#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/MenuControl.h"
#include "interface/MenuItemControl.h"
#include "interface/WindowControl.h"
#include "object/TransformComponent.h"
#include "platform/Keys.h"

using KovTest::CProbeControl;

namespace
{
// What the dialogs did, in order, across the test.
std::vector<std::string> g_DialogEvents;

// Writes its events to a global list and not to a member, because the "deleted" entry is pushed
// from the destructor and has to be readable after the dialog is gone. The two flags choose how a
// dialog closes, and tests set them after installing it.
class CRecordingDialog final : public NInterface::CUIWindow
{
public:
    explicit CRecordingDialog(std::string name) : Name(std::move(name)) {}
    ~CRecordingDialog() override { g_DialogEvents.push_back(Name + " deleted"); }

    bool Create() override { return true; }
    // With CloseInUpdate set, the dialog closes from inside a call the manager is making on it.
    // The push after Close reads Name, a member, so a manager that deleted the dialog at once
    // would make this a use after free.
    void Update() override
    {
        g_DialogEvents.push_back(Name + " update");
        if (CloseInUpdate)
        {
            Close();
            // Still alive here: the manager deletes it after the frame's calls.
            g_DialogEvents.push_back(Name + " after close");
        }
    }
    // Covers both ways a dialog can end. By default it hands itself to DeleteModalWindow; with
    // CloseThroughManager it calls CloseModalWindow, which itself runs the dialog's Close, so the
    // manager has to cope with being re-entered.
    void Close() override
    {
        g_DialogEvents.push_back(Name + " close");
        if (CloseThroughManager)
        {
            g_pUIManager->CloseModalWindow();
        }
        else
        {
            g_pUIManager->DeleteModalWindow(this);
        }
    }

    std::string Name;
    bool CloseInUpdate = false;
    bool CloseThroughManager = false;
};

// Keeps two records apart: the global events say what ran inside the dialogs, and Heard says what
// the application was told.
class UIManagerTest : public KovTest::UITreeTest
{
protected:
    UIManagerTest()
    {
        // The list is global and outlives the fixture, so entries of the test before would
        // otherwise show up in this one.
        g_DialogEvents.clear();
        // The cast holds because these tests install no other window type. Reading Name here also
        // needs the window to be alive still when the listener is called.
        Manager->SetModalClosedListener(
            [this](NInterface::CUIWindow* window)
            { Heard.push_back(static_cast<CRecordingDialog*>(window)->Name); });
    }

    // Ownership moves to the manager. The returned pointer is for setting flags and comparing, and
    // it is good only until the manager deletes the dialog, which these tests see happen in an
    // Update after the closing.
    CRecordingDialog* Install(const std::string& name, bool modal = true)
    {
        auto dialog = std::make_unique<CRecordingDialog>(name);
        CRecordingDialog* raw = dialog.get();
        raw->Create();
        Manager->SetModalWindow(std::move(dialog), modal);
        return raw;
    }

    std::vector<std::string> Heard;
};
} // namespace

TEST_F(UIManagerTest, InstallingADialogClosesTheOneBefore)
{
    // A window installed as not modal takes the same slot but leaves the Modal flag false, so the
    // next install still has to close it.
    Install("mover", false);
    EXPECT_FALSE(Manager->Modal);
    CRecordingDialog* pause = Install("pause");
    EXPECT_TRUE(Manager->Modal);
    EXPECT_EQ(Manager->ModalWindow.get(), pause);
    // There is no "mover deleted" yet: replacing closes the old dialog at once but puts off its
    // deletion.
    EXPECT_EQ(g_DialogEvents, std::vector<std::string>{"mover close"});
    EXPECT_EQ(Heard, std::vector<std::string>{"mover"});
    // The replaced dialog is deleted at the next frame, and only the new one is updated.
    Manager->Update();
    EXPECT_EQ(g_DialogEvents,
              (std::vector<std::string>{"mover close", "mover deleted", "pause update"}));
}

TEST_F(UIManagerTest, ClosingTheModalWindowRunsItsCloseAndTellsTheApplication)
{
    Install("pause");
    Manager->CloseModalWindow();
    EXPECT_FALSE(Manager->Modal);
    EXPECT_EQ(Manager->ModalWindow, nullptr);
    EXPECT_EQ(g_DialogEvents, std::vector<std::string>{"pause close"});
    EXPECT_EQ(Heard, std::vector<std::string>{"pause"});
    Manager->Update();
    EXPECT_EQ(g_DialogEvents, (std::vector<std::string>{"pause close", "pause deleted"}));
    // Nothing left: closing again only clears the flag.
    Manager->Modal = true;
    Manager->CloseModalWindow();
    EXPECT_FALSE(Manager->Modal);
    // The count stays at one because no dialog was there to report the second time.
    EXPECT_EQ(Heard.size(), 1u);
}

TEST_F(UIManagerTest, ADialogThatClosesItselfInItsUpdateIsDeletedAfterwards)
{
    Install("save")->CloseInUpdate = true;
    // The first Update yields three events and no deletion, although the slot is already given up;
    // the deletion comes in the second Update.
    Manager->Update();
    EXPECT_EQ(g_DialogEvents,
              (std::vector<std::string>{"save update", "save close", "save after close"}));
    EXPECT_FALSE(Manager->Modal);
    Manager->Update();
    EXPECT_EQ(g_DialogEvents.back(), "save deleted");
}

TEST_F(UIManagerTest, ADialogWhoseCloseAsksTheManagerToCloseItIsClosedOnce)
{
    CRecordingDialog* dialog = Install("help");
    dialog->CloseThroughManager = true;
    // The call goes CloseModalWindow, Close, CloseModalWindow again. The inner call must not run
    // Close once more, or "help close" would appear twice or the calls would never end.
    Manager->CloseModalWindow();
    EXPECT_EQ(g_DialogEvents, std::vector<std::string>{"help close"});
    dialog = Install("texture");
    dialog->CloseThroughManager = true;
    // Now the chain starts at the dialog instead of the manager. The checks are that the slot ends
    // up empty and that the application hears of each dialog once.
    dialog->Close();
    EXPECT_EQ(Manager->ModalWindow, nullptr);
    EXPECT_EQ(Heard, (std::vector<std::string>{"help", "texture"}));
}

TEST_F(UIManagerTest, OnlyTypedCharactersAndKeyCodesReachTheTree)
{
    CProbeControl* box = Probe("box", 0, 0, 10, 10);
    // '%' and '\'' are 37 and 39, the numbers Windows uses for the left and right arrow keys. They
    // must arrive as typed text, while the arrows are sent through UiKeyCode.
    for (int code : {int('a'), int('%'), int('\''), int('~'), 8, 13, 27, 9, 127, 200, -5,
                     NKey::UiKeyCode(NKey::Left), NKey::UiKeyCode(NKey::Right)})
    {
        Manager->OnChar(code);
    }
    // Thirteen codes go in and nine come out, in the same order. Tab (9), 127, 200 and -5 are
    // dropped; backspace (8), return (13) and escape (27) pass.
    const std::vector<std::string> expected = {"key 97",
                                               "key 37",
                                               "key 39",
                                               "key 126",
                                               "key 8",
                                               "key 13",
                                               "key 27",
                                               "key " + std::to_string(NKey::UiKeyCode(NKey::Left)),
                                               "key " +
                                                   std::to_string(NKey::UiKeyCode(NKey::Right))};
    EXPECT_EQ(box->Calls, expected);
}

TEST_F(UIManagerTest, WhilePlayingTheMouseTurnsTheCameraButItsButtonsStillReachTheControls)
{
    CProbeControl* panel = Probe("panel", 0, 0, 800, 600);
    Manager->InputActive = true;
    MouseAt(100, 100);
    App.State = 3;
    // The mouse moves and the button goes down in the same frame, yet the panel, which covers the
    // pointer, hears just "down".
    Input.Next(5, 5, true);
    Manager->Update();
    EXPECT_EQ(panel->Calls, std::vector<std::string>{"down"});
    // In the editor the moves go to the controls again.
    g_Settings.bEditorMode = true;
    Input.Next(5, 0, false);
    Manager->Update();
    // Both happen in one frame again, and the move is delivered before the button's release.
    EXPECT_EQ(panel->Calls, (std::vector<std::string>{"down", "move", "up"}));
    // Editor mode is a global setting. With it off and state 3 still set, a press would reach the
    // panel as above, so the silence that follows comes from InputActive alone.
    g_Settings.bEditorMode = false;
    // Without input the controls hear nothing.
    Manager->InputActive = false;
    Input.Next(5, 5, true);
    Manager->Update();
    EXPECT_EQ(panel->Calls.size(), 3u);
}

TEST_F(UIManagerTest, JoiningASessionHidesTheControlsAndEntersPlay)
{
    CProbeControl* panel = Probe("panel", 0, 0, 800, 600);
    App.State = 2;
    Manager->Update();
    EXPECT_FALSE(panel->Visible);
    // States records what the manager asked of the application: a single change, from 2 to 3.
    EXPECT_EQ(App.States, std::vector<int>{3});
}

TEST_F(UIManagerTest, OpeningAPopupClosesTheOthersAndAClosedMenuIsNotUnderThePointer)
{
    NInterface::CMenuControl* first = NInterface::CreateMenuControl(0);
    NInterface::CMenuControl* second = NInterface::CreateMenuControl(0);
    for (NInterface::CMenuControl* menu : {first, second})
    {
        auto* item = NInterface::CreateMenuItemControl(menu, "Entry", nullptr, nullptr);
        item->SetCaption("Entry", 80, 20, nullptr, nullptr);
        menu->AddItem(item);
    }
    Manager->PopupMenus["First"] = first;
    Manager->PopupMenus["Second"] = second;
    MouseAt(100, 100);
    Manager->OpenPopup("First", nullptr);
    EXPECT_TRUE(first->Open);
    EXPECT_EQ(Manager->ActiveMenu, first);
    EXPECT_TRUE(first->Focused);
    // The point is 50 right of and 10 below the mouse at (100, 100), within an 80 by 20 entry of a
    // menu opened there.
    EXPECT_TRUE(Manager->IsOverPopup({150, 110}));
    Manager->OpenPopup("Second", nullptr);
    EXPECT_FALSE(first->Open);
    EXPECT_FALSE(first->Visible);
    EXPECT_TRUE(second->Open);
    // A name that is not in PopupMenus opens nothing, but the menu that was open is closed all the
    // same and ActiveMenu is cleared.
    Manager->OpenPopup("Nothing", nullptr);
    EXPECT_FALSE(second->Open);
    EXPECT_EQ(Manager->ActiveMenu, nullptr);
    // The point lies in the last rectangle of both menus, but they are closed.
    EXPECT_FALSE(Manager->IsOverPopup({150, 110}));
}

TEST_F(UIManagerTest, ThePointerMovesWithTheMouseStopsAtTheEdgesAndRestsWhileTheCameraLooks)
{
    // A pointer object with a transform (the sprite is not needed to move it).
    auto pointer = std::make_unique<NObject::CGameObject>();
    pointer->SetComponent(NObject::TransformComponent().Clone());
    // The manager gets a plain pointer here; the test's unique_ptr keeps the ownership.
    Manager->MousePointer = pointer.get();

    Manager->ShowMousePointer(true);
    EXPECT_TRUE(Manager->InputActive);
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(400, 200));
    // The missing sprite costs one error line but does not stop the pointer from being shown and
    // placed.
    EXPECT_EQ(Log.ErrorCount("Unable to get the sprite of the mouse pointer"), 1);
    Input.Next(30, -20, false);
    Manager->Update();
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(430, 180));
    EXPECT_EQ(pointer->Get<NObject::TransformComponent>()->GetPosition(),
              NMath::Vector3(430, 180, 0));
    Input.Next(1000, -1000, false);
    Manager->Update();
    // 430 + 1000 stops at 800 and 180 - 1000 stops at 0. The overshoot is not remembered: the next
    // move of (-10, 10) counts from the edge and gives (790, 10).
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(800, 0));
    Input.Next(-10, 10, false);
    Manager->Update();
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(790, 10));
    // The player's camera takes the mouse while the game runs; a pause gives it back.
    g_Settings.bPlayCamera = true;
    Input.Next(-50, 0, false);
    Manager->Update();
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(790, 10));
    g_Settings.bPaused = true;
    Manager->Update();
    // No new input is set before this Update, and the move of -50 held back under the camera now
    // applies: 790 - 50 = 740.
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(740, 10));
    // Showing it again always starts at the horizontal centre, 200 from the top.
    Manager->ShowMousePointer(true);
    EXPECT_EQ(Manager->MousePosition, NMath::Vector2(400, 200));
    // The local object dies before the fixture's manager does, so the manager must let go of it
    // first.
    Manager->MousePointer = nullptr;
}

TEST_F(UIManagerTest, WithoutARootAFactoryStillGivesAnIdAndTheManagerStillOwnsTheControl)
{
    Manager->RootWindow = nullptr;
    // The count is taken first so that the check does not depend on what the fixture already
    // created.
    const std::size_t owned = Manager->Controls.size();
    NInterface::CWindowControl* window = NInterface::CreateWindowControl(
        nullptr, {0.1f, 0.1f}, {0.5f, 0.5f}, 0xFFFFFFFF, nullptr, false, -1, 0, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Parent, nullptr);
    EXPECT_GT(window->Id, 1);
    EXPECT_EQ(Manager->Controls.size(), owned + 1);
    EXPECT_EQ(Manager->Controls.back().get(), window);
    // Nothing is sent without a root.
    EXPECT_FALSE(Send(NInterface::SUIMessage::Key('a')));
}
