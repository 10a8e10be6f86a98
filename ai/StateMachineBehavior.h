#pragma once
// The behaviour an object's AI component owns: one entry per behaviour kind, each naming the
// kind, the state the object starts in and the object's data for that kind. When the AI
// engine takes the object on (the end of the frame in which it was registered) Init makes
// the object a client of each kind's machine; every frame Update refreshes the state names
// the debug overlay shows; when the object dies Detach takes it off the machines.

#include "ai/Behavior.h"
#include "ai/ClientData.h"

#include <map>
#include <memory>
#include <string>

class TiXmlElement;

namespace NAI::NStateMachine
{
class IStateMachine;
}

namespace NAI::NBehavior
{
struct StateMachineEntry
{
    StateMachineEntry();
    ~StateMachineEntry();
    StateMachineEntry(const StateMachineEntry&) = delete;
    StateMachineEntry& operator=(const StateMachineEntry&) = delete;

    // Null until Init.
    NStateMachine::IStateMachine* Machine = nullptr;
    // The object's own share of its data; null until made (the machine keeps a copy).
    std::unique_ptr<NStateMachine::BaseClientData> ClientData;
    // -1 until the machine took the object on.
    int ClientId = -1;
    std::string KindName;
    std::string StartingState;
    // The state the client is in; the starting state until the first Update.
    std::string CurrentState;
    // The machine's own name of that state, to tell a change from the same state cheaply.
    const std::string* CurrentStateSource = nullptr;
    // A copy of the "StateMachine" element the data was read from (level objects), so that
    // a copy of the behaviour reads its own data from the same parameters.
    std::unique_ptr<TiXmlElement> Parameters;
    // The kind was asked for the data already (and refused when ClientData is null): it is
    // not asked again, nor is its refusal logged twice.
    bool DataAsked = false;
};

class StateMachineBehavior final : public IBehavior
{
public:
    StateMachineBehavior() = default;
    // Takes the object off any machine it is still a client of.
    ~StateMachineBehavior() override;
    StateMachineBehavior(const StateMachineBehavior&) = delete;
    StateMachineBehavior& operator=(const StateMachineBehavior&) = delete;

    // A new entry for the kind; it replaces an entry of the same kind. With both the
    // element and the owner, the kind's data is read from the element at once (through the
    // AI engine); otherwise Init makes it with the kind's defaults.
    void AddStateMachine(const TiXmlElement* element, const std::string& kindName,
                         const std::string& startingState, NObject::CGameObject* owner);

    // For each entry, in kind-name order: the data (the kind's defaults when none was read),
    // the machine, and the object added as a client (the starting state's Enter runs). An
    // entry whose kind is not registered, whose data cannot be made or whose starting state
    // the kind does not have is logged with the object's name and left out.
    void Init(NObject::CGameObject& owner) override;
    // The current-state names from the machines (which the AI engine stepped already). The
    // engine refreshes them while the debug overlay is on.
    void Update() override;
    // Takes the object off every machine; no Exit action runs.
    void Detach() override;
    // "State Machine: " + kind + "/" + "Current State: " + state + "/" per entry, with the
    // state the machine has the object in now.
    void GetDebugText(std::string& text) const override;
    // The same entries with their names and parameters, not yet initialised: the copy makes
    // its own data for its own owner, never sharing this one's.
    std::unique_ptr<IBehavior> Clone() const override;

    // By kind name; the map's nodes hold the entries themselves (the overlay's refresh walks
    // them every frame for every AI object).
    const std::map<std::string, StateMachineEntry>& GetEntries() const { return Entries_; }

private:
    // A new entry for the kind, replacing any entry of that kind.
    StateMachineEntry& NewEntry(const std::string& kindName, const std::string& startingState);

    std::map<std::string, StateMachineEntry> Entries_;
};
} // namespace NAI::NBehavior
