// The console's command table: the order help lists, the first match, the arguments, the
// lower-cased word, and each command's effect on the managers it drives, with every value
// the commands refuse.

#include "ai/AIEngine.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "core/NMath.h"
#include "editor/Editor.h"
#include "framework/Console.h"
#include "framework/GameReportSink.h"
#include "game/LevelManager.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "graphics/TextManager.h"
#include "network/NetPImple.h"
#include "object/ObjectFactory.h"
#include "physics/CollisionWorld.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundEngine.h"
#include "support/FakeSoundSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Feeds command lines to a real console and checks the printed lines and the changes in the
// managers behind the globals. The fixture owns one of each manager and points the globals at them
// before the console is initialised; TearDown takes them all back. The application is replaced by
// a stub whose state a test sets directly, since some commands depend on it. Printed answers are
// read through Run, while messages that go to the log are caught by a LogCapture around Execute.
class CStateStub final : public IApplication
{
public:
    int GetState() const override { return State; }
    void SetGameState(int state) override { State = state; }
    int State = 1;
};

class ConsoleCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobalSettings();
        // The sink is shared by the whole program, so the one it replaces is kept and put back in
        // TearDown.
        previousSink = InstallReportSink(&GameReportSink());
        g_pApplication = &application;
        g_pConsole = &console;
        g_pTextManager = &text;
        g_pPhysics = &physics;
        g_pObjectFactory = &factory;
        g_pGraphics = &graphics;
        g_pAIEngine = &ai;
        g_pLevelManager = &levels;
        g_pEditor = &editor;
        g_pSession = &session;
        // Points at the fixture's empty unique_ptr, so commands find a valid holder with no
        // network in it.
        g_ppNetwork = &network;
        // The world that physicsdebug changes is reached through the engine, so the engine is
        // initialised before any command runs.
        ASSERT_TRUE(physics.Init());
        ASSERT_TRUE(console.Init());
    }
    void TearDown() override
    {
        InstallReportSink(previousSink);
        g_pApplication = nullptr;
        g_pConsole = nullptr;
        g_pTextManager = nullptr;
        g_pPhysics = nullptr;
        g_pObjectFactory = nullptr;
        g_pGraphics = nullptr;
        g_pAIEngine = nullptr;
        g_pLevelManager = nullptr;
        g_pEditor = nullptr;
        g_pSession = nullptr;
        g_ppNetwork = nullptr;
        // Covers the sound test stopping early at a failed assertion, which would skip its own
        // reset and leave a pointer to its local engine.
        g_pSound = nullptr;
        InitGlobalSettings();
    }

    // Runs the line and gives the lines it printed, oldest first.
    std::vector<std::string> Run(const std::string& line)
    {
        // The difference in line count tells how many lines this command added, so output from
        // earlier commands is left out. A command that prints nothing gives an empty vector.
        const std::uint32_t before = console.LineCount();
        console.Commands().Execute(line);
        const std::uint32_t printed = console.LineCount() - before;
        std::vector<std::string> lines;
        // Output holds the newest line first, so each line is inserted at the front to restore the
        // order. Only the first colon and space is cut: "7: unknown: hi" becomes "unknown: hi".
        auto it = console.Output().begin();
        for (std::uint32_t i = 0; i < printed; ++i, ++it)
        {
            // Without the "<number>: " prefix.
            lines.insert(lines.begin(), it->substr(it->find(": ") + 2));
        }
        return lines;
    }

    IReportSink* previousSink = nullptr;
    CStateStub application;
    CConsole console;
    NGraphics::CTextManager text;
    CPhysicsEngine physics;
    CObjectFactory factory;
    NGraphics::CGraphics graphics;
    CAIEngine ai;
    CLevelManager levels;
    CEditor editor;
    CSession session;
    // Stays null throughout these tests, which is what the network commands are tested against.
    std::unique_ptr<NNetwork::CNetPImple> network;
};

using Lines = std::vector<std::string>;

TEST_F(ConsoleCommandsTest, HelpListsEveryEntryInOrderWithItsHelpText)
{
    const Lines lines = Run("help");
    ASSERT_EQ(lines.size(), 33u);
    // A line is the name, a space and the help text, so an entry without help text ends in a
    // space.
    EXPECT_EQ(lines[0], "help ");
    EXPECT_EQ(lines[1], "log int/double/string");
    // Entries 8 and 25 share a name and differ in one letter's case in the help text, which shows
    // that both are listed.
    EXPECT_EQ(lines[8], "createobject objectName");
    EXPECT_EQ(lines[14], "connecthostip xxx.xxx.xxx.xxx");
    EXPECT_EQ(lines[18], "physicsdebug -b: draw bounding, -k: draw kd-tree, -all, -none");
    EXPECT_EQ(lines[25], "createobject objectname");
    EXPECT_EQ(lines[32], "setfov ");
    // The word is lower-cased; what follows it does not matter to help.
    EXPECT_EQ(Run("HELP"), lines);
    EXPECT_EQ(Run("Help me please"), lines);
}

