// The object definitions at start-up, with the real program: the game's own definitions load
// without a reader's complaint, and a folder where none loads stops start-up with the
// factory's text.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

using namespace std::chrono_literals;

namespace
{
const char* kTitle = "Pallidor";
const char* kDefinitions = "Game Data/Object Definitions";

TEST(ObjectsE2eTest, TheGamesDefinitionsLoadAtStartUp)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    // The window comes seven start-up steps before the definitions are read.
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();

    const std::string log = folder.ReadFile("Errors.txt");
    // The readers report problems with "Object definition <file>: ..."; there must be none.
    // A part still to be built says once that it is not available yet, naming the first
    // definition that asks for it: that line is no problem of the definition.
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find("is not available yet") == std::string::npos)
        {
            EXPECT_EQ(line.find("Object definition "), std::string::npos) << log;
        }
    }
    EXPECT_EQ(log.find("Failed to load objects from file"), std::string::npos) << log;

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}

TEST(ObjectsE2eTest, ABrokenDefinitionIsInTheLogOnceStartUpHasFinished)
{
    // What the test above relies on: once start-up has finished, a reader's complaint is in
    // the log (reading it when the window appears would miss it).
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    folder.WriteFile(std::string(kDefinitions) + "/zzbroken.xml",
                     "<ObjectDefinition><Name>zzbroken</Name></ObjectDefinition>");
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_NE(log.find("zzbroken.xml: no \"Components\""), std::string::npos) << log;

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    EXPECT_EQ(game.WaitForExit(60s), 0) << game.Stderr();
}

TEST(ObjectsE2eTest, WhenNoDefinitionLoadsStartUpStopsWithTheFactorysText)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    // Only a file that does not parse and a folder that looks like a definition.
    std::filesystem::remove_all(folder / kDefinitions);
    folder.WriteFile(std::string(kDefinitions) + "/broken.xml", "<ObjectDefinition><Name>");
    std::filesystem::create_directories(folder / (std::string(kDefinitions) + "/folder.xml"));
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder));

    const auto box = KovE2e::WaitForWindow(display, "ERROR", 60s);
    ASSERT_TRUE(box) << game.Stderr();
    EXPECT_NE(game.Stderr().find("Cannot Initialize the Object Factory"), std::string::npos)
        << game.Stderr();
    const std::string log = folder.ReadFile("Errors.txt");
    EXPECT_NE(log.find("broken.xml: the file does not load"), std::string::npos) << log;
    EXPECT_NE(log.find("folder.xml is not a file"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Failed to load objects from file\n"), std::string::npos) << log;

    ASSERT_TRUE(KovE2e::DismissBox(display, box->id, 60s));
    EXPECT_EQ(game.WaitForExit(60s), 255) << game.Stderr();
}
} // namespace
