#pragma once
// The start-up failure box.

#include <string>

// When the window exists: a blocking box owned by it with the text followed by
// "\n Check Errors.txt for more info", caption "ERROR" and an OK button. Without a window it
// does nothing. It does not write the log.
void ShowFatalError(const std::string& text);
