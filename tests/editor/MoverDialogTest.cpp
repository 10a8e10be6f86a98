// The mover dialog: stepping through a platform's path, SET and its refusals, NEW, and the
// mover deleted while the dialog is open.

#include "editor/EditorDialogTestSupport.h"
#include "editor/MoverTextBox.h"
#include "game/EditorComponent.h"
#include "interface/LabelControl.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

using namespace KovTest;
using namespace NInterface;

namespace
{
// Opens the mover dialog on a platform with a two-waypoint path and drives it through its text
// boxes and buttons. A click takes effect in the DialogFrame that follows it. The dialog steps
// through a waypoint list of its own, while SET writes to the Waypoints of the platform's
// CEditorComponent, which Saved() reads. A waypoint's position has no box: it is taken from where
// the platform stands. SetUp must load the level, enable the editor and run ModifyMover on the
// platform, in that order, before Dialog can be used.
class MoverDialogTest : public EditorDialogTest
{
protected:
    void SetUp() override
    {
        EditorDialogTest::SetUp();
        // Without an editor there is nothing to open a dialog on, and the pointers below stay
        // null.
        if (!Editor)
        {
            return;
        }
        // Waypoint 0 is at the origin with travel time 2 and leads to 1; waypoint 1 is at z = 40
        // with time 0.1 and leads back to 0. The 0.1 is there for the test of values too wide for
        // their box.
        Level = Load("movers",
                     "<Object><Type>platform</Type>" + Vector("Position", 0, 0, 0) +
                         "<Behavior><StateMachine><Name>MoverFSM</Name>"
                         "<StartingState>Move</StartingState><Path>" +
                         Vector("Position", 0, 0, 0) +
                         "<Next value=\"1\"/><Time value=\"2\"/><Pause value=\"1\"/></Path><Path>" +
                         Vector("Position", 0, 0, 40) +
                         "<Next value=\"0\"/><Time value=\"0.1\"/><Pause value=\"1\"/></Path>"
                         "</StateMachine></Behavior></Object>");
        ASSERT_TRUE(Level);
        Editor->Enable();
        Platform = ObjectsNamed(*Level, "platform")[0];
        // Saved() dereferences this component without a check, so its presence is settled here.
        ASSERT_TRUE(Platform->Get<NObject::CEditorComponent>());
        Logs.Clear();
        Run("ModifyMover", Platform);
        Dialog = Open<CMoverTextBox>();
        ASSERT_TRUE(Dialog);
    }

    // Returns a reference to the live list, so a test that needs the earlier state must take a
    // copy before it clicks.
    const std::vector<NAI::NStateMachine::MoverWaypoint>& Saved() const
    {
        return Platform->Get<NObject::CEditorComponent>()->Waypoints;
    }
    // Sets the text directly, without key presses. The order is travel, pause, next, and nothing
    // is checked until SET is clicked.
    void Type(const char* travel, const char* pause, const char* next)
    {
        Dialog->TravelBox->Text = travel;
        Dialog->PauseBox->Text = pause;
        Dialog->NextBox->Text = next;
    }

    CLevel* Level = nullptr;
    NObject::CGameObject* Platform = nullptr;
    CMoverTextBox* Dialog = nullptr;
};
} // namespace

TEST_F(MoverDialogTest, StepsThroughThePathPuttingTheMoverAtEachWaypoint)
{
    // Not modal: the editor's picking and keys go on.
    EXPECT_FALSE(Manager->Modal);
    EXPECT_EQ(Dialog->TravelBox->Text, "2");
    EXPECT_EQ(Dialog->PauseBox->Text, "1");
    EXPECT_EQ(Dialog->NextBox->Text, "1");
    // The label counts from 1, while GetCurrent() and the Next values count from 0.
    EXPECT_EQ(Dialog->PositionLabel->Text, "1/2");
    // The boxes stay in their prompt state: the first press empties them.
    EXPECT_TRUE(Dialog->TravelBox->ShowingPrompt);

    Click(Dialog->Next);
    DialogFrame();
    EXPECT_EQ(Dialog->GetCurrent(), 1u);
    EXPECT_EQ(Dialog->PositionLabel->Text, "2/2");
    ExpectNear(PositionOf(Platform), {0, 0, 40});
    // On the last waypoint the next button does nothing.
    Click(Dialog->Next);
    DialogFrame();
    EXPECT_EQ(Dialog->GetCurrent(), 1u);
    // The click must be used up even when the button does nothing, or it would still be pending in
    // later frames.
    EXPECT_FALSE(Dialog->Next->Clicked);
    Click(Dialog->Previous);
    DialogFrame();
    EXPECT_EQ(Dialog->GetCurrent(), 0u);
    ExpectNear(PositionOf(Platform), {0, 0, 0});
    // Already on the first waypoint: the index must stay 0 and not wrap round or go below zero.
    Click(Dialog->Previous);
    DialogFrame();
    EXPECT_EQ(Dialog->GetCurrent(), 0u);
}

