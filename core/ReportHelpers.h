#pragma once
// The program-wide report helpers and the sink they write to. Start-up installs the game's
// sink (the error log, the console and the error box); before that, after shutdown and in
// tests that install none, errors and console lines go to stderr only and the error box is
// not shown. Every folder reports through these, so none needs to know who listens.

#include <string>

// Where reports go. The application implements it; tests install their own to read back
// what was reported.
class IReportSink
{
public:
    // A failure report (the game's sink writes "ERROR: " + text to Errors.txt, stderr and
    // the console).
    virtual void ReportError(const std::string& text) = 0;
    // An ordinary console line.
    virtual void Print(const std::string& text) = 0;
    // The blocking start-up failure box.
    virtual void ShowFatalError(const std::string& text) = 0;

protected:
    ~IReportSink() = default;
};

// Installs the sink (null: stderr only) and returns the one it replaces.
IReportSink* InstallReportSink(IReportSink* sink);
IReportSink* GetReportSink();

// A failure report to the error log.
void LogError(const std::string& text);

// An ordinary console line; nothing goes to the file.
void ConsolePrint(const std::string& text);

// When the window exists: a blocking box owned by it with the text followed by
// "\n Check Errors.txt for more info", caption "ERROR" and an OK button. Without a window it
// does nothing. It does not write the log.
void ShowFatalError(const std::string& text);
