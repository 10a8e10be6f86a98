// Menu definitions into menu controls, and the reading of every menu file of the folder.

#include "interface/MenuDefinition.h"

#include "core/StringHelpers.h"
#include "interface/ControlFactory.h"
#include "interface/MenuControl.h"
#include "platform/Paths.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NInterface
{
namespace
{
constexpr const char* kMenuFolder = "Game Data\\UI Definitions\\";
} // namespace

CMenuControl* BuildMenu(const std::vector<SMenuItemDefinition>& items, std::int32_t submenu,
                        const MenuResponseLookup& responses)
{
    CMenuControl* menu = CreateMenuControl(submenu);
    if (!menu)
    {
        return nullptr;
    }
    for (const SMenuItemDefinition& definition : items)
    {
        CMenuItemControl* item = nullptr;
        if (definition.Separator)
        {
            item = CreateMenuSeparator(menu);
        }
        else
        {
            // The submenu is built first because the entry takes it when it is created. The
            // recursion ends with the definitions, whose nesting the parser limits.
            CMenuControl* child =
                definition.HasSubmenu ? BuildMenu(definition.Submenu, 1, responses) : nullptr;
            MenuResponse response;
            // Calling an empty std::function throws, so the lookup itself is tested too. Without a
            // match the entry is still created, with an empty response.
            if (definition.HasResponse && responses)
            {
                response = responses(definition.Response);
            }
            item = CreateMenuItemControl(menu, definition.Caption, std::move(response), child);
        }
        if (item)
        {
            menu->AddItem(item);
        }
    }
    return menu;
}

std::map<std::string, CMenuControl*> LoadMenuDefinitions(const MenuResponseLookup& responses)
{
    std::map<std::string, CMenuControl*> menus;
    std::vector<std::string> files;
    if (!NPlatform::ListDirectory(kMenuFolder, "*.xml", files, true))
    {
        return menus;
    }
    for (const std::string& file : files)
    {
        const std::string path = ToLowerCopy(std::string(kMenuFolder) + file);
        // The document owns the elements in TinyXML, so it has to outlive the root pointer that
        // ParseMenuDefinition reads. A null root is refused there, which skips the file.
        TiXmlDocument document;
        SMenuDefinition definition;
        if (!ParseMenuDefinition(LoadXmlRoot(path, document), definition))
        {
            continue;
        }
        if (CMenuControl* menu = BuildMenu(definition.Items, 0, responses))
        {
            // Just the top menu of a file gets a name here; its submenus are reached through their
            // entries.
            menus[definition.Name] = menu;
        }
    }
    return menus;
}
} // namespace NInterface
