#pragma once
// The error log: every failure report goes, prefixed with "ERROR: ", to the debugger output
// (stderr), to the console and to "Errors.txt" in the working folder, which is rewritten at
// each start and flushed after every line.

#include <fstream>
#include <string>

class CDebuggingSystem
{
public:
    CDebuggingSystem() = default;
    ~CDebuggingSystem();

    // Opens "Errors.txt", truncating it. Always true: the game runs without its log file
    // (reports still reach stderr and the console, and stderr says the file is missing).
    bool Init();

    void ReportError(const std::string& text);

    bool IsFileOpen() const { return File_.is_open(); }

private:
    std::ofstream File_;
};
