#pragma once
// The popup menus of the level editor are data: XML files in "Game Data\UI Definitions\"
// name a menu and list its entries (captions, separators, submenus and the name of the editor
// command each entry runs). Reading happens in two steps: the document becomes a plain tree
// of definitions (ParseMenuDefinition, which touches nothing but the XML), and the tree
// becomes menu controls (BuildMenu, through the control factories). The same folder holds the
// credits document, which is not a menu and contributes nothing.

#include "interface/MenuItemControl.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace NInterface
{
class CMenuControl;

// One "Item": a separator when it has no caption; otherwise an entry with an optional
// command name and an optional submenu (its own items).
struct SMenuItemDefinition
{
    bool Separator = true;
    std::string Caption;
    bool HasResponse = false;
    std::string Response;
    bool HasSubmenu = false;
    std::vector<SMenuItemDefinition> Submenu;
};

// A whole menu file: the key it is stored under and its items, top to bottom.
struct SMenuDefinition
{
    std::string Name;
    std::vector<SMenuItemDefinition> Items;
};

// Submenus nest no deeper than this; deeper "Menu" elements are read as no submenu (a file
// nested without end must not exhaust the stack).
inline constexpr int kMaxMenuDepth = 16;

// The root element of a menu file: named exactly "Control", its first "Type" "menucontrol"
// in any letter case, with a "Name" child. False (definition untouched) for anything else.
bool ParseMenuDefinition(const TiXmlElement* root, SMenuDefinition& definition);

// An editor command by the name an entry's "Response" gives; an empty function when there is
// no such command (the entry then shows but does nothing).
using MenuResponseLookup = std::function<MenuResponse(const std::string& name)>;

// The controls of a menu (submenu 0: a popup menu, 1: a submenu) and, recursively, of its
// submenus; null when the menu cannot be made.
CMenuControl* BuildMenu(const std::vector<SMenuItemDefinition>& items, std::int32_t submenu,
                        const MenuResponseLookup& responses);

// Every "*.xml" file of "Game Data\UI Definitions\", in listing order, read and built; a file
// that does not load or is not a menu adds nothing, and a later file of the same name
// replaces an earlier one in the map (the earlier menu stays, unreachable by name).
std::map<std::string, CMenuControl*> LoadMenuDefinitions(const MenuResponseLookup& responses);
} // namespace NInterface
