/*
 * Routes errors and console lines to their receivers, testing the global pointer on each call, so
 * that reports reach stderr before a receiver is published and again after it is withdrawn.
 */
#include "framework/GameReportSink.h"

#include "core/Globals.h"
#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/Window.h"
#include "platform/DebugOutput.h"
#include "platform/Window.h"

namespace
{
class CGameReportSink final : public IReportSink
{
public:
    void ReportError(const std::string& text) override
    {
        if (g_pDebug)
        {
            g_pDebug->ReportError(text);
            return;
        }
        // The prefix is added here because the error log, bypassed on this path, normally supplies
        // it.
        NPlatform::DebugOutput("\nERROR: " + text);
    }

    void Print(const std::string& text) override
    {
        if (g_pConsole)
        {
            g_pConsole->Print(text);
            return;
        }
        NPlatform::DebugOutput("\n" + text);
    }

    void ShowFatalError(const std::string& text) override
    {
        if (!g_pWindow || !g_pWindow->GetHandle())
        {
            return;
        }
        NPlatform::ShowErrorBox(g_pWindow->GetHandle(), "ERROR",
                                text + "\n Check Errors.txt for more info");
    }
};
} // namespace

IReportSink& GameReportSink()
{
    // Built on the first call, whatever the start-up order.
    static CGameReportSink sink;
    return sink;
}
