#pragma once
// The popup menus are data: every "*.xml" file of "Game Data\UI Definitions\" whose root is
// "Control" with the "Type" menucontrol (any case) is one named menu of captions, separator
// lines, submenus and responses. A response names a command; the names are looked up through
// the function the editor hands down at start-up (the user interface cannot see the editor),
// and a name it does not know leaves the entry without a response.
//
// Files are read in case-insensitive alphabetical order, so when two files give the same
// name the later one in that order wins, the same on every machine. Files that are not menus
// (the credits document lives in the same folder) add nothing and are not reported.

#include "interface/MenuDefinitionParser.h"
#include "interface/MenuItemControl.h"

#include <functional>
#include <map>
#include <string>

namespace NInterface
{
class CMenuControl;

inline constexpr const char* kMenuFolder = "Game Data\\UI Definitions\\";

// The command of that response name, or an empty function when there is none.
using MenuResponseLookup = std::function<MenuResponse(const std::string& name)>;

// Name -> menu; the menus are controls of the UI manager and live as long as it does.
std::map<std::string, CMenuControl*> LoadMenuDefinitions(const MenuResponseLookup& lookup,
                                                         const std::string& folder = kMenuFolder);
// The items as a popup menu (submenu 0) or a submenu (1), with their submenus.
CMenuControl* BuildMenu(const std::vector<SMenuItemDefinition>& items, std::int32_t submenu,
                        const MenuResponseLookup& lookup);
} // namespace NInterface
