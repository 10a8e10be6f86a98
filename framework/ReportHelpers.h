#pragma once
// The program-wide report helpers. Both are safe before start-up and after shutdown: with no
// error log or console they write to stderr only.

#include "platform/ResultCodes.h"

#include <string>

// A failure report to the error log ("ERROR: " + text in Errors.txt, stderr and the console).
void LogError(const std::string& text);

// An ordinary console line; nothing goes to the file.
void ConsolePrint(const std::string& text);

// True when r is a failure; then logs "DirectX Error: " + its name + "-" + its description.
bool CheckHResult(NPlatform::Result r);
