#pragma once
// The debugger output: text for the developer watching the process (stderr here).

#include <string>

namespace NPlatform
{
// Writes the text as it is (no line feed added) and flushes.
void DebugOutput(const std::string& text);
} // namespace NPlatform