TEST_F(ConsoleCommandsTest, ArgumentsSplitAtEverySpaceAndKeepTheirCase)
{
    // log prints its arguments with nothing between them, so the printed text alone cannot show
    // where the split fell; the argument list is compared as well.
    const struct
    {
        const char* line;
        Lines args;
        const char* printed;
    } cases[] = {
        {"log", {"log"}, "log"}, // no space: the whole line is the one argument
        {"log a b", {"a", "b"}, "ab"},
        {"LOG Mixed Case", {"Mixed", "Case"}, "MixedCase"},
        {"log a  b", {"a", "", "b"}, "ab"}, // two spaces: an empty argument
        {"log ", {""}, ""},
    };
    for (const auto& c : cases)
    {
        const Lines lines = Run(c.line);
        EXPECT_EQ(console.Commands().GetArgs(), c.args) << c.line;
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.printed) << c.line;
    }
}

TEST_F(ConsoleCommandsTest, AnUnknownWordIsAnInvalidCommand)
{
    // The whole word has to match: a leading space makes the word empty, and a known name with one
    // more letter is unknown.
    for (const char* line : {"", "nosuch", " log a", "logg a", "createobjects x"})
    {
        EXPECT_EQ(Run(line), Lines{"Invalid Command"}) << "'" << line << "'";
    }
}

TEST_F(ConsoleCommandsTest, TheFirstEntryOfANameRuns)
{
    int runs = 0;
    // createobject is registered twice; one run, and outside editor mode it does nothing.
    EXPECT_TRUE(Run("createobject box").empty());
    const auto& commands = console.Commands().GetCommands();
    for (const auto& command : commands)
    {
        // Counts the table entries of that name and not the executions: the comparison adds 1 for
        // a match and 0 otherwise.
        runs += command.Name == "createobject";
    }
    EXPECT_EQ(runs, 2);
    // Both entries hold the same function, so the command does the same whichever of them is
    // found.
    EXPECT_EQ(commands[8].Run, commands[25].Run);
}

TEST_F(ConsoleCommandsTest, SetFpsTakesAPositiveFiniteRateAndRefusesTheRest)
{
    EXPECT_TRUE(Run("setfps 30").empty());
    // The setting holds seconds per frame, the reciprocal of the rate typed.
    EXPECT_FLOAT_EQ(g_Settings.fFrameTime, 1.0f / 30.0f);
    // Two kinds of refusal: text that is not wholly a number, and a number that is no usable rate.
    // nan and inf do parse, so they get the second message. 1e-45 is above 0, but its reciprocal
    // is far beyond the largest float, about 3.4e38, and the frame time would be infinite.
    const struct
    {
        const char* line;
        const char* printed;
    } refused[] = {
        {"setfps", "setfps: \"setfps\" is not a number"}, // the word is its own argument
        {"setfps abc", "setfps: \"abc\" is not a number"},
        {"setfps 30fps", "setfps: \"30fps\" is not a number"},
        {"setfps 0", "setfps: the frame rate must be a finite number above 0"},
        {"setfps -60", "setfps: the frame rate must be a finite number above 0"},
        {"setfps nan", "setfps: the frame rate must be a finite number above 0"},
        {"setfps inf", "setfps: the frame rate must be a finite number above 0"},
        {"setfps 1e-45", "setfps: the frame rate must be a finite number above 0"},
    };
    for (const auto& c : refused)
    {
        EXPECT_EQ(Run(c.line), Lines{c.printed}) << c.line;
        // The 30 set above must survive each refusal.
        EXPECT_FLOAT_EQ(g_Settings.fFrameTime, 1.0f / 30.0f) << c.line;
    }
    // The arguments are joined: "6 0" is 60.
    Run("setfps 6 0");
    EXPECT_FLOAT_EQ(g_Settings.fFrameTime, 1.0f / 60.0f);
}

