// Game paths on a case-sensitive disk: backslashes, any letter case, listings in a stable
// order with case-insensitive wildcards, folder creation.

#include "platform/Paths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// googletest builds a new fixture object for each test, so SetUp writes this small tree again
// before every one of them. Names, extensions and folders differ in letter case on purpose.
class PathsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("Game Data/Object Definitions/Player.xml");
        folder.Write("Game Data/Object Definitions/bullet.XML");
        folder.Write("Game Data/Object Definitions/Notes.txt");
        // A folder whose name looks like a file: it matches *.xml, so a listing shows whether
        // folders are included or left out.
        folder.MakeFolder("Game Data/Object Definitions/Old.xml");
        folder.Write("Game Data/UI Definitions/credits.xml");
        folder.Write("Assets/Materials/Cel.txt");
    }

    KovTest::CTempFolder folder{true};
};

// A path as the game spells it, and the path expected back, in the disk's spelling as far as it
// exists.
struct SResolveCase
{
    const char* gamePath;
    const char* onDisk;
};

TEST_F(PathsTest, ResolvesBackslashesAndLetterCaseToWhatIsOnDisk)
{
    const SResolveCase cases[] = {
        {"Game Data\\Object Definitions\\Player.xml", "Game Data/Object Definitions/Player.xml"},
        {"game data\\ui definitions\\credits.xml", "Game Data/UI Definitions/credits.xml"},
        {"Assets/Materials\\cel.TXT", "Assets/Materials/Cel.txt"},
        {"GAME DATA/object definitions/BULLET.xml", "Game Data/Object Definitions/bullet.XML"},
        // Trailing and doubled separators name the same folder.
        {"Game Data\\\\Object Definitions\\", "Game Data/Object Definitions"},
        // What does not exist yet keeps its spelling below the part that does.
        {"game data\\New Folder\\File.xml", "Game Data/New Folder/File.xml"},
        {"Screenshots\\", "Screenshots"},
    };
    for (const SResolveCase& c : cases)
    {
        // fs::path compares element by element, and a trailing separator adds an empty last
        // element. The folder cases therefore pass only if the separator at the end is dropped.
        EXPECT_EQ(NPlatform::ResolvePath(c.gamePath), fs::path(c.onDisk)) << c.gamePath;
    }
}

TEST_F(PathsTest, AbsolutePathsAreResolvedToo)
{
    // The folder's own path is kept as it is and the rest is added in capitals with backslashes,
    // so both kinds of separator can occur in one path.
    const std::string gamePath =
        folder.Path().string() + "\\GAME DATA\\UI DEFINITIONS\\CREDITS.XML";
    EXPECT_EQ(NPlatform::ResolvePath(gamePath),
              folder.Path() / "Game Data/UI Definitions/credits.xml");
}

TEST_F(PathsTest, AnExactSpellingWinsOverOtherCases)
{
    // Two names that differ only in case need a case-sensitive disk; elsewhere the second write
    // would land on the first file.
    folder.Write("Mixed/readme.txt");
    folder.Write("Mixed/README.txt");
    EXPECT_EQ(NPlatform::ResolvePath("mixed\\README.txt"), fs::path("Mixed/README.txt"));
    EXPECT_EQ(NPlatform::ResolvePath("mixed\\readme.txt"), fs::path("Mixed/readme.txt"));
    // No exact match: the first in the listing order.
    EXPECT_EQ(NPlatform::ResolvePath("mixed\\ReadMe.txt"), fs::path("Mixed/README.txt"));
}

struct SWildcardCase
{
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardTest, StarAndQuestionMarkMatchCaseInsensitively)
{
    // A pattern has to cover the whole name: *.xml rejects a.xml.bak. A star may stand for
    // nothing, while a question mark takes exactly one character, so ?.png fits 7.png but not
    // 17.png.
    const SWildcardCase cases[] = {
        {"*.xml", "Player.xml", true},
        {"*.xml", "bullet.XML", true},
        {"*.xml", "Notes.txt", false},
        {"*.xml", ".xml", true},
        {"*.xml", "a.xml.bak", false},
        {"*", "", true},
        {"*", "anything", true},
        {"?", "", false},
        {"?", "a", true},
        {"Kov_Screenshot_?.png", "kov_screenshot_7.PNG", true},
        {"Kov_Screenshot_?.png", "Kov_Screenshot_17.png", false},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b*", "xxbxxaxx", false},
        {"**.fx", "Paint.fx", true},
        {"Level*.xml", "level2.xml", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const SWildcardCase& c : cases)
    {
        EXPECT_EQ(NPlatform::WildcardMatch(c.pattern, c.name), c.matches)
            << c.pattern << " vs " << c.name;
    }
}

TEST_F(PathsTest, ListingIsSortedCaseInsensitivelyAndIncludesMatchingFolders)
{
    std::vector<std::string> names = {"kept"};
    ASSERT_TRUE(NPlatform::ListDirectory("game data\\object definitions\\", "*.xml", names));
    // New names go behind those already in the list, and only the new ones are sorted. Plain byte
    // order would put Old.xml and Player.xml before bullet.XML, as capitals come first in ASCII.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "bullet.XML", "Old.xml", "Player.xml"}));

    std::vector<std::string> files;
    // The last argument set to true leaves folders out, so Old.xml is missing this time.
    ASSERT_TRUE(NPlatform::ListDirectory("Game Data/Object Definitions", "*.XML", files, true));
    EXPECT_EQ(files, (std::vector<std::string>{"bullet.XML", "Player.xml"}));
}

TEST_F(PathsTest, ListingOfAMissingFolderOrWithoutMatchesFailsAndLeavesTheListAlone)
{
    std::vector<std::string> names = {"kept"};
    EXPECT_FALSE(NPlatform::ListDirectory("No Such Folder\\", "*.xml", names));
    // The folder exists but nothing in it matches, which counts as a failure just like a missing
    // folder.
    EXPECT_FALSE(NPlatform::ListDirectory("Game Data\\UI Definitions\\", "*.fx", names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST_F(PathsTest, CreateFolderIsTrueOnlyWhenItMadeTheFolder)
{
    EXPECT_TRUE(NPlatform::CreateFolder("Screenshots\\"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Screenshots"));
    // Already there, in any spelling: nothing is made (no "screenshots" beside it).
    EXPECT_FALSE(NPlatform::CreateFolder("screenshots\\"));
    EXPECT_FALSE(fs::exists(folder.Path() / "screenshots"));
    // False does not mean that the folder is missing: one that was there before gives false as
    // well.
    EXPECT_FALSE(NPlatform::CreateFolder("Game Data"));
}
} // namespace
