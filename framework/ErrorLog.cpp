/*
 * Sends each error line to stderr, then to the console, then to the log file, skipping whichever
 * of the last two is absent.
 */
#include "framework/ErrorLog.h"

#include "core/Globals.h"
#include "framework/Console.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"

CDebuggingSystem::~CDebuggingSystem()
{
    // Reports made after this point (by managers destroyed later) go to stderr only.
    if (g_pDebug == this)
    {
        // The comparison keeps a pointer to another instance intact.
        g_pDebug = nullptr;
    }
}

bool CDebuggingSystem::Init()
{
    File_.open(NPlatform::ResolvePath("Errors.txt"), std::ios::out | std::ios::trunc);
    if (!File_.is_open())
    {
        NPlatform::DebugOutput(
            "\nCannot open Errors.txt for writing; errors go to the console only");
    }
    return true;
}

void CDebuggingSystem::ReportError(const std::string& text)
{
    const std::string line = "ERROR: " + text;
    NPlatform::DebugOutput("\n");
    NPlatform::DebugOutput(line);
    if (g_pConsole)
    {
        g_pConsole->Print(line);
    }
    if (File_.is_open())
    {
        File_ << line << '\n';
        // Flushed at once so that lines already reported survive a crash right after them.
        File_.flush();
    }
}