TEST_F(ConsoleCommandsTest, SetFovRebuildsTheProjectionAndRefusesAnglesOutOfRange)
{
    // Set before the command, because the projection is rebuilt from the camera's aspect as well
    // as the new angle.
    graphics.GetCamera().Aspect = 1.6f;
    EXPECT_TRUE(Run("setfov 1.2").empty());
    EXPECT_FLOAT_EQ(g_Settings.fFOV, 1.2f);
    // The first 1.6 is the aspect set above; the second is the near plane, which merely has the
    // same value.
    const NMath::Matrix expected = NMath::PerspectiveFovLH(1.2f, 1.6f, 1.6f, 1350.0f);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FLOAT_EQ(graphics.GetProjection().m[r][c], expected.m[r][c]) << r << c;
        }
    }
    // The limits are exclusive: 0 is refused, and 3.2 is just above pi, about 3.1416. nan parses
    // as a number and is caught by the range check.
    const struct
    {
        const char* line;
        const char* printed;
    } refused[] = {
        {"setfov", "setfov: \"setfov\" is not a number"},
        {"setfov wide", "setfov: \"wide\" is not a number"},
        {"setfov 0", "setfov: the field of view must be above 0 and below pi (radians)"},
        {"setfov -1", "setfov: the field of view must be above 0 and below pi (radians)"},
        {"setfov 3.2", "setfov: the field of view must be above 0 and below pi (radians)"},
        {"setfov nan", "setfov: the field of view must be above 0 and below pi (radians)"},
    };
    for (const auto& c : refused)
    {
        EXPECT_EQ(Run(c.line), Lines{c.printed}) << c.line;
        EXPECT_FLOAT_EQ(g_Settings.fFOV, 1.2f) << c.line;
    }
}

TEST_F(ConsoleCommandsTest, GravityAndTimeScaleTakeAnyFiniteNumber)
{
    Run("scalegravity 4.5");
    EXPECT_FLOAT_EQ(physics.GetGravity(), 4.5f);
    // A negative gravity is accepted, since only non-finite values are refused.
    Run("scalegravity -2");
    EXPECT_FLOAT_EQ(physics.GetGravity(), -2.0f);
    Run("scaletime 0.25");
    EXPECT_FLOAT_EQ(physics.GetTimeScale(), 0.25f);
    // A word reads as 0 (the command typed alone stops the physics step).
    Run("scaletime");
    EXPECT_FLOAT_EQ(physics.GetTimeScale(), 0.0f);
    // Puts back a value other than 0, so a refused command that still wrote something would show
    // below.
    Run("scaletime 1");
    // 1e999 is too large to represent and is refused with the same message as a typed inf.
    for (const char* value : {"inf", "nan", "1e999", "-inf"})
    {
        EXPECT_EQ(Run(std::string("scalegravity ") + value),
                  Lines{"scalegravity: the gravity must be a finite number"});
        EXPECT_EQ(Run(std::string("scaletime ") + value),
                  Lines{"scaletime: the time scale must be a finite number"});
    }
    EXPECT_FLOAT_EQ(physics.GetGravity(), -2.0f);
    EXPECT_FLOAT_EQ(physics.GetTimeScale(), 1.0f);
}

TEST_F(ConsoleCommandsTest, PhysicsDebugSetsBothSwitchesFromItsArguments)
{
    CCollisionWorld& world = *physics.GetWorld();
    // The first two results are the world's switches, the third is the general debug drawing. A
    // known option turns the third on, even -none, which clears the other two; an unknown option
    // or none at all leaves it off.
    const struct
    {
        const char* line;
        bool bounding, kdTree, debugDraw;
    } cases[] = {
        {"physicsdebug -b -k", true, true, true},
        {"physicsdebug -b", true, false, true}, // the kd-tree switch goes off
        {"physicsdebug -k", false, true, true},
        {"physicsdebug -all", true, true, true},
        {"physicsdebug -all -none", false, false, true},
        {"physicsdebug -x", false, false, false}, // ignored: both off
        {"physicsdebug", false, false, false},
    };
    for (const auto& c : cases)
    {
        g_Settings.bDebugdraw = false;
        // Both switches start at the opposite of what is expected, so the command has to write
        // each one, including those it turns off.
        world.DrawBoundingShapes = !c.bounding;
        world.DrawKdTree = !c.kdTree;
        EXPECT_TRUE(Run(c.line).empty()) << c.line;
        EXPECT_EQ(world.DrawBoundingShapes, c.bounding) << c.line;
        EXPECT_EQ(world.DrawKdTree, c.kdTree) << c.line;
        EXPECT_EQ(g_Settings.bDebugdraw, c.debugDraw) << c.line;
    }
}

