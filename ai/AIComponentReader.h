#pragma once
// The definition reader of "AIComponent": its "Behavior" element, read by the behaviour
// readers (ai/BehaviorReaders.h), which must outlive the definition reader. Start-up registers
// it with the factory's reader and the AI engine's behaviour readers.

class CDefinitionReader;

namespace NAI
{
class CBehaviorReaders;
}

namespace NObjectReaders
{
void RegisterAIComponentReader(CDefinitionReader& reader, const NAI::CBehaviorReaders& behaviors);
} // namespace NObjectReaders
