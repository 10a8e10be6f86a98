/*
 * Edits a local copy of a mover's waypoints through three text boxes and writes it back on
 * request. The constructor copies the list, Create builds the controls and shows waypoint 0, and
 * Update then handles the clicks each frame. ShowWaypoint fills the boxes and puts the mover at
 * the waypoint, while SetWaypoint goes the other way: it reads the boxes and the mover's present
 * position into the list and stores the whole list in the editor component. Added waypoints reach
 * the component only through SetWaypoint.
 */
#include "editor/MoverTextBox.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "game/EditorComponent.h"
#include "interface/ButtonControl.h"
#include "interface/LabelControl.h"
#include "interface/TextBoxControl.h"
#include "interface/WindowControl.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <boost/lexical_cast.hpp>

namespace NInterface
{
namespace
{
// The whole text must convert: for an int, "2" is accepted while "2.5" and "2x" are not. An empty
// box, which ShowInBox leaves when a number does not fit, also fails, so SET then changes nothing.
template <typename T>
bool ParseBox(const CTextBoxControl& box, T& value)
{
    return !box.Text.empty() && boost::conversion::try_lexical_convert(box.Text, value);
}

NMath::Vector3 PositionOf(const NObject::CGameObject& object)
{
    const auto* transform = object.Get<NObject::TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3{};
}
} // namespace

void ShowInBox(CTextBoxControl& box, const std::string& text)
{
    std::string shown = text;
    const std::size_t point = shown.find('.');
    while (!shown.empty() && box.MeasureText(shown) > int(box.AbsoluteSize.x))
    {
        // At least one decimal is kept: "12.345" may shrink to "12.3" (point 2, size 4) and is
        // cleared if that is still too wide. Digits before the point are never cut, as that would
        // show a different number.
        if (point == std::string::npos || shown.size() <= point + 2)
        {
            shown.clear();
            break;
        }
        shown.pop_back();
    }
    box.Text = shown;
    box.TextWidth = box.MeasureText(shown);
    box.SetCaret(int(shown.size()));
}

CMoverTextBox::CMoverTextBox(const NObject::CGameObject& mover) : MoverId_(mover.GetId())
{
    if (const auto* editor = mover.Get<NObject::CEditorComponent>())
    {
        Waypoints_ = editor->GetRecords();
    }
}

// Looked up anew on each call, since the object can be deleted while the dialog is open. One
// already marked dead counts as gone.
NObject::CGameObject* CMoverTextBox::Mover() const
{
    NObject::CGameObject* mover =
        g_pObjectFactory ? g_pObjectFactory->GetObjectByID(MoverId_) : nullptr;
    return mover && !mover->IsDead() ? mover : nullptr;
}

bool CMoverTextBox::Create()
{
    if (!MakePanel({5.0f, 5.0f}, {300.0f, 250.0f}))
    {
        return false;
    }
    MakeTitle({0.1f, 0.01f}, "Main Mover Modifying Menu");
    MakeLabel({0.0f, 0.15f}, "Travel Time:");
    TravelBox = MakeTextBox({0.35f, 0.15f}, 0.3f, "");
    MakeLabel({0.0f, 0.3f}, " Pause Time:");
    PauseBox = MakeTextBox({0.35f, 0.3f}, 0.3f, "");
    MakeLabel({0.0f, 0.45f}, "Next Index:");
    NextBox = MakeTextBox({0.35f, 0.45f}, 0.3f, "");
    Set = MakeButton({0.7f, 0.15f}, {0.22f, 0.44f}, "SET");
    Previous = MakeButton({0.05f, 0.65f}, {0.3f, 0.12f}, "<-");
    PositionLabel = MakeLabel({0.45f, 0.65f}, "1/1");
    Next = MakeButton({0.65f, 0.65f}, {0.3f, 0.12f}, "           ->");
    New = MakeButton({0.05f, 0.85f}, {0.22f, 0.12f}, "NEW");
    CloseButton = MakeButton({0.65f, 0.85f}, {0.3f, 0.12f}, "CLOSE");
    if (!TravelBox || !PauseBox || !NextBox || !Set || !Previous || !PositionLabel || !Next ||
        !New || !CloseButton)
    {
        return false;
    }
    // ShowWaypoint uses the boxes and the label without testing them, so it must come after the
    // check above.
    ShowWaypoint(0);
    return true;
}

void CMoverTextBox::ShowWaypoint(std::size_t index)
{
    Current_ = index;
    float travel = 0.0f;
    float pause = 0.0f;
    int next = 0;
    if (index < Waypoints_.size())
    {
        const Waypoint& waypoint = Waypoints_[index];
        travel = waypoint.Time;
        pause = waypoint.Pause;
        next = waypoint.Next;
        if (NObject::CGameObject* mover = Mover())
        {
            if (auto* transform = mover->Get<NObject::TransformComponent>())
            {
                // SetWaypoint stores wherever the mover stands, so it has to stand at the waypoint
                // shown; otherwise SET would give this waypoint the position of another.
                transform->SetPosition(waypoint.Position);
            }
        }
    }
    ShowInBox(*TravelBox, FloatToText(travel));
    ShowInBox(*PauseBox, FloatToText(pause));
    ShowInBox(*NextBox, std::to_string(next));
    PositionLabel->Text = std::to_string(index + 1) + "/" + std::to_string(Waypoints_.size());
}

void CMoverTextBox::SetWaypoint(NObject::CGameObject& mover)
{
    float travel = 0.0f;
    float pause = 0.0f;
    int next = 0;
    if (!ParseBox(*TravelBox, travel) || !ParseBox(*PauseBox, pause) || !ParseBox(*NextBox, next))
    {
        return;
    }
    // With an empty list SET creates the first waypoint, so index 0 must be allowed: the count is
    // then taken as 1. With three waypoints the valid indices are 0 to 2.
    const std::size_t count = std::max<std::size_t>(Waypoints_.size(), 1);
    // The platform divides by the travel time and follows the next index blindly.
    if (!(travel > 0.0f) || next < 0 || std::size_t(next) >= count)
    {
        ConsolePrint("Mover: the travel time must be above 0 and the next index below " +
                     std::to_string(count));
        return;
    }
    auto* editor = mover.Get<NObject::CEditorComponent>();
    if (!editor)
    {
        ConsolePrint("Mover: the object has no mover path to edit");
        return;
    }
    // The list is changed only after every check has passed, so a refused SET leaves it as it was.
    if (Waypoints_.empty())
    {
        Waypoints_.emplace_back();
    }
    Waypoint& waypoint = Waypoints_[std::min(Current_, Waypoints_.size() - 1)];
    waypoint.Position = PositionOf(mover);
    waypoint.Time = travel;
    waypoint.Pause = pause;
    waypoint.Next = next;
    editor->SetRecords(Waypoints_);
}

void CMoverTextBox::Update()
{
    NObject::CGameObject* mover = Mover();
    if (!mover)
    {
        Close();
        return;
    }
    if (TakeClick(Set))
    {
        SetWaypoint(*mover);
    }
    // Stops at the last waypoint instead of wrapping: with three, index 2 is the end. Previous
    // stops at 0 in the same way.
    if (TakeClick(Next) && !Waypoints_.empty() && Current_ + 1 != Waypoints_.size())
    {
        ShowWaypoint(Current_ + 1);
    }
    if (TakeClick(Previous) && !Waypoints_.empty() && Current_ != 0)
    {
        ShowWaypoint(Current_ - 1);
    }
    // Appends a waypoint where the mover stands and shows it. The Next indices of the existing
    // waypoints are not changed, so none of them leads to it until one is edited.
    if (TakeClick(New))
    {
        Waypoint waypoint;
        waypoint.Position = PositionOf(*mover);
        Waypoints_.push_back(waypoint);
        ShowWaypoint(Waypoints_.size() - 1);
    }
    if (TakeClick(CloseButton) || !g_Settings.bEditorMode)
    {
        Close();
    }
}
} // namespace NInterface
