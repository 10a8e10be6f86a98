// The settings file: file lines to resulting fields, and the lines that must not be applied.

#include "framework/SettingsFile.h"
#include "core/GameSettings.h"
#include "framework/IniReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace
{
// The tests put settings text into a temporary folder, run LoadSettingsFile on it and look at the
// fields, level lists and messages that result. LoadText does this for the table-driven cases: one
// table pairs file text with a predicate, the other pairs a single bad line with the key its
// message must contain. Tests about the file itself, such as a missing one or a folder in its
// place, build path and target by hand. SLoaded owns what the target writes to, so it must outlive
// the target.
struct SLoaded
{
    // No presets are applied before loading, so expected values such as 1000 particles or a frame
    // time of 1/60 are the type's own start values.
    SGameSettings settings;
    std::vector<std::string> levelOrder, levelTransitions, messages;
    // Set by LoadText alone; tests that call LoadSettingsFile themselves check its return value
    // directly.
    bool opened = false;

    // The result writes into this very object, not into a copy made later, so call it on the
    // SLoaded that will be inspected.
    SSettingsTarget Target() { return {settings, levelOrder, levelTransitions, messages}; }
};

SLoaded LoadText(const std::string& content)
{
    KovTest::CTempFolder folder;
    const auto path = folder.Write("Game Data/KOV.ini", content);
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    loaded.opened = LoadSettingsFile(path.string(), target);
    return loaded;
}

struct SLineCase
{
    // Becomes the last part of the test's name, so googletest needs it unique within the table and
    // made of letters, digits or underscores.
    const char* name;
    const char* file;
    // Gives only yes or no, which is why the test prints the file text when it fails.
    std::function<bool(const SLoaded&)> check;
};

class SettingsLineTest : public testing::TestWithParam<SLineCase>
{
};

TEST_P(SettingsLineTest, FileGivesFields)
{
    const SLineCase& c = GetParam();
    const SLoaded loaded = LoadText(c.file);
    // Without this stop a file that was not found could pass a case:
    // TabsStayAndMakeTheNumberInvalid expects 1000 particles and one message, which is just what a
    // missing file leaves.
    ASSERT_TRUE(loaded.opened);
    EXPECT_TRUE(c.check(loaded)) << "file:\n" << c.file;
}

// Default-constructed baseline for the rejection table, so that a changed start value needs no
// edit there.
const SGameSettings kStart;

// Spaces go everywhere, even inside values: "i Max Particles = 2 000 ; the pool" is read as
// iMaxParticles=2000, and "IN_ GAME" as IN_GAME. A tab is not a space, so "\t5" reaches the number
// conversion and is refused with one message.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsLineTest,
    testing::Values(
        SLineCase{"SpacesInKeyAndNumberAndComment", "i Max Particles = 2 000 ; the pool\n",
                  [](const SLoaded& l) { return l.settings.iMaxParticles == 2000; }},
        SLineCase{"BoolOne", "bSound=1\n", [](const SLoaded& l) { return l.settings.bSound; }},
        SLineCase{"BoolZeroAfterOne", "bMusic=1\nbMusic=0\n",
                  [](const SLoaded& l) { return !l.settings.bMusic; }},
        SLineCase{"KeysAreCaseSensitive", "BSound=1\nbsound=1\n",
                  [](const SLoaded& l) { return !l.settings.bSound && l.messages.empty(); }},
        SLineCase{"NetworkAddress", "sNetworkAddress = 10.77.0.5\n",
                  [](const SLoaded& l) { return l.settings.sNetworkAddress == "10.77.0.5"; }},
        SLineCase{"MaxFpsGivesFrameTime", "fMaxFPS=30\n",
                  [](const SLoaded& l) { return l.settings.fFrameTime == 1.0f / 30.0f; }},
        SLineCase{"FloatKeys",
                  "fMouseSensitivity=0.25\nfCameraSpeed=40\nfCamRotationSpeed=12.5\n"
                  "fProfilerInterval=0.5\nfFOV=1.0\n",
                  [](const SLoaded& l)
                  {
                      // Exact comparison works because these values, such as 0.25 and 12.5, have
                      // exact binary forms.
                      return l.settings.fMouseSensitivity == 0.25f &&
                             l.settings.fCameraSpeed == 40.0f &&
                             l.settings.fCamRotationSpeed == 12.5f &&
                             l.settings.fProfilerInterval == 0.5f && l.settings.fFOV == 1.0f;
                  }},
        SLineCase{"SizeKeys",
                  "uNormalWidth=800\nuNormalHeight=600\nuWidescreenWidth=1440\n"
                  "uWidescreenHeight=900\n",
                  [](const SLoaded& l)
                  {
                      return l.settings.uNormalWidth == 800 && l.settings.uNormalHeight == 600 &&
                             l.settings.uWidescreenWidth == 1440 &&
                             l.settings.uWidescreenHeight == 900;
                  }},
        SLineCase{"AllBoolKeys",
                  "bWindowed=1\nbDebugdraw=1\nbVSync=1\nbPostProcessing=1\nbMusic=1\nbSound=1\n"
                  "bGraphicsProfiler=1\nbStickCam=1\nbForceWidescreen=1\n",
                  [](const SLoaded& l)
                  {
                      const SGameSettings& s = l.settings;
                      return s.bWindowed && s.bDebugdraw && s.bVSync && s.bPostProcessing &&
                             s.bMusic && s.bSound && s.bGraphicsProfiler && s.bStickCam &&
                             s.bForceWidescreen;
                  }},
        SLineCase{"RepeatedLevelOrderAppendsInFileOrder",
                  "sLevelOrder = level1 ; first\nsLevelOrder=level2\nsLevelTransition=fade\n",
                  [](const SLoaded& l)
                  {
                      // Comparing whole vectors catches a swapped, lost or extra entry, and also a
                      // "; first" comment left on the first value.
                      return l.levelOrder == std::vector<std::string>{"level1", "level2"} &&
                             l.levelTransitions == std::vector<std::string>{"fade"};
                  }},
        SLineCase{"StartingStateAsWritten", "sStartingState = IN_ GAME\n",
                  [](const SLoaded& l) { return l.settings.sStartingState == "IN_GAME"; }},
        SLineCase{"SectionAndCommentLinesAreSkipped",
                  "[Sound]\n; bSound=1\n\n   \nbMusic=1\n[bSound=1]\n",
                  [](const SLoaded& l) { return !l.settings.bSound && l.settings.bMusic; }},
        SLineCase{"LastLineWithoutLineFeed", "bSound=0\nbSound=1",
                  [](const SLoaded& l) { return l.settings.bSound; }},
        SLineCase{"WindowsLineEnds", "bSound=1\r\niMaxParticles=5\r\n",
                  [](const SLoaded& l) {
                      // The empty message list shows that the carriage returns did not make either
                      // value invalid.
                      return l.settings.bSound && l.settings.iMaxParticles == 5 &&
                             l.messages.empty();
                  }},
        SLineCase{"LineWithoutEqualsIsIgnored", "bSound\niMaxParticles\n",
                  [](const SLoaded& l) {
                      // A key without an equals sign is passed over silently, unlike
                      // "iMaxParticles=abc", which logs a message.
                      return !l.settings.bSound && l.settings.iMaxParticles == 1000 &&
                             l.messages.empty();
                  }},
        SLineCase{"UnknownKeysAreIgnored", "iUnknown=3\nxWhatever=1\nsNothing=abc\n",
                  [](const SLoaded& l) { return l.messages.empty(); }},
        SLineCase{"TabsStayAndMakeTheNumberInvalid", "iMaxParticles=\t5\n",
                  [](const SLoaded& l)
                  { return l.settings.iMaxParticles == 1000 && l.messages.size() == 1; }}),
    [](const testing::TestParamInfo<SLineCase>& info) { return info.param.name; });

