#pragma once
// "HoverFSM": bobs an object between its start position and a point two units below it,
// one leg every 2 s with an eased speed (accelerating over the first fifth of a leg, braking
// over the last fifth). Legs run on wall-clock time, so a hover goes on while the game is
// paused. No parameters.

#include "ai/StateMachine.h"
#include "core/MathHelpers.h"
#include "core/NMathTypes.h"

#include <cstdint>
#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct HoverClientData
{
    NObject::CGameObject* Owner = nullptr;
    NMath::Vector3 Start;
    NMath::Vector3 End;
    std::int64_t Frequency = 0;
    std::int64_t Current = 0;
    std::int64_t LegStart = 0;
    EaseProfile Profile{0.2f, 0.8f, 10.0f, 1.25f};
    float LegTime = 2.0f;
    // Set by InitEnter: a hover started in "Move" sets its legs up on its first step.
    bool LegsSet = false;
};

class HoverFSM
{
public:
    using ClientData = SharedClientData<HoverClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    // "Init": the leg from the current position to two units below it starts now.
    static void InitEnter(HoverClientData& data);
    // "Move": the eased position along the leg.
    static void MoveUpdate(HoverClientData& data);
    static bool LegDone(const HoverClientData& data);
    // The next leg goes back the other way.
    static void MoveExit(HoverClientData& data);

    // The fraction of the leg covered at t (leg time fractions), t clamped to [0, 1]: after a
    // stretch without AI steps (editor mode, the title) the first step of a leg would
    // otherwise evaluate the braking curve far past its end.
    static float LegFraction(const EaseProfile& profile, float t);
};
} // namespace NAI::NStateMachine
