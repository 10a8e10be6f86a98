/*
 * Sends each message to the error log or console when its global pointer is set and to the
 * platform's debug output otherwise; CheckHResult reports through LogError and so shares that
 * fallback.
 */
#include "framework/ReportHelpers.h"

#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/Globals.h"
#include "platform/DebugOutput.h"

void LogError(const std::string& text)
{
    if (g_pDebug)
    {
        g_pDebug->ReportError(text);
        return;
    }
    NPlatform::DebugOutput("\nERROR: " + text);
}

void ConsolePrint(const std::string& text)
{
    if (g_pConsole)
    {
        g_pConsole->Print(text);
        return;
    }
    NPlatform::DebugOutput("\n" + text);
}

bool CheckHResult(NPlatform::Result r)
{
    if (!NPlatform::Failed(r))
    {
        return false;
    }
    LogError("DirectX Error: " + NPlatform::ResultName(r) + "-" + NPlatform::ResultDescription(r));
    return true;
}