struct SRejectCase
{
    const char* line;
    const char* key;
};

// Each row is loaded as a file of its own into fresh settings. The numeric fields and bSound are
// all compared, not just the one the row names, so a value that lands in the wrong field is
// noticed too.
TEST(SettingsFileTest, ValuesThatDoNotFitAreLoggedAndNotApplied)
{
    // Some rows sit close to a limit. 1e-45 becomes the smallest positive float, about 1.4e-45,
    // whose reciprocal is beyond the float maximum of about 3.4e38. 3.1415927 rounds to the float
    // just above pi. 99999999999 does not fit in 32 bits, whose unsigned maximum is 4294967295.
    const SRejectCase cases[] = {
        {"iMaxParticles=abc", "iMaxParticles"},
        {"bFoo=yes", "bFoo"}, // unknown key, but its value is still read
        {"bSound=true", "bSound"},
        {"fMaxFPS=0", "fMaxFPS"},
        {"fMaxFPS=-30", "fMaxFPS"},
        {"fMaxFPS=inf", "fMaxFPS"},
        {"fMaxFPS=nan", "fMaxFPS"},
        {"fMaxFPS=1e-45", "fMaxFPS"}, // 1 / value is infinite
        {"fCamRotationSpeed=inf", "fCamRotationSpeed"},
        {"fFOV=nan", "fFOV"},
        {"fFOV=0", "fFOV"},
        {"fFOV=-1", "fFOV"},
        {"fFOV=3.1416", "fFOV"}, // past pi: the projection degenerates
        {"uNormalWidth=-1", "uNormalWidth"},
        {"uNormalHeight=0", "uNormalHeight"},
        {"uWidescreenWidth=16385", "uWidescreenWidth"},
        {"uWidescreenHeight=99999999999", "uWidescreenHeight"},
        // Numbers that convert but make no sense for their setting.
        {"fFOV=0", "fFOV"},
        {"fFOV=-0.5", "fFOV"},
        {"fFOV=3.1415927", "fFOV"}, // pi and more turn the picture over
        {"fFOV=4", "fFOV"},
        {"iMaxParticles=-1", "iMaxParticles"},
        {"iMaxParticles=2000000000", "iMaxParticles"},
        {"fMaxFPS=1e30", "fMaxFPS"},
        {"fMaxFPS=0.5", "fMaxFPS"},
        {"fProfilerInterval=-1", "fProfilerInterval"},
        {"fMouseSensitivity=1e30", "fMouseSensitivity"},
        {"fMouseSensitivity=-2", "fMouseSensitivity"},
        {"fCameraSpeed=1e20", "fCameraSpeed"},
        {"fCamRotationSpeed=-5", "fCamRotationSpeed"},
    };
    for (const SRejectCase& c : cases)
    {
        const SLoaded loaded = LoadText(std::string(c.line) + "\n");
        const SGameSettings& s = loaded.settings;
        EXPECT_EQ(s.iMaxParticles, kStart.iMaxParticles) << c.line;
        EXPECT_EQ(s.bSound, kStart.bSound) << c.line;
        EXPECT_EQ(s.fFrameTime, kStart.fFrameTime) << c.line;
        EXPECT_EQ(s.fCamRotationSpeed, kStart.fCamRotationSpeed) << c.line;
        // A nan that got through would fail here as well, since nan compares unequal to
        // everything.
        EXPECT_EQ(s.fFOV, kStart.fFOV) << c.line;
        EXPECT_EQ(s.fProfilerInterval, kStart.fProfilerInterval) << c.line;
        EXPECT_EQ(s.fMouseSensitivity, kStart.fMouseSensitivity) << c.line;
        EXPECT_EQ(s.fCameraSpeed, kStart.fCameraSpeed) << c.line;
        EXPECT_EQ(s.uNormalWidth, kStart.uNormalWidth) << c.line;
        EXPECT_EQ(s.uNormalHeight, kStart.uNormalHeight) << c.line;
        EXPECT_EQ(s.uWidescreenWidth, kStart.uWidescreenWidth) << c.line;
        EXPECT_EQ(s.uWidescreenHeight, kStart.uWidescreenHeight) << c.line;
        // Has to stop the test, because the next line indexes the first message. Exactly one is
        // required: a refused value must not be silent, nor reported twice.
        ASSERT_EQ(loaded.messages.size(), 1u) << c.line;
        EXPECT_NE(loaded.messages[0].find(c.key), std::string::npos) << loaded.messages[0];
    }
}

