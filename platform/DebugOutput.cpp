/*
 * Writes by length to stderr, so embedded zero bytes pass through.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

namespace NPlatform
{
void DebugOutput(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
} // namespace NPlatform
