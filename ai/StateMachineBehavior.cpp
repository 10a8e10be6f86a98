/*
 * Carries each of an object's kinds from declaration to membership in that kind's shared machine.
 * AddStateMachine records the names, the parameters and, when it can, the data; Init hands the
 * data to the machine and keeps the client id it gets back; Detach uses that id to leave. The
 * machines do the stepping, so Update only copies state names for display.
 */
#include "ai/StateMachineBehavior.h"

#include "ai/AIEngine.h"
#include "ai/StateMachine.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"

#include <tinyxml.h>

namespace NAI::NBehavior
{
// Both are defined here because the header only forward-declares TiXmlElement, and deleting
// Parameters needs the complete type.
StateMachineEntry::StateMachineEntry() = default;
StateMachineEntry::~StateMachineEntry() = default;

StateMachineBehavior::~StateMachineBehavior()
{
    Detach();
}

StateMachineEntry& StateMachineBehavior::NewEntry(const std::string& kindName,
                                                  const std::string& startingState)
{
    // A second machine of the same kind replaces the first, data and all.
    Entries_.erase(kindName);
    // Built in place, since an entry can be neither copied nor moved.
    StateMachineEntry& entry = Entries_.try_emplace(kindName).first->second;
    entry.KindName = kindName;
    entry.StartingState = startingState;
    entry.CurrentState = startingState;
    return entry;
}

void StateMachineBehavior::AddStateMachine(const TiXmlElement* element, const std::string& kindName,
                                           const std::string& startingState,
                                           NObject::CGameObject* owner)
{
    StateMachineEntry& entry = NewEntry(kindName, startingState);
    if (element)
    {
        entry.Parameters.reset(static_cast<TiXmlElement*>(element->Clone()));
    }
    // Without an owner or an engine DataAsked stays false, and Init makes the data later from the
    // parameters kept above.
    if (element && owner && g_pAIEngine)
    {
        entry.ClientData = g_pAIEngine->CreateClientData(kindName, *owner, element);
        entry.DataAsked = true;
    }
}

void StateMachineBehavior::Init(NObject::CGameObject& owner)
{
    for (auto& [name, entry] : Entries_)
    {
        // Already a client: a repeated Init must not add the object to the machine twice.
        if (entry.ClientId >= 0)
        {
            continue;
        }
        NStateMachine::IStateMachine* machine =
            g_pAIEngine ? g_pAIEngine->GetMachine(name) : nullptr;
        if (!machine)
        {
            LogError(owner.GetName() + ": behaviour kind \"" + name +
                     "\" is not available; that state machine is left out");
            continue;
        }
        if (!entry.ClientData && !entry.DataAsked)
        {
            entry.ClientData = g_pAIEngine->CreateClientData(name, owner, entry.Parameters.get());
            entry.DataAsked = true;
        }
        // Reached both when the kind refused just now and when it refused earlier in
        // AddStateMachine.
        if (!entry.ClientData)
        {
            LogError(owner.GetName() + ": " + name +
                     " could not make its data; that state machine is left out");
            continue;
        }
        // The starting state's Enter runs inside this call, before the entry knows its machine or
        // id.
        const int id = machine->AddClient(*entry.ClientData, entry.StartingState);
        if (id < 0)
        {
            LogError(owner.GetName() + ": " + name + " cannot start in \"" + entry.StartingState +
                     "\"; that state machine is left out");
            continue;
        }
        entry.Machine = machine;
        entry.ClientId = id;
    }
}

void StateMachineBehavior::Update()
{
    for (auto& [name, entry] : Entries_)
    {
        if (!entry.Machine || entry.ClientId < 0)
        {
            continue;
        }
        const std::string& state = entry.Machine->GetCurrentState(entry.ClientId);
        // Each state name stays at one address inside the machine, so comparing pointers avoids a
        // string comparison or copy while the state is unchanged.
        if (&state != entry.CurrentStateSource)
        {
            entry.CurrentState = state;
            entry.CurrentStateSource = &state;
        }
    }
}

void StateMachineBehavior::Detach()
{
    for (auto& [name, entry] : Entries_)
    {
        if (entry.Machine && entry.ClientId >= 0)
        {
            // Machine and ClientId keep their values, so the destructor may ask a second time
            // after an explicit Detach. Ids are never reused, so the machine ignores the repeat
            // instead of removing another object's client.
            entry.Machine->RemoveClient(entry.ClientId);
        }
    }
}

void StateMachineBehavior::GetDebugText(std::string& text) const
{
    for (const auto& [name, entry] : Entries_)
    {
        // The machine's answer when the object is its client (the same name the last
        // refresh took); the kept name once the object has left it.
        const std::string* state = &entry.CurrentState;
        if (entry.Machine && entry.ClientId >= 0)
        {
            const std::string& current = entry.Machine->GetCurrentState(entry.ClientId);
            if (!current.empty())
            {
                state = &current;
            }
        }
        text += "State Machine: " + name + "/";
        text += "Current State: " + *state + "/";
    }
}

std::unique_ptr<IBehavior> StateMachineBehavior::Clone() const
{
    auto copy = std::make_unique<StateMachineBehavior>();
    for (const auto& [name, entry] : Entries_)
    {
        // The new entry starts with ClientId -1 and DataAsked false, so the copy's own Init makes
        // its data from the cloned parameters.
        StateMachineEntry& copied = copy->NewEntry(entry.KindName, entry.StartingState);
        if (entry.Parameters)
        {
            copied.Parameters.reset(static_cast<TiXmlElement*>(entry.Parameters->Clone()));
        }
    }
    return copy;
}
} // namespace NAI::NBehavior
