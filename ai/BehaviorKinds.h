#pragma once
// The behaviour kinds the game knows, by the names object definitions and level files use.
// Each built kind gives its machine's getter (the machine is built on the first call and
// serves every object running the kind) and its client-data factory, which reads the kind's
// parameters from a level's "StateMachine" element, or takes the kind's defaults without one.

#include "ai/ClientData.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
class IStateMachine;
}

namespace NAI
{
using MachineGetter = NStateMachine::IStateMachine* (*)();
using ClientDataFactory = std::unique_ptr<NStateMachine::BaseClientData> (*)(
    NObject::CGameObject& owner, const TiXmlElement* element);

struct SBehaviorKind
{
    const char* Name;
    MachineGetter GetInstance;
    ClientDataFactory CreateClientData;
};

// The kinds that are built, in name order.
const std::vector<SBehaviorKind>& GetBuiltBehaviorKinds();
// One of the fifteen kind names (exact, case-sensitive), built or not.
bool IsKnownBehaviorKind(const std::string& name);
} // namespace NAI
