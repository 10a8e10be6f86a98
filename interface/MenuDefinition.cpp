// Reading a menu file's XML into plain definitions. All values are element texts; an element
// without text reads as an empty string.

#include "interface/MenuDefinition.h"

#include "core/StringHelpers.h"

#include <tinyxml.h>

namespace NInterface
{
namespace
{
std::string TextOf(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? std::string(text) : std::string();
}

void ParseItems(const TiXmlElement& parent, std::vector<SMenuItemDefinition>& items, int depth);

SMenuItemDefinition ParseItem(const TiXmlElement& element, int depth)
{
    SMenuItemDefinition item;
    const TiXmlElement* caption = element.FirstChildElement("Caption");
    // Without a caption the defaults stand and the item is a separator; a response or submenu it
    // may have is not read.
    if (!caption)
    {
        return item;
    }
    item.Separator = false;
    item.Caption = TextOf(caption);
    if (const TiXmlElement* response = element.FirstChildElement("Response"))
    {
        item.HasResponse = true;
        item.Response = TextOf(response);
    }
    const TiXmlElement* submenu = element.FirstChildElement("Menu");
    // The root's items have depth 1 and each nested menu adds one, so items at depth 15 can still
    // open a submenu and those at 16 cannot. Such an entry is kept, with HasSubmenu false.
    if (submenu && depth < kMaxMenuDepth)
    {
        item.HasSubmenu = true;
        ParseItems(*submenu, item.Submenu, depth + 1);
    }
    return item;
}

void ParseItems(const TiXmlElement& parent, std::vector<SMenuItemDefinition>& items, int depth)
{
    // Asking for siblings by name skips other elements, such as the root's Type and Name.
    for (const TiXmlElement* element = parent.FirstChildElement("Item"); element;
         element = element->NextSiblingElement("Item"))
    {
        items.push_back(ParseItem(*element, depth));
    }
}
} // namespace

bool ParseMenuDefinition(const TiXmlElement* root, SMenuDefinition& definition)
{
    if (!root || !root->Value() || std::string(root->Value()) != "Control")
    {
        return false;
    }
    const TiXmlElement* type = root->FirstChildElement("Type");
    const TiXmlElement* name = root->FirstChildElement("Name");
    if (!type || ToLowerCopy(TextOf(type)) != "menucontrol" || !name)
    {
        return false;
    }
    // Filled apart and moved over whole, so items already in a reused definition are replaced and
    // not added to.
    SMenuDefinition read;
    read.Name = TextOf(name);
    ParseItems(*root, read.Items, 1);
    definition = std::move(read);
    return true;
}
} // namespace NInterface
