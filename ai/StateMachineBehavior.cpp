#include "ai/StateMachineBehavior.h"

#include "ai/AIEngine.h"
#include "ai/StateMachine.h"
#include "framework/ReportHelpers.h"
#include "object/GameObject.h"

#include <tinyxml.h>

namespace NAI::NBehavior
{
StateMachineEntry::StateMachineEntry() = default;
StateMachineEntry::~StateMachineEntry() = default;

StateMachineBehavior::~StateMachineBehavior()
{
    Detach();
}

void StateMachineBehavior::AddStateMachine(const TiXmlElement* element, const std::string& kindName,
                                           const std::string& startingState,
                                           NObject::CGameObject* owner)
{
    auto entry = std::make_unique<StateMachineEntry>();
    entry->KindName = kindName;
    entry->StartingState = startingState;
    entry->CurrentState = startingState;
    if (element)
    {
        entry->Parameters.reset(static_cast<TiXmlElement*>(element->Clone()));
    }
    if (element && owner && g_pAIEngine)
    {
        entry->ClientData = g_pAIEngine->CreateClientData(kindName, *owner, element);
    }
    // A second machine of the same kind replaces the first, data and all.
    Entries_[kindName] = std::move(entry);
}

void StateMachineBehavior::Init(NObject::CGameObject& owner)
{
    for (auto& [name, entry] : Entries_)
    {
        if (entry->ClientId >= 0)
        {
            continue;
        }
        StateMachine_::IStateMachine* machine =
            g_pAIEngine ? g_pAIEngine->GetMachine(name) : nullptr;
        if (!machine)
        {
            LogError(owner.GetName() + ": behaviour kind \"" + name +
                     "\" is not available; that state machine is left out");
            continue;
        }
        if (!entry->ClientData)
        {
            entry->ClientData = g_pAIEngine->CreateClientData(name, owner, entry->Parameters.get());
        }
        if (!entry->ClientData)
        {
            LogError(owner.GetName() + ": " + name +
                     " could not make its data; that state machine is left out");
            continue;
        }
        const int id = machine->AddClient(*entry->ClientData, entry->StartingState);
        if (id < 0)
        {
            LogError(owner.GetName() + ": " + name + " cannot start in \"" + entry->StartingState +
                     "\"; that state machine is left out");
            continue;
        }
        entry->Machine = machine;
        entry->ClientId = id;
    }
}

void StateMachineBehavior::Update()
{
    for (auto& [name, entry] : Entries_)
    {
        if (entry->Machine && entry->ClientId >= 0)
        {
            entry->CurrentState = entry->Machine->GetCurrentState(entry->ClientId);
        }
    }
}

void StateMachineBehavior::Detach()
{
    for (auto& [name, entry] : Entries_)
    {
        if (entry->Machine && entry->ClientId >= 0)
        {
            entry->Machine->RemoveClient(entry->ClientId);
        }
    }
}

void StateMachineBehavior::GetDebugText(std::string& text) const
{
    for (const auto& [name, entry] : Entries_)
    {
        text += "State Machine: " + name + "/";
        text += "Current State: " + entry->CurrentState + "/";
    }
}

std::unique_ptr<IBehavior> StateMachineBehavior::Clone() const
{
    auto copy = std::make_unique<StateMachineBehavior>();
    for (const auto& [name, entry] : Entries_)
    {
        auto copied = std::make_unique<StateMachineEntry>();
        copied->KindName = entry->KindName;
        copied->StartingState = entry->StartingState;
        copied->CurrentState = entry->StartingState;
        if (entry->Parameters)
        {
            copied->Parameters.reset(static_cast<TiXmlElement*>(entry->Parameters->Clone()));
        }
        copy->Entries_[name] = std::move(copied);
    }
    return copy;
}
} // namespace NAI::NBehavior
