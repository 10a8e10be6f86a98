#pragma once
// The editor's mover dialog: steps through a moving platform's waypoints (the mover is put
// at each one shown), edits the shown one's travel time, pause time and next index, adds
// waypoints and writes the path back to the object's editor component with SET. It is not
// modal: the editor's picking and keys stay active, so the mover can be moved to where SET
// should put the waypoint.
//
// The mover is held by id: deleting it in the editor closes the dialog on the next frame.
// SET refuses a next index that names no waypoint and a travel time that is not positive,
// which the platform could not follow. Each box always shows the current waypoint's value
// (shortened when it does not fit), so SET never copies the previous waypoint's numbers.

#include "ai/kinds/MoverFSM.h"
#include "editor/EditorDialog.h"

#include <cstdint>

namespace NObject
{
class CGameObject;
}

namespace NInterface
{
class CMoverTextBox final : public CEditorDialog
{
public:
    using Waypoint = NAI::NStateMachine::MoverWaypoint;

    // The mover's waypoints are copied from its editor component (none without one).
    explicit CMoverTextBox(const NObject::CGameObject& mover);

    bool Create() override;
    void Update() override;

    // The waypoint becomes the current one: its numbers in the boxes, the mover at its
    // position, "i+1/count" in the position label.
    void ShowWaypoint(std::size_t index);

    const std::vector<Waypoint>& GetWaypoints() const { return Waypoints_; }
    std::size_t GetCurrent() const { return Current_; }

    CTextBoxControl* TravelBox = nullptr;
    CTextBoxControl* PauseBox = nullptr;
    CTextBoxControl* NextBox = nullptr;
    CButtonControl* Set = nullptr;
    CButtonControl* Previous = nullptr;
    CButtonControl* Next = nullptr;
    CButtonControl* New = nullptr;
    CButtonControl* CloseButton = nullptr;
    CLabelControl* PositionLabel = nullptr;

private:
    NObject::CGameObject* Mover() const;
    void SetWaypoint(NObject::CGameObject& mover);

    std::int32_t MoverId_ = 0;
    std::vector<Waypoint> Waypoints_;
    std::size_t Current_ = 0;
};

// The text shown in the box: as it is when it fits; a decimal number loses digits from its
// end until it fits; anything else that does not fit becomes empty.
void ShowInBox(CTextBoxControl& box, const std::string& text);
} // namespace NInterface
