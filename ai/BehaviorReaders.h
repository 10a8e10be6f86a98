#pragma once
// The readers of the "Behavior" element of an AI component, by the text of its "Type"
// ("StateMachineBehavior"). The AI engine holds the table and registers its behaviour
// kinds in it; the AI component's definition reader (ai/AIComponentReader.h) reads through it.

#include "ai/Behavior.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TiXmlElement;
struct SDefinitionContext;

namespace NAI
{
class CBehaviorReaders
{
public:
    using BehaviorReader = std::function<std::unique_ptr<NBehavior::IBehavior>(
        const TiXmlElement&, const SDefinitionContext&)>;

    // A second registration of a type replaces the first.
    void Register(const std::string& typeName, BehaviorReader reader);

    // The behaviour of a "Behavior" element, or null (logged) when its "Type" has no reader;
    // a known type whose reader is not registered yet is reported once.
    std::unique_ptr<NBehavior::IBehavior> Read(const TiXmlElement& behavior,
                                               const SDefinitionContext& context) const;

private:
    std::map<std::string, BehaviorReader> Readers_;
    mutable bool ReportedMissing_ = false;
};
} // namespace NAI
