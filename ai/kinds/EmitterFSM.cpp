/*
 * Supplies one shared machine, whose single state has neither actions nor transitions, and a
 * record for each object that holds just a pointer to its owner.
 */
#include "ai/kinds/EmitterFSM.h"

namespace NAI::NStateMachine
{
IStateMachine* EmitterFSM::GetInstance()
{
    using Data = ClientData;
    static FiniteStateMachine<Data> machine(
        "EmitterFSM", {{"InitEmitter", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {}}});
    return &machine;
}

std::unique_ptr<BaseClientData> EmitterFSM::CreateClientData(NObject::CGameObject& owner,
                                                             const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<EmitterFSMClientData>();
    record->Owner = &owner;
    return std::make_unique<ClientData>(std::move(record));
}
} // namespace NAI::NStateMachine
