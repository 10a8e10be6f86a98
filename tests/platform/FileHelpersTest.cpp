// File listing for the loaders and the next screenshot's name.

#include "platform/FileIOHelpers.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Runs the file helpers against a temporary folder and compares the returned names, the listed
// files and the log lines. The helpers get relative paths, or none, and still find what the tests
// write through the fixture's folder, so that folder has to be where relative paths resolve. The
// screenshot tests put files under Screenshots and ask for the next name, while the listing test
// looks at the returned flag, the appended names and the newest log line. ScreenshotNumber is
// tested without the fixture, as it needs only a string.
class FileHelpersTest : public testing::Test
{
protected:
    // At least one line must have been captured before this is called: back() on an empty list is
    // undefined.
    const std::string& NewestLine() const { return log.Lines().back(); }

    KovTest::CTempFolder folder{true};
    // GoogleTest builds a new fixture for each test, so line counts start from zero every time.
    LogCapture log;
};

struct SScreenshotCase
{
    const char* name;
    // An empty list means that the Screenshots folder does not exist when the name is asked for.
    std::vector<const char*> files;
    const char* expected;
};

TEST_F(FileHelpersTest, NextScreenshotNumberIsOneAboveTheHighest)
{
    const SScreenshotCase cases[] = {
        {"empty", {}, "Screenshots\\Kov_Screenshot_1.png"},
        {"gaps are not reused",
         {"Kov_Screenshot_1.png", "Kov_Screenshot_2.png", "Kov_Screenshot_7.png"},
         "Screenshots\\Kov_Screenshot_8.png"},
        {"no digits count as 0", {"Kov_Screenshot_.png"}, "Screenshots\\Kov_Screenshot_1.png"},
        {"names shorter than the prefix are skipped",
         {"a.png", "Kov_Screenshot_3.png", "b.PNG"},
         "Screenshots\\Kov_Screenshot_4.png"},
        {"a dot inside the prefix is skipped",
         {"Kov.Screenshot_9.png"},
         "Screenshots\\Kov_Screenshot_1.png"},
        {"any letter case of the extension",
         {"Kov_Screenshot_4.PNG"},
         "Screenshots\\Kov_Screenshot_5.png"},
        {"other files do not count",
         {"Kov_Screenshot_50.jpg"},
         "Screenshots\\Kov_Screenshot_1.png"},
        {"leading zeros", {"Kov_Screenshot_0012.png"}, "Screenshots\\Kov_Screenshot_13.png"},
        {"text after the digits", {"Kov_Screenshot_6abc.png"}, "Screenshots\\Kov_Screenshot_7.png"},
        {"a negative number", {"Kov_Screenshot_-5.png"}, "Screenshots\\Kov_Screenshot_1.png"},
        {"the largest int has no next number",
         {"Kov_Screenshot_2147483647.png", "Kov_Screenshot_3.png"},
         "Screenshots\\Kov_Screenshot_4.png"},
        {"huge numbers do not overflow",
         {"Kov_Screenshot_99999999999999999999999.png", "Kov_Screenshot_2.png"},
         "Screenshots\\Kov_Screenshot_3.png"},
        {"one below the largest int",
         {"Kov_Screenshot_2147483646.png"},
         "Screenshots\\Kov_Screenshot_2147483647.png"},
    };
    for (const SScreenshotCase& c : cases)
    {
        // Without this the files of earlier rows would still count: the 7 of the second row would
        // turn the third row's expected 1 into 8. Removing a folder that is not there is no error.
        std::filesystem::remove_all(folder.Path() / "Screenshots");
        for (const char* file : c.files)
        {
            folder.Write(std::string("Screenshots/") + file);
        }
        EXPECT_EQ(FileIOHelpers::GetNextScreenshotName(), c.expected) << c.name;
    }
}

TEST_F(FileHelpersTest, ScreenshotFolderIsCreatedOnceAndAnEmptyOneIsReported)
{
    EXPECT_EQ(FileIOHelpers::GetNextScreenshotName(), "Screenshots\\Kov_Screenshot_1.png");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Screenshots"));
    // The creation line, then the empty listing's line.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Screenshots\\ has been created.");
    EXPECT_EQ(log.Lines()[1], "FileIOHelpers: Failed to load file from the directory");

    // With the folder present and one match in it, neither message is due again, so the count
    // stays at 2.
    folder.Write("Screenshots/Kov_Screenshot_1.png");
    EXPECT_EQ(FileIOHelpers::GetNextScreenshotName(), "Screenshots\\Kov_Screenshot_2.png");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FileHelpersTest, AnExistingFolderInAnotherLetterCaseIsUsed)
{
    folder.Write("screenshots/Kov_Screenshot_5.png");
    EXPECT_EQ(FileIOHelpers::GetNextScreenshotName(), "Screenshots\\Kov_Screenshot_6.png");
    // This holds only on a file system that tells letter case apart; elsewhere the lower-case
    // folder would be found under this name too.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Screenshots"));
}

TEST_F(FileHelpersTest, ListingAppendsMatchesAndReportsAMissingFolder)
{
    folder.Write("Game Data/Level Definitions/b.xml");
    folder.Write("Game Data/Level Definitions/A.xml");
    folder.Write("Game Data/Level Definitions/c.txt");
    // The entry already in the list shows that matches are appended, and b.xml is written before
    // A.xml to show that the result does not follow the order of creation.
    std::vector<std::string> names = {"first"};
    EXPECT_TRUE(
        FileIOHelpers::GetFilesInDirectory("Game Data\\Level Definitions\\", "*.xml", names));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "A.xml", "b.xml"}));

    EXPECT_FALSE(FileIOHelpers::GetFilesInDirectory("Game Data\\Nothing\\", "*.xml", names));
    // A failed listing leaves the caller's list as it was.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(NewestLine(), "FileIOHelpers: Failed to load file from the directory");
}

TEST(ScreenshotNumberTest, NumberOfAName)
{
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber("Kov_Screenshot_12.png"), 12);
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber("Kov_Screenshot_.png"), 0);
    // -1 marks a name too short to hold the 15-character prefix, while 0 means the prefix is there
    // without digits.
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber("short.png"), -1);
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber(""), -1);
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber("Kov_Screenshot_"), 0);
    EXPECT_EQ(FileIOHelpers::ScreenshotNumber("Kov_Screenshot_7"), 7); // no dot at all
}
} // namespace