// Three values are refused (lots, 0 and the width -1), hence three messages. The width then takes
// 640 from its second line, so an earlier refusal does not lock a key.
TEST(SettingsFileTest, ABadLineDoesNotStopTheLinesAfterIt)
{
    const SLoaded loaded = LoadText("iMaxParticles=lots\nfMaxFPS=0\nbSound=1\nuNormalWidth=-1\n"
                                    "uNormalWidth=640\n");
    EXPECT_TRUE(loaded.settings.bSound);
    EXPECT_EQ(loaded.settings.uNormalWidth, 640u);
    // The refused fMaxFPS=0 must leave the frame time at its start value.
    EXPECT_EQ(loaded.settings.fFrameTime, 1.0f / 60.0f);
    EXPECT_EQ(loaded.messages.size(), 3u);
}

TEST(SettingsFileTest, MissingFileLeavesEveryStartValue)
{
    KovTest::CTempFolder folder;
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    // Neither the "Game Data" folder nor the file was created here. The failure still leaves one
    // message, checked at the end.
    EXPECT_FALSE(LoadSettingsFile((folder.Path() / "Game Data/KOV.ini").string(), target));
    const SGameSettings& s = loaded.settings;
    EXPECT_EQ(s.iMaxParticles, 1000);
    EXPECT_FALSE(s.bWindowed);
    EXPECT_FALSE(s.bSound);
    EXPECT_EQ(s.fMouseSensitivity, 0.0f);
    EXPECT_EQ(s.fFrameTime, 1.0f / 60.0f);
    EXPECT_EQ(s.uNormalWidth, 1024u);
    EXPECT_EQ(s.uWidescreenHeight, 800u);
    EXPECT_TRUE(loaded.levelOrder.empty());
    ASSERT_EQ(loaded.messages.size(), 1u);
}