TEST_F(MoverDialogTest, AValueTooWideForItsBoxIsShortenedNotLeftFromTheWaypointBefore)
{
    // Goes from the waypoint with time 2 to the one with 0.1. If the box refused the long text
    // outright, it would be empty or still show the 2.
    Click(Dialog->Next);
    DialogFrame();
    // 0.1f is "0.100000001", wider than the box.
    const std::string shown = Dialog->TravelBox->Text;
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(Dialog->TravelBox->MeasureText(shown), int(Dialog->TravelBox->AbsoluteSize.x));
    // rfind with start 0 can match just at the beginning, so this checks that the text starts with
    // 0.1.
    EXPECT_EQ(shown.rfind("0.1", 0), 0u) << shown;
    EXPECT_NEAR(std::stof(shown), 0.1f, 1e-6f);
}

TEST_F(MoverDialogTest, SetWritesTheShownWaypointWithTheMoversPosition)
{
    // Moves the platform by hand, as the designer would, before SET stores its place in the
    // waypoint.
    Platform->Get<NObject::TransformComponent>()->SetPosition({5, 1, 2});
    Type("3", "0.5", "1");
    Click(Dialog->Set);
    DialogFrame();
    EXPECT_FALSE(Dialog->Set->Clicked);
    ASSERT_EQ(Saved().size(), 2u);
    ExpectNear(Saved()[0].Position, {5, 1, 2});
    EXPECT_EQ(Saved()[0].Time, 3.0f);
    EXPECT_EQ(Saved()[0].Pause, 0.5f);
    EXPECT_EQ(Saved()[0].Next, 1);
    // The waypoint that is not shown keeps its values.
    ExpectNear(Saved()[1].Position, {0, 0, 40});
}

TEST_F(MoverDialogTest, SetRefusesAPathThePlatformCouldNotFollow)
{
    // A copy, since auto drops the reference; otherwise the comparisons below would compare the
    // list with itself.
    const auto before = Saved();
    struct Case
    {
        const char* Travel;
        const char* Pause;
        const char* Next;
    };
    // The path has two waypoints, so Next may be 0 or 1: 2 and -1 are out of range and 0.5 is no
    // whole number. The other cases are a travel time of zero, a negative one, text that is no
    // number and an empty pause.
    for (const Case& c :
         {Case{"2", "1", "2"}, Case{"2", "1", "-1"}, Case{"0", "1", "0"}, Case{"-1", "1", "0"},
          Case{"abc", "1", "0"}, Case{"2", "", "0"}, Case{"2", "1", "0.5"}})
    {
        // Moved away from the waypoint's stored place, so a refusal that still wrote the position
        // would show.
        Platform->Get<NObject::TransformComponent>()->SetPosition({9, 9, 9});
        Type(c.Travel, c.Pause, c.Next);
        Click(Dialog->Set);
        DialogFrame();
        EXPECT_FALSE(Dialog->Set->Clicked);
        ASSERT_EQ(Saved().size(), before.size());
        ExpectNear(Saved()[0].Position, before[0].Position);
        EXPECT_EQ(Saved()[0].Time, before[0].Time) << c.Travel << " " << c.Next;
        // The stored Next is 1 and several cases type 0, so a wrongly accepted entry shows here
        // even when its travel time equals the stored 2.
        EXPECT_EQ(Saved()[0].Next, before[0].Next) << c.Travel << " " << c.Next;
    }
    // A refusal leaves the dialog open, so the entry can be corrected.
    EXPECT_TRUE(Manager->ModalWindow);
}

TEST_F(MoverDialogTest, NewThenCloseDiscardsTheNewWaypoint)
{
    Platform->Get<NObject::TransformComponent>()->SetPosition({7, 0, 0});
    Click(Dialog->New);
    DialogFrame();
    EXPECT_EQ(Dialog->GetWaypoints().size(), 3u);
    // The new waypoint goes to the end of the dialog's list and becomes the current one, at the
    // platform's present position.
    EXPECT_EQ(Dialog->GetCurrent(), 2u);
    EXPECT_EQ(Dialog->PositionLabel->Text, "3/3");
    ExpectNear(Dialog->GetWaypoints()[2].Position, {7, 0, 0});
    EXPECT_EQ(Dialog->TravelBox->Text, "0");
    Click(Dialog->CloseButton);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    // The third waypoint was in the dialog's list alone; closing without SET leaves the
    // component's two.
    EXPECT_EQ(Saved().size(), 2u);
}

TEST_F(MoverDialogTest, DeletingTheMoverClosesTheDialogOnTheNextFrame)
{
    Editor->ClearSelection();
    Editor->Select(*Platform);
    Editor->DeleteSelection();
    // The end-of-frame purge frees the mover before the dialog looks again.
    Factory.PurgeDeadObjects();
    // The object is freed, so the pointer is cleared; Saved() must not be called from here on.
    Platform = nullptr;
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
}

TEST_F(MoverDialogTest, TheEditorSwitchedOffClosesTheDialog)
{
    // TearDown calls Disable again after this, so switching off an editor that is already off has
    // to be harmless.
    Editor->Disable();
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
}
