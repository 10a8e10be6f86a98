#include "ai/AIEngine.h"

#include "ai/AIComponent.h"
#include "ai/BehaviorReader.h"
#include "ai/StateMachine.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"

#include <algorithm>

CAIEngine::~CAIEngine()
{
    Registry_.clear();
    Objects_.clear();
}

bool CAIEngine::Init()
{
    for (const NAI::SBehaviorKind& kind : NAI::GetBuiltBehaviorKinds())
    {
        Registry_[kind.Name] = RegistryEntry{kind.GetInstance, kind.CreateClientData};
    }
    NAI::NBehavior::RegisterStateMachineBehaviorReader(BehaviorReaders_);
    return true;
}

void CAIEngine::Update()
{
    // The map orders the kinds by name, so every client of a kind steps before any client
    // of the kinds after it.
    for (const auto& [name, entry] : Registry_)
    {
        entry.Getter()->UpdateAll();
    }
    if (!Debug_)
    {
        // The behaviours' refresh only keeps the state names the overlay shows; their debug
        // text reads the machines' current states anyway, so with the overlay off there is
        // nothing to keep.
        return;
    }
    for (NObject::CGameObject* object : Objects_)
    {
        if (NObject::CAIComponent* ai = object->Get<NObject::CAIComponent>())
        {
            ai->Update();
        }
    }
    if (!PlayWhileDebugging_ && DebugInput_ && DebugInput_->LeftButtonPressed())
    {
        Selected_ = PickObject();
    }
    if (Selected_ && Selected_->IsDead())
    {
        Selected_ = nullptr;
    }
    DrawDebug();
}

std::unique_ptr<NAI::NStateMachine::BaseClientData>
CAIEngine::CreateClientData(const std::string& kindName, NObject::CGameObject& owner,
                            const TiXmlElement* element) const
{
    const auto found = Registry_.find(kindName);
    if (found == Registry_.end())
    {
        LogError("Behaviour kind \"" + kindName + "\" of " + owner.GetName() +
                 " is not registered");
        return nullptr;
    }
    return found->second.Factory(owner, element);
}

NAI::NStateMachine::IStateMachine* CAIEngine::GetMachine(const std::string& kindName) const
{
    const auto found = Registry_.find(kindName);
    return found == Registry_.end() ? nullptr : found->second.Getter();
}

void CAIEngine::RemoveFlaggedObjects()
{
    for (NObject::CGameObject* object : Objects_)
    {
        if (!object->IsDead())
        {
            continue;
        }
        if (NObject::CAIComponent* ai = object->Get<NObject::CAIComponent>())
        {
            ai->Reset();
        }
    }
    Objects_.remove_if([](const NObject::CGameObject* object) { return object->IsDead(); });
    // The purge frees the dead right after this; the overlay must not keep one.
    if (Selected_ && Selected_->IsDead())
    {
        Selected_ = nullptr;
    }
}

void CAIEngine::RebuildObjectList(const GameObjectList& objects)
{
    for (NObject::CGameObject* object : objects)
    {
        if (NObject::CAIComponent* ai = object->Get<NObject::CAIComponent>())
        {
            ai->Init(*object);
        }
    }
    Objects_.insert(Objects_.end(), objects.begin(), objects.end());
}

void CAIEngine::Shutdown()
{
    for (const auto& [name, entry] : Registry_)
    {
        entry.Getter()->RemoveAllClients();
    }
    Objects_.clear();
    Selected_ = nullptr;
}

void CAIEngine::ToggleDebug()
{
    Debug_ = !Debug_;
    if (!Debug_)
    {
        PlayWhileDebugging_ = false;
    }
    Selected_ = nullptr;
}
