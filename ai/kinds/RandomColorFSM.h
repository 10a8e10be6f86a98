#pragma once
// "RandomColorFSM": fades an object's colour from one random saturated colour to the next,
// one fade every two seconds (and, on the local player's own object, the player's colour
// with it). Fades run on wall-clock time, so they go on while the game is paused. No
// parameters.

#include "ai/StateMachine.h"
#include "core/Color.h"

#include <cstdint>
#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct RandomColorClientData
{
    NObject::CGameObject* Owner = nullptr;
    NMath::ColorF Start;
    NMath::ColorF Target;
    std::int64_t Frequency = 0;
    std::int64_t Current = 0;
    std::int64_t FadeStart = 0;
    // Fades per second.
    float FadeRate = 0.5f;
};

class RandomColorFSM
{
public:
    using ClientData = SharedClientData<RandomColorClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void InitEnter(RandomColorClientData& data);
    // The next fade starts from the colour reached.
    static void ColorLirpEnter(RandomColorClientData& data);
    static void ColorLirpUpdate(RandomColorClientData& data);
    static bool LerpDone(const RandomColorClientData& data);
};
} // namespace NAI::NStateMachine