TEST(SettingsFileTest, AReadOnlyFileIsRead)
{
    KovTest::CTempFolder folder;
    const auto path = folder.Write("KOV.ini", "bSound=1\n");
    // The order matters: the file is written first, then made read-only, and its folder last,
    // since a folder without write permission accepts no new entries.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    // EXPECT rather than ASSERT here and below, so that a failure still reaches the chmod that
    // restores the folder.
    EXPECT_TRUE(LoadSettingsFile(path.string(), target));
    EXPECT_TRUE(loaded.settings.bSound);
    // Deleting a folder's entries needs write permission on the folder, so it is given back before
    // the test ends.
    chmod(folder.Path().c_str(), 0755);

    // The permission bits do not stop root; a sysfs file without a writer refuses a writing
    // open to everyone.
    const char* sysfsFile = "/sys/devices/system/cpu/online";
    // Sysfs is particular to Linux and may not be mounted, so this part is skipped where the file
    // does not exist.
    if (std::filesystem::exists(sysfsFile))
    {
        SLoaded sys;
        SSettingsTarget sysTarget = sys.Target();
        EXPECT_TRUE(LoadSettingsFile(sysfsFile, sysTarget));
    }
}

TEST(SettingsFileTest, AFolderNamedLikeTheFileEndsTheReading)
{
    KovTest::CTempFolder folder;
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open does not prove there is a file.
    const auto path = folder.MakeFolder("Game Data/KOV.ini");
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    // Returns at all, changes nothing, and says it did not read a file.
    EXPECT_FALSE(LoadSettingsFile(path.string(), target));
    EXPECT_EQ(loaded.settings.iMaxParticles, 1000);
    ASSERT_EQ(loaded.messages.size(), 1u);
    // A missing file also leaves exactly one message; the wording tells the two cases apart.
    EXPECT_NE(loaded.messages[0].find("is not a file"), std::string::npos) << loaded.messages[0];
}

