#pragma once
// Installs a report sink for one test that keeps every line reported (errors with their
// "ERROR: " prefix, as the error log writes them), so that the test can read back what the
// code under test printed and reported; the previous sink is installed again afterwards.

#include "core/ReportHelpers.h"

#include <string>
#include <vector>

class LogCapture : private IReportSink
{
public:
    LogCapture() : m_Previous(InstallReportSink(this)) {}
    ~LogCapture() { InstallReportSink(m_Previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain the text, error reports or not.
    int Count(const std::string& text) const { return CountLines(text, false); }
    // Error reports ("ERROR: " lines) that contain the text; all of them for no text.
    int ErrorCount(const std::string& text = {}) const { return CountLines(text, true); }
    // Whether an error report contains the text.
    bool Contains(const std::string& text) const { return ErrorCount(text) > 0; }
    // Forgets every line kept so far.
    void Clear() { m_Lines.clear(); }
    // Every line, oldest first.
    const std::vector<std::string>& Lines() const { return m_Lines; }
    // Error boxes asked for.
    const std::vector<std::string>& FatalErrors() const { return m_FatalErrors; }

private:
    void ReportError(const std::string& text) override { m_Lines.push_back("ERROR: " + text); }
    void Print(const std::string& text) override { m_Lines.push_back(text); }
    void ShowFatalError(const std::string& text) override { m_FatalErrors.push_back(text); }

    int CountLines(const std::string& text, bool errorsOnly) const
    {
        int n = 0;
        for (const std::string& line : m_Lines)
        {
            if ((!errorsOnly || line.find("ERROR: ") != std::string::npos) &&
                line.find(text) != std::string::npos)
            {
                ++n;
            }
        }
        return n;
    }

    std::vector<std::string> m_Lines;
    std::vector<std::string> m_FatalErrors;
    IReportSink* m_Previous;
};
