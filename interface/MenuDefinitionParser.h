#pragma once
// The text side of a menu definition file: the document's root checked ("Control" with the
// "Type" menucontrol in any case, and a "Name"), and its "Item" elements, with their nested
// "Menu" elements, read into a plain tree. MenuDefinitions.h turns the tree into controls.

#include <string>
#include <vector>

class TiXmlElement;

namespace NInterface
{
struct SMenuItemDefinition
{
    // An item without a caption is a separator line.
    bool HasCaption = false;
    std::string Caption;
    bool HasResponse = false;
    std::string Response;
    bool HasSubmenu = false;
    std::vector<SMenuItemDefinition> Submenu;
};

struct SMenuDefinition
{
    std::string Name;
    std::vector<SMenuItemDefinition> Items;
};

// The "Item" children of the element, in document order.
std::vector<SMenuItemDefinition> ParseMenuItems(const TiXmlElement& element);
// False, with the definition untouched, when the root is no menu.
bool ParseMenuDefinition(const TiXmlElement& root, SMenuDefinition& definition);
} // namespace NInterface
