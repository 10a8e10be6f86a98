// The console: opening and closing, editing the line, Enter, the history that Up and Down
// walk, and what it draws.

#include "framework/Console.h"
#include "core/Globals.h"
#include "framework/GameReportSink.h"
#include "graphics/TextManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Console lines reach the console through the game's report sink, as in the game.
        previousSink = InstallReportSink(&GameReportSink());
        g_pConsole = &console;
        g_pTextManager = &text;
        ASSERT_TRUE(console.Init());
    }
    void TearDown() override
    {
        InstallReportSink(previousSink);
        g_pConsole = nullptr;
        g_pTextManager = nullptr;
    }

    void Type(const std::string& characters)
    {
        for (char c : characters)
        {
            console.OnChar(c);
        }
    }
    // The newest n lines, oldest first (as they read from top to bottom).
    std::vector<std::string> Newest(std::size_t n) const
    {
        std::vector<std::string> lines(console.Output().begin(),
                                       std::next(console.Output().begin(), long(n)));
        return {lines.rbegin(), lines.rend()};
    }

    IReportSink* previousSink = nullptr;
    CConsole console;
    NGraphics::CTextManager text;
};

TEST_F(ConsoleTest, TildeAndBackQuoteOpenAndCloseAndAreNeverTyped)
{
    EXPECT_FALSE(console.IsOpen());
    Type("abc"); // closed: ignored
    EXPECT_EQ(console.Input(), "");
    for (const char toggle : {'~', '`'})
    {
        console.OnChar(toggle);
        EXPECT_TRUE(console.IsOpen());
        Type("x");
        console.OnChar(toggle);
        EXPECT_FALSE(console.IsOpen());
    }
    // Open with one, close with the other, and the line typed meanwhile stays.
    Type("~hi`");
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(console.Input(), "xxhi");
}

TEST_F(ConsoleTest, TypingEditsTheLineAndBackspaceRemovesTheLastCharacter)
{
    console.OnChar('~');
    console.OnChar('\b'); // nothing to remove
    EXPECT_EQ(console.Input(), "");
    Type("Log A\tb");
    EXPECT_EQ(console.Input(), "Log A\tb"); // control characters are kept as typed
    Type("\b\b");
    EXPECT_EQ(console.Input(), "Log A");
}

TEST_F(ConsoleTest, EnterEchoesTheLineThenTheSeparatorThenTheCommandsLines)
{
    console.OnChar('~');
    Type("log hello\r");
    EXPECT_EQ(Newest(3), (std::vector<std::string>{"2: >log hello", "3: " + std::string(52, '-'),
                                                   "4: hello"}));
    EXPECT_EQ(console.Input(), "");
    Type("nosuchcommand\r");
    EXPECT_EQ(Newest(3),
              (std::vector<std::string>{"5: >nosuchcommand", "6: " + std::string(52, '-'),
                                        "7: Invalid Command"}));
    // An empty line is entered too.
    Type("\r");
    EXPECT_EQ(console.Output().front(), "10: Invalid Command");
    EXPECT_EQ(console.History().back(), "");
}

TEST_F(ConsoleTest, UpRecallsTheLineJustEnteredAndDownWrapsToTheOldest)
{
    console.OnChar('~');
    Type("log first\r");
    Type("log second\r");
    EXPECT_EQ(console.HistoryIndex(), 0u);
    console.HistoryPrevious(); // 0 - 1 wraps to 19, the newest entry
    EXPECT_EQ(console.HistoryIndex(), 19u);
    EXPECT_EQ(console.Input(), "log second");
    console.HistoryPrevious();
    EXPECT_EQ(console.Input(), "log first");
    console.HistoryNext();
    console.HistoryNext(); // 19 + 1 wraps to 0, the oldest (still empty)
    EXPECT_EQ(console.HistoryIndex(), 0u);
    EXPECT_EQ(console.Input(), "");
    // Opening or closing starts the walk again from 0.
    console.HistoryPrevious();
    console.OnChar('~');
    EXPECT_EQ(console.HistoryIndex(), 0u);
}

TEST_F(ConsoleTest, TheHistoryKeepsTheLastTwentyLines)
{
    console.OnChar('~');
    for (int i = 0; i < 25; ++i)
    {
        Type("log " + std::to_string(i) + "\r");
    }
    ASSERT_EQ(console.History().size(), 20u);
    EXPECT_EQ(console.History().front(), "log 5");
    EXPECT_EQ(console.History().back(), "log 24");
    // The recalled line can be edited and entered again.
    console.HistoryPrevious();
    Type("\b\b99\r");
    EXPECT_EQ(console.Output().front(), std::to_string(console.LineCount()) + ": 99");
}

TEST_F(ConsoleTest, DrawsThePromptAndNineteenLinesOnlyWhileOpen)
{
    console.Draw();
    EXPECT_TRUE(text.GetLayer(0).empty());
    for (int i = 0; i < 30; ++i)
    {
        console.Print("line " + std::to_string(i));
    }
    console.OnChar('~');
    Type("abc");
    console.Draw();
    const std::vector<NGraphics::TextEntry>& drawn = text.GetLayer(0);
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(drawn[0].Text, ">abc");
    EXPECT_EQ(drawn[0].Left, 10);
    EXPECT_EQ(drawn[0].Top, 260);
    EXPECT_EQ(drawn[0].Color.r, 1.0f);
    for (std::size_t i = 1; i < drawn.size(); ++i)
    {
        const NGraphics::TextEntry& line = drawn[i];
        EXPECT_EQ(line.Top, 260 - 13 * int(i)) << i;
        EXPECT_EQ(line.Left, 10);
        EXPECT_EQ(line.Right, 1920);
        EXPECT_EQ(line.Bottom, 1200);
        EXPECT_EQ(line.Font, 1);
        EXPECT_EQ(line.Format, 0u);
        EXPECT_FLOAT_EQ(line.Color.g, 2.0f / 3.0f);
    }
    // Newest lowest, the 19th newest at the top.
    EXPECT_EQ(drawn[1].Text, "31: line 29");
    EXPECT_EQ(drawn[19].Text, "13: line 11");
    EXPECT_EQ(drawn[19].Top, 13);
}

TEST_F(ConsoleTest, WithoutAFactoryThereIsNoBackgroundAndTheConsoleStillWorks)
{
    {
        const LogCapture log;
        EXPECT_FALSE(console.InitBackground());
        EXPECT_TRUE(log.Contains("Failed to create console background object"));
    }
    EXPECT_EQ(console.GetBackground(), nullptr);
    console.OnChar('~');
    EXPECT_TRUE(console.IsOpen());
}
} // namespace
