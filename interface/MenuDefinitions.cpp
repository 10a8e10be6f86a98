/*
 * Builds menu controls from the XML files of a folder. LoadMenuDefinitions parses each file into a
 * definition and passes its items to BuildMenu, which creates the menu, then its items, and
 * recurses for submenus. The lookup travels down the recursion unchanged, so entries at every
 * depth get their responses from the same function.
 */
#include "interface/MenuDefinitions.h"

#include "interface/ControlFactory.h"
#include "interface/MenuControl.h"
#include "platform/Paths.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <vector>

namespace NInterface
{
std::map<std::string, CMenuControl*> LoadMenuDefinitions(const MenuResponseLookup& lookup,
                                                         const std::string& folder)
{
    std::map<std::string, CMenuControl*> menus;
    std::vector<std::string> files;
    if (!NPlatform::ListDirectory(folder, "*.xml", files, true))
    {
        return menus;
    }
    for (const std::string& file : files)
    {
        TiXmlDocument document;
        const TiXmlElement* root = LoadXmlRoot(folder + file, document);
        SMenuDefinition definition;
        // A file that cannot be loaded or is no menu is skipped, and the rest are still read.
        if (!root || !ParseMenuDefinition(*root, definition))
        {
            continue;
        }
        if (CMenuControl* menu = BuildMenu(definition.Items, 0, lookup))
        {
            menus[definition.Name] = menu;
        }
    }
    return menus;
}

CMenuControl* BuildMenu(const std::vector<SMenuItemDefinition>& items, std::int32_t submenu,
                        const MenuResponseLookup& lookup)
{
    CMenuControl* menu = CreateMenuControl(submenu);
    if (!menu)
    {
        return nullptr;
    }
    for (const SMenuItemDefinition& item : items)
    {
        CMenuItemControl* built = nullptr;
        if (!item.HasCaption)
        {
            built = CreateMenuSeparator(menu);
        }
        else
        {
            // The submenu is built before its entry, because the entry takes the finished menu as
            // an argument. An entry without one passes null.
            CMenuControl* child = item.HasSubmenu ? BuildMenu(item.Submenu, 1, lookup) : nullptr;
            MenuResponse response;
            // Calling an empty std::function throws, so without a lookup the response stays empty
            // and the entry is still made.
            if (item.HasResponse && lookup)
            {
                response = lookup(item.Response);
            }
            built = CreateMenuItemControl(menu, item.Caption, std::move(response), child);
        }
        if (built)
        {
            menu->AddItem(built);
        }
    }
    return menu;
}
} // namespace NInterface
