#pragma once
// "TooltipFSM": shows a hint picture on the screen while the local player is near an
// object. When the player comes within the tooltip's radius (and has spent its delay there
// before the first showing), a screen sprite pops up with a small overshoot, stays at least
// its duration, and pops out again once the player has moved clearly away.
//
// Parameters: TooltipParams (ai/kinds/TooltipParams.h).

#include "ai/StateMachine.h"
#include "ai/kinds/TooltipParams.h"

#include <cstdint>
#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct TooltipFSMClientData
{
    // Marks the picture's object dead.
    ~TooltipFSMClientData();

    NObject::CGameObject* Owner = nullptr;
    // The "TooltipImage" screen sprite, by object id (0: none).
    std::int32_t Image = 0;
    // Seconds in the current state (Grow, Show, Shrink).
    float Timer = 0.0f;
    float GrowPeak = 0.1f;
    float GrowEnd = 0.175f;
    float ShrinkPeak = 0.2f;
    float ShrinkEnd = 0.3f;
    // The picture file's size in pixels.
    float ImageWidth = 0.0f;
    float ImageHeight = 0.0f;
    bool ShownOnce = false;
    TooltipParams Params;
};

class TooltipFSM
{
public:
    using ClientData = SharedClientData<TooltipFSMClientData>;

    static IStateMachine* GetInstance();
    // Reads the parameters (none: a tooltip without a picture, which never shows anything),
    // puts a negative position in from the right or bottom edge and makes the picture.
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void Hide(TooltipFSMClientData& data);
    static void IdleUpdate(TooltipFSMClientData& data);
    static bool ShouldGrow(const TooltipFSMClientData& data);
    static void GrowEnter(TooltipFSMClientData& data);
    static void GrowUpdate(TooltipFSMClientData& data);
    static bool GrowDone(const TooltipFSMClientData& data);
    static void ShowEnter(TooltipFSMClientData& data);
    static void ShowUpdate(TooltipFSMClientData& data);
    static bool ShouldShrink(const TooltipFSMClientData& data);
    static void ShrinkEnter(TooltipFSMClientData& data);
    static void ShrinkUpdate(TooltipFSMClientData& data);
    static bool ShrinkDone(const TooltipFSMClientData& data);

    // The picture at the scale, centred on the tooltip's position.
    static void SetScale(TooltipFSMClientData& data, float scale);

    static constexpr float kPeakScale = 1.2f;
    // In squared units beyond the radius: the picture does not flicker at its edge.
    static constexpr float kShrinkMargin = 1000.0f;
};
} // namespace NAI::NStateMachine