TEST_F(ConsoleCommandsTest, TheSwitchesFlip)
{
    NGraphics::TextRequest profilerRow;
    // The layer that toggledd must empty; the queued row gives it something to remove.
    profilerRow.Layer = 2;
    text.QueueText(profilerRow);
    Run("toggledd");
    EXPECT_TRUE(g_Settings.bDebugdraw);
    EXPECT_TRUE(text.GetLayer(2).empty());
    Run("togglegraphicsprofiler");
    EXPECT_TRUE(g_Settings.bGraphicsProfiler);
    Run("togglepostprocess");
    EXPECT_EQ(g_Settings.bPostProcessing, true);
    EXPECT_EQ(Run("togglestickcam"), Lines{"StickCam is now 1"});
    EXPECT_EQ(Run("togglestickcam"), Lines{"StickCam is now 0"});
    // Stepping works by stopping physics: the time scale goes to 0 while it is on and returns to 1
    // when it is switched off.
    Run("toggleframestep");
    EXPECT_TRUE(g_Settings.bFrameStep);
    EXPECT_EQ(physics.GetTimeScale(), 0.0f);
    Run("toggleframestep");
    EXPECT_FALSE(g_Settings.bFrameStep);
    EXPECT_EQ(physics.GetTimeScale(), 1.0f);
}

TEST_F(ConsoleCommandsTest, ObjectCountAndTheLevelList)
{
    EXPECT_EQ(Run("objectcount"), Lines{"0"});
    // Names are listed in lower case and in order of registration, so "First" comes back as
    // "first".
    levels.RegisterLevel("a.xml", "First");
    levels.RegisterLevel("b.xml", "second");
    EXPECT_EQ(Run("listlevelnames"), (Lines{"first", "second"}));
}