TEST(SettingsFileTest, PathsResolveLikeEveryGamePath)
{
    KovTest::CTempFolder folder;
    // The name on disk differs from the requested one in letter case, and the request uses a
    // backslash as separator. Both differences have to be resolved for the file to be found.
    folder.Write("game data/kov.INI", "bSound=1\n");
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    EXPECT_TRUE(LoadSettingsFile((folder.Path() / "Game Data\\KOV.ini").string(), target));
    EXPECT_TRUE(loaded.settings.bSound);
}

TEST(SettingsFileTest, PresetsBeforeTheFile)
{
    // No file is loaded here, so these values come from the presets or the type's start values
    // alone.
    SGameSettings s;
    ApplySettingsPresets(s);
    EXPECT_EQ(s.sMainMenuLevel, "mainmenu4");
    EXPECT_EQ(s.sCreditsLevel, "credits2");
    EXPECT_EQ(s.fLookSensitivity, 5.0f);
    EXPECT_EQ(s.fTitleFadeIn, 0.5f);
    EXPECT_EQ(s.fTitleFadeOut, 0.75f);
    EXPECT_EQ(s.fTitleHold, 2.5f);
    EXPECT_EQ(s.PaintColors[0], NMath::ColorF(0, 1, 0, 0.5f));
    EXPECT_EQ(s.PaintColors[1], NMath::ColorF(1, 0, 0, 0.5f));
    EXPECT_EQ(s.PaintColors[2], NMath::ColorF(0, 0, 1, 0.5f));
    // The RGB array must keep the order of PaintColors: index 2 is blue (z) and index 0 is green
    // (y).
    EXPECT_EQ(s.PaintColorsRGB[2].z, 1.0f);
    EXPECT_EQ(s.PaintColorsRGB[0].y, 1.0f);
}

TEST(IniReaderTest, NextLineSkipsEmptyCommentAndSectionLines)
{
    KovTest::CTempFolder folder;
    // The first three lines are skipped, " a = 1 " loses its spaces, and the last line has no line
    // feed.
    const auto path = folder.Write("a.ini", "\n;x\n[s]\n a = 1 \n\t\nb=2");
    CIniReader reader;
    ASSERT_TRUE(reader.Open(path.string()));
    EXPECT_EQ(reader.NextLine(), "a=1");
    EXPECT_EQ(reader.NextLine(), "\t"); // only spaces are removed
    EXPECT_EQ(reader.NextLine(), "b=2");
    // Already false although "b=2" was a valid line, so a reading loop must use the line it got
    // before it asks Good.
    EXPECT_FALSE(reader.Good());
    // Past the end the result is an empty string, which cannot be mistaken for an empty line
    // because those are skipped.
    EXPECT_EQ(reader.NextLine(), "");
}

TEST(IniReaderTest, TheAuthoredSettingsFileReadsWithoutComplaint)
{
    SLoaded loaded;
    SSettingsTarget target = loaded.Target();
    ASSERT_TRUE(LoadSettingsFile(std::string(KOV_SOURCE_DIR) + "/data/Game Data/KOV.ini", target));
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
    EXPECT_TRUE(loaded.settings.bWindowed);
    EXPECT_TRUE(loaded.settings.bSound);
    EXPECT_TRUE(loaded.settings.bMusic);
    // The start value is 0, so a positive number shows that the file's line was applied.
    EXPECT_GT(loaded.settings.fMouseSensitivity, 0.0f);
    EXPECT_GT(loaded.settings.fCameraSpeed, 0.0f);
    EXPECT_GT(loaded.settings.fCamRotationSpeed, 0.0f);
    EXPECT_FALSE(loaded.levelOrder.empty());
}
} // namespace
