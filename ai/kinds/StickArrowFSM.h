#pragma once
// "StickArrowFSM": the head-up display's stick arrow, an object riding the camera object
// that shows while the local player sticks to a surface by the blue paint's ability. No
// parameters.

#include "ai/StateMachine.h"

#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct StickArrowFSMClientData
{
    NObject::CGameObject* Owner = nullptr;
};

class StickArrowFSM
{
public:
    using ClientData = SharedClientData<StickArrowFSMClientData>;

    static IStateMachine* GetInstance();
    // Attaches the arrow to the first "CameraObject" object (logged when there is none: the
    // arrow then stays where it is).
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void InvisibleEnter(StickArrowFSMClientData& data);
    static void VisibleEnter(StickArrowFSMClientData& data);
    static void VisibleUpdate(StickArrowFSMClientData& data);
    // Only while the display is shown: with the display hidden (every level transition)
    // and the player sticking, showing and hiding would alternate every frame.
    static bool ShouldShow(const StickArrowFSMClientData& data);
    static bool ShouldHide(const StickArrowFSMClientData& data);

    // Seconds since the player last stuck within which the arrow shows.
    static constexpr float kShowWithin = 0.2f;
};
} // namespace NAI::NStateMachine
