/*
 * Writes prefixed menu lines to the debug output when an environment variable is set.
 */
#include "interface/MenuTrace.h"

#include "platform/DebugOutput.h"

#include <cstdlib>

namespace NInterface
{
bool IsMenuTraceOn()
{
    // Read once, at the first call; later changes to the environment have no effect.
    static const bool on = std::getenv("KOV_TRACE_MENU") != nullptr;
    return on;
}

void MenuTrace(const std::string& text)
{
    if (IsMenuTraceOn())
    {
        NPlatform::DebugOutput("Menu: " + text + "\n");
    }
}
} // namespace NInterface
