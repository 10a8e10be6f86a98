// The error log, the report helpers through the game's report sink and the console's output
// list.

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/GameReportSink.h"
#include "platform/ResultCodes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// The game's sink installed for one test, as start-up installs it.
struct SGameSinkInstalled
{
    // Installing returns the sink that was active before, which the destructor puts back, so other
    // tests keep theirs.
    SGameSinkInstalled() : Previous(InstallReportSink(&GameReportSink())) {}
    ~SGameSinkInstalled() { InstallReportSink(Previous); }
    IReportSink* Previous;
};

// Publishes a log and a console for the game's sink and lets a test compare the error file with
// the console's output after a report.
class ReportTest : public testing::Test
{
protected:
    // SetUp rather than a constructor, because the ASSERT checks need a function they can return
    // from.
    void SetUp() override
    {
        g_pDebug = &log;
        g_pConsole = &console;
        ASSERT_TRUE(log.Init());
        ASSERT_TRUE(console.Init());
    }
    // Runs before the members are destroyed, so the globals never point to dead objects.
    void TearDown() override
    {
        g_pDebug = nullptr;
        g_pConsole = nullptr;
    }

    std::string LogFile() const { return KovTest::ReadFile(folder.Path() / "Errors.txt"); }

    SGameSinkInstalled sink;
    // Members are destroyed in reverse order, so the log is gone before the folder holding its
    // file, and the sink above outlives both reporters.
    KovTest::CTempFolder folder{true};
    CDebuggingSystem log;
    CConsole console;
};

TEST_F(ReportTest, LogErrorWritesThePrefixedLineToTheFileAndTheConsole)
{
    LogError("a");
    // The file is read while the log is still alive, so a report must reach it at once and not
    // when the log closes.
    EXPECT_EQ(LogFile(), "ERROR: a\n");
    // The newest line is at the front. It is number 2 because the greeting printed by Init took
    // number 1.
    EXPECT_EQ(console.Output().front(), "2: ERROR: a");
    LogError("second report");
    EXPECT_EQ(LogFile(), "ERROR: a\nERROR: second report\n");
}

TEST_F(ReportTest, ConsolePrintGoesToTheConsoleOnly)
{
    ConsolePrint("hello");
    EXPECT_EQ(console.Output().front(), "2: hello");
    EXPECT_EQ(LogFile(), "");
}

TEST_F(ReportTest, CheckHResultLogsFailuresOnly)
{
    EXPECT_FALSE(CheckHResult(NPlatform::kOk));
    EXPECT_FALSE(CheckHResult(NPlatform::kOkNotAvailable));
    // The return value means failure. An unknown code that is not negative still counts as
    // success, so nothing is logged.
    EXPECT_FALSE(CheckHResult(12345));
    EXPECT_EQ(LogFile(), "");

    EXPECT_TRUE(CheckHResult(NPlatform::kErrDeviceLost));
    EXPECT_EQ(LogFile(), "ERROR: DirectX Error: ERR_DEVICE_LOST-The graphics device is lost and "
                         "cannot be reset yet.\n");
    EXPECT_TRUE(CheckHResult(-999));
    // Searched for rather than compared whole, because the file already holds the device-lost
    // line.
    EXPECT_NE(LogFile().find("DirectX Error: UNKNOWN-Unknown result code\n"), std::string::npos);
}

TEST_F(ReportTest, TheLogIsRewrittenAtEachStart)
{
    LogError("first run");
    CDebuggingSystem second;
    // Init starts the file anew, which drops the first run's line.
    ASSERT_TRUE(second.Init());
    // Reports go through the global, so the second log has to be published to receive them.
    g_pDebug = &second;
    LogError("second run");
    EXPECT_EQ(LogFile(), "ERROR: second run\n");
}

TEST(ReportWithoutLogTest, ReportsWithoutALogOrConsoleAreSafe)
{
    const SGameSinkInstalled sink;
    g_pDebug = nullptr;
    g_pConsole = nullptr;
    LogError("nobody listens");
    ConsolePrint("nobody listens");
    // The result must not depend on whether anyone can record the failure.
    EXPECT_TRUE(CheckHResult(NPlatform::kErrFail));
}

