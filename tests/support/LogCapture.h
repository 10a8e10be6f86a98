#pragma once
// Publishes a console and an error log (without its file) for one test, so that the
// test can count the reports the code under test logged.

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

    // Console lines (of this test) that contain text.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_Console.Output())
        {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    CConsole m_Console;
    CDebuggingSystem m_Debug;
    CConsole* m_OldConsole;
    CDebuggingSystem* m_OldDebug;
};
