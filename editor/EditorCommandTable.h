#pragma once
// The editor's commands by the response names the popup menu files give them. An entry
// calls its command with its caption and the object its menu was opened on (null when
// there was none, or it is gone). Every command does nothing outside editor mode.
// The dialog commands open their dialog window (the mover's not modal, the rest modal).

#include <functional>
#include <map>
#include <string>

namespace NObject
{
class CGameObject;
}

namespace NEditor
{
using EditorCommand = std::function<void(const std::string& caption, NObject::CGameObject* object)>;

// Ordered by name, compared exactly (letter case counts); built on first use.
const std::map<std::string, EditorCommand>& EditorCommandTable();
// The command of that name, or an empty function.
EditorCommand FindEditorCommand(const std::string& name);
} // namespace NEditor
