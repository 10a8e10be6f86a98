#pragma once
// "ConstantRotatorFSM": spins an object about a fixed world axis at a constant rate, in
// place or orbiting a pivot point. It turns by the frame delta, so it stops while the game
// is paused.
//
// Parameters (children of the level's "StateMachine" element): "Pivot" and "Axis" vectors,
// "Speed" (radians per second) and an empty "SelfPivot" element (turn in place only).

#include "ai/StateMachine.h"
#include "core/NMathTypes.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
// Also kept and written back by the editor.
struct ConstantRotatorParams
{
    NMath::Vector3 Pivot;
    NMath::Vector3 Axis;
    float Speed = 0.0f;
    bool SelfPivot = false;
};

// Reads the four parameters. A missing "Axis" or "Speed" (the editor always writes them)
// is logged (with `who`, the object) and takes the value of a rotator made without an
// element.
void ReadConstantRotatorParams(const TiXmlElement& element, ConstantRotatorParams& params,
                               const std::string& who = {});

struct ConstantRotatorClientData
{
    NObject::CGameObject* Owner = nullptr;
    ConstantRotatorParams Params;
};

class ConstantRotatorFSM
{
public:
    using ClientData = SharedClientData<ConstantRotatorClientData>;

    static IStateMachine* GetInstance();
    // Without an element: in place, 0.25 rad/s about (0, 1, 0). Gives the owner a motion
    // component if it has none, and has its collision shapes follow every turn.
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void ConstantRotateUpdate(ConstantRotatorClientData& data);

    static constexpr float kDefaultSpeed = 0.25f;
};
} // namespace NAI::NStateMachine
