/*
 * Turns an "AIComponent" definition element into a component: the behaviour readers build the
 * behaviour, and a component made from it is handed back, or null when there is none to give.
 */
#include "ai/AIComponentReader.h"

#include "ai/AIComponent.h"
#include "ai/BehaviorReaders.h"
#include "object/DefinitionReader.h"

#include <tinyxml.h>

namespace NObjectReaders
{
void RegisterAIComponentReader(CDefinitionReader& reader, const NAI::CBehaviorReaders& behaviors)
{
    reader.RegisterComponentReader(
        "AIComponent",
        [&behaviors](const TiXmlElement& element,
                     const SDefinitionContext& context) -> NObject::ComponentPtr
        {
            const TiXmlElement* behavior = element.FirstChildElement("Behavior");
            if (!behavior)
            {
                context.Error("AIComponent needs \"Behavior\"; component skipped");
                return nullptr;
            }
            const std::unique_ptr<NAI::NBehavior::IBehavior> read =
                behaviors.Read(*behavior, context);
            if (!read)
            {
                return nullptr;
            }
            // The constructor clones the behaviour, so the one in `read` can be freed on return.
            return NObject::CAIComponent(read.get()).Clone();
        });
}
} // namespace NObjectReaders