TEST(ReportWithoutLogTest, ALogThatCannotOpenItsFileStillStartsAndReports)
{
    const SGameSinkInstalled sink;
    KovTest::CTempFolder folder{true};
    // The name is taken by a folder, so the file cannot be opened.
    folder.MakeFolder("Errors.txt"); // a folder where the file should be
    CDebuggingSystem log;
    CConsole console;
    g_pDebug = &log;
    g_pConsole = &console;
    EXPECT_TRUE(log.Init());
    EXPECT_FALSE(log.IsFileOpen());
    LogError("still shown");
    EXPECT_EQ(console.Output().front(), "1: ERROR: still shown");
    g_pDebug = nullptr;
    g_pConsole = nullptr;
}

TEST(ReportWithoutLogTest, DestroyedLogAndConsoleUnpublishThemselves)
{
    const SGameSinkInstalled sink;
    {
        // The inner scope ends both lifetimes early. Nothing in the test resets the globals, so
        // finding them null afterwards is the work of the destructors.
        CDebuggingSystem log;
        CConsole console;
        g_pDebug = &log;
        g_pConsole = &console;
    }
    EXPECT_EQ(g_pDebug, nullptr);
    EXPECT_EQ(g_pConsole, nullptr);
    LogError("after shutdown"); // must not touch the destroyed objects
}

TEST(ResultCodesTest, EveryCodeTheLayerReturnsHasANameAndADescription)
{
    const NPlatform::Result codes[] = {
        NPlatform::kErrFail,
        NPlatform::kErrOutOfMemory,
        NPlatform::kErrInvalidCall,
        NPlatform::kErrInvalidData,
        NPlatform::kErrNotFound,
        NPlatform::kErrDeviceLost,
        NPlatform::kErrDeviceNotReset,
        NPlatform::kErrDriverInternalError,
        NPlatform::kErrOutOfVideoMemory,
        NPlatform::kErrDeviceRemoved,
        NPlatform::kErrNotSupported,
        NPlatform::kErrCompileFailed,
        NPlatform::kErrSocket,
        NPlatform::kErrWouldBlock,
        NPlatform::kErrSound,
    };
    for (NPlatform::Result code : codes)
    {
        EXPECT_TRUE(NPlatform::Failed(code));
        // These two texts are the fallbacks that the unknown code -999 got above, so a code
        // without its own entry is caught here.
        EXPECT_NE(NPlatform::ResultName(code), "UNKNOWN") << code;
        EXPECT_NE(NPlatform::ResultDescription(code), "Unknown result code") << code;
    }
}

TEST(ConsoleOutputTest, InitPrintsTheGreetingAsLineOne)
{
    CConsole console;
    ASSERT_TRUE(console.Init());
    // The list has its full length from the start, so its size says nothing about how many lines
    // were printed.
    EXPECT_EQ(console.Output().size(), CConsole::kOutputLines);
    EXPECT_EQ(console.Output().front(),
              "1: Type \"help\" to get a listing of all valid console commands.");
}

TEST(ConsoleOutputTest, PrintBeforeInitIsSafeAndKeepsTwoHundredLines)
{
    CConsole console;
    EXPECT_EQ(console.Output().size(), CConsole::kOutputLines);
    console.Print("early");
    EXPECT_EQ(console.Output().size(), CConsole::kOutputLines);
    EXPECT_EQ(console.Output().front(), "1: early");
    // Init keeps it, and the greeting follows it.
    ASSERT_TRUE(console.Init());
    EXPECT_EQ(console.Output().size(), CConsole::kOutputLines);
    EXPECT_EQ(*console.Output().begin(),
              "2: Type \"help\" to get a listing of all valid console commands.");
    EXPECT_EQ(*std::next(console.Output().begin()), "1: early");
}

TEST(ConsoleOutputTest, TheTwoHundredFirstLinePushesTheFirstOut)
{
    CConsole console;
    ASSERT_TRUE(console.Init());
    for (int i = 2; i <= 200; ++i)
    {
        console.Print("line " + std::to_string(i));
    }
    EXPECT_EQ(console.Output().back(),
              "1: Type \"help\" to get a listing of all valid console commands.");
    console.Print("line 201");
    EXPECT_EQ(console.Output().size(), CConsole::kOutputLines);
    EXPECT_EQ(console.Output().front(), "201: line 201");
    EXPECT_EQ(console.Output().back(), "2: line 2");
    console.PrintInt(-42);
    EXPECT_EQ(console.Output().front(), "202: -42");
}
} // namespace