TEST_F(ConsoleCommandsTest, LoadLevelTakesTheLowerCasedNameAndTheWordAloneIsNoName)
{
    // The arguments are joined without a space, so "two words" asks for "twowords". Typed alone,
    // the command word is its own argument and counts as an empty name; typed twice, the second is
    // taken as a real name.
    const struct
    {
        const char* line;
        const char* reported;
    } cases[] = {
        {"loadlevel NoSuch", "Level \"nosuch\" does not exist"},
        {"loadlevel two words", "Level \"twowords\" does not exist"},
        {"loadlevel", "Level \"\" does not exist"},
        {"loadlevel loadlevel", "Level \"loadlevel\" does not exist"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so a message from an earlier line cannot satisfy this one.
        const LogCapture log;
        console.Commands().Execute(c.line);
        EXPECT_TRUE(log.Contains(c.reported)) << c.line;
    }
}

TEST_F(ConsoleCommandsTest, EditorOnlyCommandsDoNothingOutsideEditorMode)
{
    for (const char* line : {"createobject box", "save mylevel", "save ..\\..\\x"})
    {
        const LogCapture log;
        console.Commands().Execute(line);
        EXPECT_TRUE(log.Lines().empty()) << line;
    }
}

TEST_F(ConsoleCommandsTest, SaveRefusesNamesThatLeaveTheLevelFolder)
{
    // Outside editor mode save does nothing, and the name check would not be reached.
    g_Settings.bEditorMode = true;
    // Each name holds at least one refused piece: a slash of either kind, a colon or two dots. The
    // last shows that the dots are enough without a separator.
    for (const char* name : {"..\\..\\x", "../x", "a/b", "a\\b", "c:x", ".."})
    {
        EXPECT_EQ(Run(std::string("save ") + name),
                  Lines{"save: a level name cannot hold \"/\", \"\\\", \":\" or \"..\""})
            << name;
    }
    // A plain name reaches the level writer (which needs a loaded level).
    const LogCapture log;
    console.Commands().Execute("save mylevel");
    EXPECT_TRUE(log.Contains("Level mylevel Could not be saved: no level is loaded"));
}

TEST_F(ConsoleCommandsTest, EditorCommandsOutsideTheirModesDoNothing)
{
    // Not playing: the editor does not switch on; not editing: nothing is made.
    for (const char* word : {"editor", "createspawnpoint player", "newlevel"})
    {
        // The stub's state is 1 and editor mode is off, so none of the three finds the mode it
        // needs, and nothing is printed to say so.
        EXPECT_EQ(Run(word), Lines{}) << word;
        EXPECT_FALSE(g_Settings.bEditorMode) << word;
    }
}

TEST_F(ConsoleCommandsTest, ToggleCamWithoutALocalPlayerSkipsTheGun)
{
    // The main menu: no player, no pointer object.
    EXPECT_FALSE(g_Settings.bPlayCamera);
    Run("togglecam");
    EXPECT_TRUE(g_Settings.bPlayCamera);
    // Mode 0 goes with the play camera and mode 1 with the free one; both have to change together.
    EXPECT_EQ(graphics.GetCamera().Mode, 0);
    Run("togglecam");
    EXPECT_FALSE(g_Settings.bPlayCamera);
    EXPECT_EQ(graphics.GetCamera().Mode, 1);
}

TEST_F(ConsoleCommandsTest, AiDebugRunsOnlyWhilePlaying)
{
    // Refused commands must not flip anything, or the first accepted aidebug below would turn
    // debugging off instead of on.
    application.State = 1;
    Run("aidebug");
    Run("playaidebug");
    EXPECT_FALSE(ai.IsDebugging());
    EXPECT_FALSE(ai.IsPlayingWhileDebugging());

    application.State = 3;
    g_Settings.bPlayCamera = true;
    Run("aidebug"); // on: the play camera gives way to the pointer
    EXPECT_TRUE(ai.IsDebugging());
    EXPECT_FALSE(g_Settings.bPlayCamera);
    Run("playaidebug"); // playing while debugging: the play camera again
    EXPECT_TRUE(ai.IsPlayingWhileDebugging());
    EXPECT_TRUE(g_Settings.bPlayCamera);
    Run("aidebug"); // off: play on with the play camera, no longer debugging
    EXPECT_FALSE(ai.IsDebugging());
    EXPECT_FALSE(ai.IsPlayingWhileDebugging());
    EXPECT_TRUE(g_Settings.bPlayCamera);
}

TEST_F(ConsoleCommandsTest, NetworkCommandsWithoutANetworkSaySo)
{
    const std::string off =
        "The network is off: choose a role with \"setnetmode host\" or \"setnetmode client\"";
    EXPECT_EQ(Run("listnethosts"), Lines{off});
    EXPECT_EQ(Run("connecthostindex 0"), Lines{off});
    EXPECT_EQ(Run("connecthostip 10.0.0.1"), Lines{off});
    // Role names compare exactly.
    const std::string fail = "Aw, you fail.  Try \"setnetmode host\" or \"setnetmode client\"";
    // The last line has two spaces, so its first argument is empty and the role is not recognised.
    // Unlike setfps and loadlevel, this command does not join its arguments.
    for (const char* line :
         {"setnetmode Host", "setnetmode", "setnetmode server", "setnetmode  host"})
    {
        EXPECT_EQ(Run(line), Lines{fail}) << line;
    }
    // A refused role must not leave a network object behind.
    EXPECT_EQ(network, nullptr);
    // Chat without a network only shows the line here, with its spaces.
    EXPECT_EQ(Run("chat hi"), Lines{"unknown: hi"});
    // The double space survives, where log would have dropped it. With no player in the session,
    // the sender shows as unknown.
    EXPECT_EQ(Run("chat hi there  you"), Lines{"unknown: hi there  you"});
}

TEST_F(ConsoleCommandsTest, VideoRamWithoutADriverAnswerGivesTheRenderersFigure)
{
    // Stored and printed in bytes: 268435456 is 256 times 1024 times 1024.
    graphics.VideoMemoryBytes = 268435456;
    graphics.VideoMemoryMethod = "DRM";
    const Lines lines = Run("videoram");
    ASSERT_EQ(lines.size(), 2u);
    // No GL context in this test: no driver query can answer.
    EXPECT_EQ(lines[0], "268435456");
    EXPECT_EQ(lines[1],
              "videoram: no driver query answers; the renderer's start-up figure (from DRM)");
}

TEST_F(ConsoleCommandsTest, PlayBgmPlaysTheSongNextAndStopBgmStopsTheMusic)
{
    CSoundEngine sound(std::make_unique<KovTest::CFakeSoundSystem>());
    // The fixture has no sound engine of its own, so this test publishes a local one built on the
    // fake system.
    g_pSound = &sound;
    sound.QueueSong("song1.mp3");
    EXPECT_TRUE(Run("playbgm song2.mp3").empty());
    ASSERT_EQ(sound.Playlist.size(), 2u);
    // The requested song goes ahead of the queued one, which stays in the list, and AdvanceSong
    // asks for the change.
    EXPECT_EQ(sound.Playlist.front(), "song2.mp3");
    EXPECT_TRUE(sound.AdvanceSong);
    EXPECT_TRUE(Run("stopbgm").empty());
    // The engine is a local and is destroyed when the test body ends, before TearDown runs, so the
    // global is cleared here.
    g_pSound = nullptr;
}

TEST_F(ConsoleCommandsTest, LookAtAnUnknownObjectChangesNothing)
{
    // Set explicitly, so that a switch to another mode would show after the failed lookup.
    graphics.GetCamera().Mode = 1;
    EXPECT_TRUE(Run("lookat nobody").empty());
    EXPECT_EQ(graphics.GetCamera().Mode, 1);
}
} // namespace
