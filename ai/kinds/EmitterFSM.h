#pragma once
// "EmitterFSM": an empty kind, one state that does nothing. Kept so that the objects that
// name it load and run. No parameters.

#include "ai/StateMachine.h"

#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct EmitterFSMClientData
{
    NObject::CGameObject* Owner = nullptr;
};

class EmitterFSM
{
public:
    using ClientData = SharedClientData<EmitterFSMClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);
};
} // namespace NAI::NStateMachine
