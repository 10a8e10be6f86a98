#pragma once
// The "Behavior" element of object definitions and level files: one "StateMachine" child
// per machine, each with "Name" (the kind) and "StartingState", and in level files the
// kind's parameter elements beside them.
//
// Names come from files, so each is checked before it reaches a machine: a kind that is not
// one of the game's, a kind that is not built, a missing name or a starting state the kind
// does not have is logged (naming the file and the object) and that "StateMachine" element
// is skipped; the rest of the behaviour stands.

#include "ai/StateMachineBehavior.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI
{
class CBehaviorReaders;
}

namespace NAI::NBehavior
{
// The behaviour a "Behavior" element describes. Without an owner (object definitions) every
// machine starts from its kind's defaults and parameter children are not read; with the
// level object as owner each kind reads its parameters from its "StateMachine" element.
// `where` names the file (and object) in log lines.
std::unique_ptr<StateMachineBehavior> ReadStateMachineBehavior(const TiXmlElement& behavior,
                                                               NObject::CGameObject* owner,
                                                               const std::string& where);

// The level reader's entry: reads the object's "Behavior" element with the object as owner,
// gives the object an AI component when it has none, and sets the behaviour on it in place
// of whatever its definition gave it. False (logged) when the object cannot take one.
bool ApplyLevelBehavior(NObject::CGameObject& object, const TiXmlElement& behavior,
                        const std::string& where);
// Puts the "StateMachineBehavior" reader into the table the AI component's definition
// reader reads "Behavior" elements through.
void RegisterStateMachineBehaviorReader(CBehaviorReaders& readers);
} // namespace NAI::NBehavior
