/*
 * Routes each report to the one sink held in s_Sink; while that is null, errors and console lines
 * fall back to stderr.
 */
#include "core/ReportHelpers.h"

#include <cstdio>

namespace
{
// Not owned: the interface's protected destructor rules out deleting through it, so whoever
// installs a sink keeps it alive.
IReportSink* s_Sink = nullptr;

void WriteToStderr(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
} // namespace

IReportSink* InstallReportSink(IReportSink* sink)
{
    IReportSink* previous = s_Sink;
    s_Sink = sink;
    return previous;
}

IReportSink* GetReportSink()
{
    return s_Sink;
}

void LogError(const std::string& text)
{
    if (s_Sink)
    {
        s_Sink->ReportError(text);
        return;
    }
    WriteToStderr("\nERROR: " + text);
}

void ConsolePrint(const std::string& text)
{
    if (s_Sink)
    {
        s_Sink->Print(text);
        return;
    }
    WriteToStderr("\n" + text);
}

void ShowFatalError(const std::string& text)
{
    if (s_Sink)
    {
        s_Sink->ShowFatalError(text);
    }
}
