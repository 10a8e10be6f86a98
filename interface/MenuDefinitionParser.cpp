/*
 * Reads the XML elements of a menu into plain structs and creates no controls. ParseMenuDefinition
 * checks the root and takes its name, then ParseMenuItems collects the items and calls itself for
 * a nested "Menu", so the result is as deep as the XML.
 */
#include "interface/MenuDefinitionParser.h"

#include "core/StringHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NInterface
{
std::vector<SMenuItemDefinition> ParseMenuItems(const TiXmlElement& element)
{
    std::vector<SMenuItemDefinition> items;
    for (const TiXmlElement* item = element.FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item"))
    {
        SMenuItemDefinition parsed;
        // The response and submenu are looked for only beside a caption. An item with a "Response"
        // but no "Caption" keeps all its defaults and so reads as a separator.
        if (const TiXmlElement* caption = item->FirstChildElement("Caption"))
        {
            parsed.HasCaption = true;
            parsed.Caption = ReadXmlText(caption);
            if (const TiXmlElement* response = item->FirstChildElement("Response"))
            {
                parsed.HasResponse = true;
                parsed.Response = ReadXmlText(response);
            }
            if (const TiXmlElement* submenu = item->FirstChildElement("Menu"))
            {
                parsed.HasSubmenu = true;
                parsed.Submenu = ParseMenuItems(*submenu);
            }
        }
        items.push_back(std::move(parsed));
    }
    return items;
}

bool ParseMenuDefinition(const TiXmlElement& root, SMenuDefinition& definition)
{
    // The element name must match exactly, while the type is lowered first, so "MenuControl"
    // passes.
    if (std::string(root.Value()) != "Control" ||
        ToLowerCopy(ReadXmlText(root.FirstChildElement("Type"))) != "menucontrol")
    {
        return false;
    }
    const TiXmlElement* name = root.FirstChildElement("Name");
    if (!name)
    {
        return false;
    }
    // Written only after both checks, which keeps the caller's definition unchanged on false.
    definition.Name = ReadXmlText(name);
    definition.Items = ParseMenuItems(root);
    return true;
}
} // namespace NInterface
