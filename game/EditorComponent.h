#pragma once
// Slot 15: what the editor needs to write a level object back. The running state machines
// keep no copy of what the level file gave them, so the level reader records here, for every
// object it makes, the behaviour parameters it read (mover path, tooltip, drip, emitter,
// rotator, the hover and random-colour switches) and the object's start pose: the world
// matrix the editor puts the object back to when it is switched on.
//
// The editor's behaviour writers turn this record back into "StateMachine" elements; the
// level writer calls them through NLevel::SetBehaviorElementWriter (LevelWriter.h).

#include "ai/kinds/ConstantEmitterFSM.h"
#include "ai/kinds/ConstantRotatorFSM.h"
#include "ai/kinds/DripFSM.h"
#include "ai/kinds/MoverFSM.h"
#include "ai/kinds/TooltipParams.h"
#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

#include <vector>

namespace NObject
{
class CEditorComponent : public IComponent
{
public:
    using SlotBase = CEditorComponent;
    static constexpr int32_t kSlot = COMPONENT_EDITOR;

    CEditorComponent() = default;
    CEditorComponent(const CEditorComponent& source) = default;
    CEditorComponent& operator=(const CEditorComponent&) = delete;

    KOV_COMPONENT(CEditorComponent, COMPONENT_EDITOR)

    // The mover dialog's access to the path.
    void SetRecords(const std::vector<NAI::NStateMachine::MoverWaypoint>& records)
    {
        Waypoints = records;
    }
    std::vector<NAI::NStateMachine::MoverWaypoint> GetRecords() const { return Waypoints; }

    std::vector<NAI::NStateMachine::MoverWaypoint> Waypoints;
    NAI::NStateMachine::TooltipParams Tooltip;
    NAI::NStateMachine::DripParams Drip;
    NAI::NStateMachine::EmitterSettings Emitter;
    // The identity until the level reader stores the object's world matrix.
    NMath::Matrix StartPose;
    bool Hover = false;
    bool RandomColor = false;
    NAI::NStateMachine::ConstantRotatorParams Rotator;
};
} // namespace NObject
