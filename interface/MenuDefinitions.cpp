#include "interface/MenuDefinitions.h"

#include "core/StringHelpers.h"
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
        if (!root || std::string(root->Value()) != "Control")
        {
            continue;
        }
        if (ToLowerCopy(ReadXmlText(root->FirstChildElement("Type"))) != "menucontrol")
        {
            continue;
        }
        const TiXmlElement* name = root->FirstChildElement("Name");
        if (!name)
        {
            continue;
        }
        if (CMenuControl* menu = BuildMenuFromXml(*root, 0, lookup))
        {
            menus[ReadXmlText(name)] = menu;
        }
    }
    return menus;
}

CMenuControl* BuildMenuFromXml(const TiXmlElement& element, std::int32_t submenu,
                               const MenuResponseLookup& lookup)
{
    CMenuControl* menu = CreateMenuControl(submenu);
    if (!menu)
    {
        return nullptr;
    }
    for (const TiXmlElement* item = element.FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item"))
    {
        if (CMenuItemControl* built = BuildMenuItemFromXml(*item, menu, lookup))
        {
            menu->AddItem(built);
        }
    }
    return menu;
}

CMenuItemControl* BuildMenuItemFromXml(const TiXmlElement& item, CMenuControl* menu,
                                       const MenuResponseLookup& lookup)
{
    const TiXmlElement* caption = item.FirstChildElement("Caption");
    if (!caption)
    {
        return CreateMenuSeparator(menu);
    }
    const TiXmlElement* submenuElement = item.FirstChildElement("Menu");
    CMenuControl* submenu = submenuElement ? BuildMenuFromXml(*submenuElement, 1, lookup) : nullptr;
    MenuResponse response;
    if (const TiXmlElement* name = item.FirstChildElement("Response"); name && lookup)
    {
        response = lookup(ReadXmlText(name));
    }
    return CreateMenuItemControl(menu, ReadXmlText(caption), std::move(response), submenu);
}
} // namespace NInterface
