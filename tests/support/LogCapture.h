#pragma once
// Publishes a console and an error log (without its file) for one test, so that the test can
// read back what the code under test printed and reported; the previous ones are published
// again afterwards.

#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/Globals.h"

#include <string>

class LogCapture
{
public:
    LogCapture() : m_OldConsole(g_pConsole), m_OldDebug(g_pDebug)
    {
        g_pConsole = &m_Console;
        g_pDebug = &m_Debug;
    }
    ~LogCapture()
    {
        g_pConsole = m_OldConsole;
        g_pDebug = m_OldDebug;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Console lines that contain the text, error reports or not.
    int Count(const std::string& text) const { return CountLines(text, false); }
    // Error reports ("ERROR: " lines) that contain the text; all of them for no text.
    int ErrorCount(const std::string& text = {}) const { return CountLines(text, true); }
    // Whether an error report contains the text.
    bool Contains(const std::string& text) const { return ErrorCount(text) > 0; }
    // Starts the console afresh: only its greeting line is left.
    void Clear() { m_Console.Init(); }

private:
    int CountLines(const std::string& text, bool errorsOnly) const
    {
        int n = 0;
        for (const std::string& line : m_Console.Output())
        {
            if ((!errorsOnly || line.find("ERROR: ") != std::string::npos) &&
                line.find(text) != std::string::npos)
            {
                ++n;
            }
        }
        return n;
    }

    CConsole m_Console;
    CDebuggingSystem m_Debug;
    CConsole* m_OldConsole;
    CDebuggingSystem* m_OldDebug;
};
