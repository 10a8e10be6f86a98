// The report helpers reach the installed sink, and without one go to stderr only.

#include "core/ReportHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what reaches the installed sink as one tagged line per call, so a single vector
// comparison checks kind, text and order together. The sink is one process-wide pointer:
// InstallReportSink swaps it and returns the previous one, which each test keeps and puts back at
// its end.
class CRecordingSink : public IReportSink
{
public:
    void ReportError(const std::string& text) override { Lines.push_back("error " + text); }
    void Print(const std::string& text) override { Lines.push_back("print " + text); }
    void ShowFatalError(const std::string& text) override { Lines.push_back("box " + text); }

    std::vector<std::string> Lines;
};

TEST(ReportSinkTest, EveryHelperReachesTheInstalledSinkAndTheOldOneComesBack)
{
    CRecordingSink outer, inner;
    IReportSink* const before = InstallReportSink(&outer);
    EXPECT_EQ(GetReportSink(), &outer);
    LogError("a");
    EXPECT_EQ(InstallReportSink(&inner), &outer);
    ConsolePrint("b");
    ShowFatalError("c");
    EXPECT_EQ(InstallReportSink(&outer), &inner);
    LogError("d");
    // Both recorders are locals, so the pointer must leave them before they are destroyed.
    InstallReportSink(before);
    EXPECT_EQ(outer.Lines, (std::vector<std::string>{"error a", "error d"}));
    EXPECT_EQ(inner.Lines, (std::vector<std::string>{"print b", "box c"}));
}

TEST(ReportSinkTest, WithoutASinkReportsGoToStderrOnly)
{
    IReportSink* const before = InstallReportSink(nullptr);
    testing::internal::CaptureStderr();
    LogError("nobody listens");
    ConsolePrint("still nobody");
    ShowFatalError("no box without a sink");
    const std::string written = testing::internal::GetCapturedStderr();
    InstallReportSink(before);
    // LogError puts a newline and a prefix before its text, ConsolePrint writes it bare, and
    // ShowFatalError adds nothing.
    EXPECT_EQ(written, "\nERROR: nobody listens\nstill nobody");
}
} // namespace
