/*
 * Builds a state-machine behaviour from a "Behavior" element for two callers: the reader
 * registered for object definitions, which has no owner to pass, and the level entry, which passes
 * the object and installs the result on its AI component. Both go through
 * ReadStateMachineBehavior, where each machine's names must pass CheckMachineNames before it is
 * added.
 */
#include "ai/BehaviorReader.h"

#include "ai/AIComponent.h"
#include "ai/AIEngine.h"
#include "ai/BehaviorKinds.h"
#include "ai/BehaviorReaders.h"
#include "ai/StateMachine.h"
#include "core/ReportHelpers.h"
#include "object/DefinitionReader.h"
#include "object/GameObject.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <set>

namespace NAI::NBehavior
{
namespace
{
// Whether the element's kind and starting state can run; logs why not.
bool CheckMachineNames(const std::string& kind, const std::string& state, const std::string& where)
{
    if (kind.empty())
    {
        LogError(where + ": a \"StateMachine\" without \"Name\" is skipped");
        return false;
    }
    if (!IsKnownBehaviorKind(kind))
    {
        LogError(where + ": unknown behaviour kind \"" + kind +
                 "\"; that \"StateMachine\" is skipped");
        return false;
    }
    // Asking the engine builds the machine if this is its first use. Without an engine the result
    // is null, and the kind is treated as not available.
    NStateMachine::IStateMachine* machine = g_pAIEngine ? g_pAIEngine->GetMachine(kind) : nullptr;
    if (!machine)
    {
        // A known kind that is not built yet: said once per kind, not once per object.
        static std::set<std::string> reported;
        // insert gives true in `second` only for a kind not yet in the set, so the message appears
        // once per kind in the whole run.
        if (reported.insert(kind).second)
        {
            LogError("Behaviour kind \"" + kind +
                     "\" is not available yet; objects run without it (first in " + where + ")");
        }
        return false;
    }
    if (!machine->HasState(state))
    {
        LogError(where + ": " + kind + " has no state \"" + state +
                 "\"; that \"StateMachine\" is skipped");
        return false;
    }
    return true;
}
} // namespace

std::unique_ptr<StateMachineBehavior> ReadStateMachineBehavior(const TiXmlElement& behavior,
                                                               NObject::CGameObject* owner,
                                                               const std::string& where)
{
    // The result is never null: when every element is skipped, or there is none, it is a behaviour
    // to which no machine was added.
    auto read = std::make_unique<StateMachineBehavior>();
    for (const TiXmlElement* machine = behavior.FirstChildElement("StateMachine"); machine;
         machine = machine->NextSiblingElement("StateMachine"))
    {
        const std::string kind = ReadXmlText(machine->FirstChildElement("Name"));
        const std::string state = ReadXmlText(machine->FirstChildElement("StartingState"));
        if (!CheckMachineNames(kind, state, where))
        {
            continue;
        }
        // Definitions give no owner: their parameters are not read.
        read->AddStateMachine(owner ? machine : nullptr, kind, state, owner);
    }
    return read;
}

bool ApplyLevelBehavior(NObject::CGameObject& object, const TiXmlElement& behavior,
                        const std::string& where)
{
    std::unique_ptr<StateMachineBehavior> read = ReadStateMachineBehavior(behavior, &object, where);
    if (!object.Get<NObject::CAIComponent>())
    {
        // A component with a null behaviour is enough here, as SetBehavior fills it below.
        object.SetComponent(NObject::CAIComponent(nullptr).Clone());
    }
    // Fetched after SetComponent, so null here means the object did not accept the component.
    NObject::CAIComponent* ai = object.Get<NObject::CAIComponent>();
    if (!ai)
    {
        LogError(where + ": the object cannot take an AI component; its behaviour is skipped");
        return false;
    }
    // Replaces the earlier behaviour as a whole. Machines are not merged, so a level element
    // without usable machines leaves the object with none.
    ai->SetBehavior(std::move(read));
    return true;
}
void RegisterStateMachineBehaviorReader(CBehaviorReaders& readers)
{
    readers.Register("StateMachineBehavior",
                     [](const TiXmlElement& behavior,
                        const SDefinitionContext& context) -> std::unique_ptr<IBehavior> {
                         return ReadStateMachineBehavior(behavior, nullptr,
                                                         "Object definition " + context.Path);
                     });
}
} // namespace NAI::NBehavior
