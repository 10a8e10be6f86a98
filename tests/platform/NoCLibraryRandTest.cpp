// No source of the game calls the C library's rand()/srand() (31 bits on Linux, which would
// make the game's "count x rand() / 32768" indices run past their arrays): everything draws
// from NPlatform::Rand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
bool IsIdentifierChar(char c)
{
    // isalnum is undefined for negative values other than EOF, and a plain char can be negative
    // for bytes outside ASCII, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The code without its comments and its string and character literals (kept as spaces, so
// that lines stay where they were).
std::string StripCommentsAndLiterals(const std::string& text)
{
    // Reads go to text and writes to out, so blanking a character does not disturb the look at the
    // next one.
    std::string out = text;
    enum class EState
    {
        Code,
        LineComment,
        BlockComment,
        String,
        Char
    } state = EState::Code;
    // Code characters and line ends are kept; the rest is overwritten with spaces at the foot of
    // the loop. The length stays the same: s = "rand()"; keeps its s, equals sign and semicolon,
    // with eight spaces for the literal.
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state)
        {
        case EState::Code:
            if (c == '/' && next == '/')
            {
                state = EState::LineComment;
            }
            else if (c == '/' && next == '*')
            {
                state = EState::BlockComment;
            }
            else if (c == '"')
            {
                state = EState::String;
            }
            else if (c == '\'')
            {
                state = EState::Char;
            }
            else
            {
                // Plain code skips the blanking below. The branches above leave the switch
                // instead, so the character that opens a comment or literal is blanked too.
                continue;
            }
            break;
        case EState::LineComment:
            if (c == '\n')
            {
                state = EState::Code;
                // The line end belongs to the code again and must stay, or lines would run
                // together.
                continue;
            }
            break;
        case EState::BlockComment:
            if (c == '*' && next == '/')
            {
                // The star is blanked here and i moves on to the slash, which is blanked below.
                // Both are used up, so the slash cannot open another comment.
                out[i] = ' ';
                ++i;
                state = EState::Code;
            }
            break;
        case EState::String:
        case EState::Char:
            if (c == '\\')
            {
                // The backslash and the character after it are taken together, so an escaped quote
                // does not end the literal.
                out[i] = ' ';
                ++i;
            }
            else if ((state == EState::String && c == '"') || (state == EState::Char && c == '\''))
            {
                state = EState::Code;
            }
            break;
        }
        // The step over an escape can carry i past the last character when the text ends in a
        // backslash, hence the bounds check before the write.
        if (i < out.size() && out[i] != '\n')
        {
            out[i] = ' ';
        }
    }
    return out;
}

// Calls of a forbidden function, "name(" with optional spaces, not part of a longer
// identifier and not a member (".name(", "->name(").
std::vector<std::string> FindCalls(const std::string& text, const std::string& name)
{
    std::vector<std::string> hits;
    // The search is case-sensitive, so Rand does not match rand. A line with two calls is reported
    // twice.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    {
        // A colon in front is accepted, so std::rand( and ::rand( count as calls. The test at > 1
        // guards the look two characters back.
        if (at > 0 && (IsIdentifierChar(text[at - 1]) || text[at - 1] == '.' ||
                       (text[at - 1] == '>' && at > 1 && text[at - 2] == '-')))
        {
            continue;
        }
        std::size_t after = at + name.size();
        // Without this, a search for rand would also stop at random or rand_r, which have entries
        // of their own in the forbidden list.
        if (after < text.size() && IsIdentifierChar(text[after]))
        {
            continue;
        }
        while (after < text.size() && text[after] == ' ')
        {
            ++after;
        }
        if (after < text.size() && text[after] == '(')
        {
            // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
            // On the last line find gives npos, and substr cuts the oversized length to what is
            // left.
            const std::size_t lineStart = text.rfind('\n', at) + 1;
            hits.push_back(text.substr(lineStart, text.find('\n', at) - lineStart));
        }
    }
    return hits;
}

TEST(NoCLibraryRandTest, NoSourceCallsRandOrSrand)
{
    const char* folders[] = {"framework", "object",  "physics", "graphics", "sound", "ai",   "game",
                             "interface", "network", "editor",  "platform", "tests", "bench"};
    // The tests folder is scanned as well, this file included; the names here and in the samples
    // below stay out of the result because literals are blanked first.
    const char* forbidden[] = {"rand", "srand", "rand_r", "random", "srandom", "drand48"};
    std::vector<std::string> offenders;
    for (const char* folder : folders)
    {
        const fs::path root = fs::path(KOV_SOURCE_DIR) / folder;
        // A folder that does not exist is passed over, since the recursive iterator would throw on
        // it.
        if (!fs::is_directory(root))
        {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".cpp" && extension != ".h" && extension != ".hpp"))
            {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream content;
            content << in.rdbuf();
            const std::string code = StripCommentsAndLiterals(content.str());
            for (const char* name : forbidden)
            {
                for (const std::string& line : FindCalls(code, name))
                {
                    offenders.push_back(entry.path().string() + ": " + line);
                }
            }
        }
    }
    // Offenders are gathered over all folders before the check, so one failing run lists them
    // together.
    std::string report;
    for (const std::string& offender : offenders)
    {
        report += offender + "\n";
    }
    EXPECT_TRUE(offenders.empty()) << report;
}

TEST(NoCLibraryRandTest, TheScannerFindsCallsAndIgnoresLookAlikes)
{
    EXPECT_EQ(FindCalls("int a = rand();", "rand").size(), 1u);
    EXPECT_EQ(FindCalls("x = std::rand ();", "rand").size(), 1u);
    EXPECT_EQ(FindCalls("::srand(time(0));", "srand").size(), 1u);
    EXPECT_TRUE(
        FindCalls("NPlatform::Rand(); RandomInt(0, 1); gen.rand(); p->rand();", "rand").empty());
    // In both words rand follows a letter, so it is only the tail of a longer name.
    EXPECT_TRUE(FindCalls("int operand(int); brand(1);", "rand").empty());
    EXPECT_TRUE(
        FindCalls(StripCommentsAndLiterals("// rand()\n/* srand(1) */ s = \"rand()\";"), "rand")
            .empty());
    // The scanned text is s = "\""; rand();. If the escaped quote ended the string, the last quote
    // would open a new one and swallow the call.
    EXPECT_EQ(FindCalls(StripCommentsAndLiterals("s = \"\\\"\"; rand();"), "rand").size(), 1u);
}
} // namespace
