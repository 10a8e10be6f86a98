// Fuzzes the reading of a popup menu definition file (the bytes are the file): the root's
// checks and the items with their nested submenus, then a walk over the tree it yields.

#include "interface/MenuDefinitionParser.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::size_t CountItems(const std::vector<NInterface::SMenuItemDefinition>& items)
{
    std::size_t count = 0;
    for (const NInterface::SMenuItemDefinition& item : items)
    {
        // Only an entry with a caption has a response or a submenu.
        if (!item.HasCaption && (item.HasResponse || item.HasSubmenu))
        {
            __builtin_trap();
        }
        count += 1 + CountItems(item.Submenu);
    }
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Debian's TinyXML 2.6.2 steps over a multi-byte UTF-8 lead byte without checking for
    // the end of the text and may read up to three bytes past it: the padding keeps that
    // read inside the buffer, so the fuzzer looks at the menu code, not at that library bug.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(4, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (!root)
    {
        return 0;
    }
    NInterface::SMenuDefinition definition;
    if (NInterface::ParseMenuDefinition(*root, definition))
    {
        CountItems(definition.Items);
    }
    return 0;
}
