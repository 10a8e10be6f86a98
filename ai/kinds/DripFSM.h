#pragma once
// "DripFSM": makes an object drip. At a set rate it creates objects of a set definition
// near itself, with a set velocity, a random variation of its length and a colour (its own,
// or a set one). The drip clock runs on the time the physics step simulated, and the kind
// passes between its two states every step, so it collects the time of every other frame:
// at a steady frame rate an object releases about half of Rate drips per second.
//
// Parameters: "Rate" (drips per second), optional "Velocity" and "Offset" vectors,
// "VelocityVariation", "SpawnRadius", "DripObject" (definition name as text), optional
// "Color" (attributes r, g, b, a) and an empty "ParentColor" element.

#include "ai/StateMachine.h"
#include "core/Color.h"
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
struct DripParams
{
    NMath::Vector3 Velocity;
    NMath::Vector3 Offset;
    NMath::ColorF Color;
    std::string DripObject;
    float VelocityVariation = 0.0f;
    // 1 / Rate; drips happen only while it is positive.
    float RatePeriod = 0.0f;
    float SpawnRadius = 0.0f;
    bool ParentColor = false;
};

// A "Rate" that is missing, not positive or not a number leaves RatePeriod 0: that drip
// never drips (logged with `who`).
void ReadDripParams(const TiXmlElement& element, DripParams& params, const std::string& who = {});

struct DripClientData
{
    NObject::CGameObject* Owner = nullptr;
    DripParams Params;
    float Timer = 0.0f;
    // A DripObject that names no definition is said once, not at every drip.
    bool ReportedMissing = false;
};

class DripFSM
{
public:
    using ClientData = SharedClientData<DripClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void DripUpdate(DripClientData& data);
};
} // namespace NAI::NStateMachine
