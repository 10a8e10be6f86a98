#pragma once
// "GoalBlobFSM": surrounds the goal with bubbles in its colour that are drawn in towards it,
// three every frame, each starting fully transparent and ending at alpha 0.7. No
// parameters.

#include "ai/GameServices.h"
#include "ai/StateMachine.h"

#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct GoalBlobFSMClientData
{
    NObject::CGameObject* Owner = nullptr;
    // Filled every frame; kept so that its texture list is not made anew each time.
    SParticleBurst Bubbles;
};

class GoalBlobFSM
{
public:
    using ClientData = SharedClientData<GoalBlobFSMClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void GoalUpdate(GoalBlobFSMClientData& data);

    static constexpr const char* kTexture = "particle_bubble.png";
};
} // namespace NAI::NStateMachine
