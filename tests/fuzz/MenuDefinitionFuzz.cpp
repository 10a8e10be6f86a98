// Fuzzes the reading of a menu definition file (the bytes are the whole file): TinyXML
// parses it, the reader turns it into menu definitions, and the definitions are walked as
// the control builder walks them.

#include "interface/MenuDefinition.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::size_t CountItems(const std::vector<NInterface::SMenuItemDefinition>& items, int depth)
{
    std::size_t count = items.size();
    for (const NInterface::SMenuItemDefinition& item : items)
    {
        if (item.Separator && (!item.Caption.empty() || item.HasSubmenu || item.HasResponse))
        {
            __builtin_trap();
        }
        if (item.HasSubmenu)
        {
            if (depth > NInterface::kMaxMenuDepth)
            {
                __builtin_trap();
            }
            count += CountItems(item.Submenu, depth + 1);
        }
    }
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // TinyXML may read a multi-byte character's remaining bytes past the terminator of a
    // text cut short inside one; the padding keeps that within the buffer (its bug, not the
    // reader's).
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(4, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str());
    NInterface::SMenuDefinition definition;
    if (NInterface::ParseMenuDefinition(document.RootElement(), definition))
    {
        CountItems(definition.Items, 1);
    }
    return 0;
}
