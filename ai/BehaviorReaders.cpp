/*
 * Looks up the reader for a "Behavior" element by the text of its "Type" and lets it build the
 * behaviour.
 */
#include "ai/BehaviorReaders.h"

#include "core/ReportHelpers.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NAI
{
void CBehaviorReaders::Register(const std::string& typeName, BehaviorReader reader)
{
    Readers_[typeName] = std::move(reader);
}

std::unique_ptr<NBehavior::IBehavior>
CBehaviorReaders::Read(const TiXmlElement& behavior, const SDefinitionContext& context) const
{
    const std::string type = ReadXmlText(behavior.FirstChildElement("Type"));
    const auto found = Readers_.find(type);
    if (found == Readers_.end())
    {
        // Other types are logged at each occurrence; this one is logged once per table, and the
        // flag is mutable because Read is const.
        if (type != "StateMachineBehavior")
        {
            context.Error("behaviour type \"" + type + "\" is unknown; AIComponent skipped");
        }
        else if (!ReportedMissing_)
        {
            // The AI engine registers it; until it exists every AI definition would say so.
            ReportedMissing_ = true;
            LogError("Behaviour \"" + type +
                     "\" is not available yet; objects load without their AIComponent (first in " +
                     context.Path + ")");
        }
        return nullptr;
    }
    // The reader may itself return null, so callers have to check the result.
    return found->second(behavior, context);
}
} // namespace NAI
