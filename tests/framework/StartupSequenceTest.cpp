// Start-up order and the failure texts, on fake managers.

#include "framework/StartupSequence.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// RunStartup is driven against a fake that records each step, can refuse one chosen step and
// collects the fatal error texts. The tests compare the record with kOrder: in full when start-up
// succeeds, or up to the failing step when it must stop. The same list is checked against the
// StartupSteps table. The fake accumulates what it sees, so each run needs a new one.
class CFakeStartup : public IStartupTarget
{
public:
    bool RunStartupStep(EStartupStep step) override
    {
        // Recorded before the result is given, so a failing step is the last entry.
        ran.push_back(step);
        // An empty optional is unequal to every step, so by default all steps succeed.
        return step != failAt;
    }
    void ShowFatalError(const std::string& text) override { shown.push_back(text); }

    std::optional<EStartupStep> failAt;
    std::vector<EStartupStep> ran;
    std::vector<std::string> shown;
};

// The expected order, written out independently of StartupSteps. A step added or moved there must
// be changed here too.
const std::vector<EStartupStep> kOrder = {
    EStartupStep::LoadSettings,     EStartupStep::PublishGlobals,
    EStartupStep::ErrorLog,         EStartupStep::Console,
    EStartupStep::DeferredReports,  EStartupStep::Window,
    EStartupStep::Graphics,         EStartupStep::Input,
    EStartupStep::Physics,          EStartupStep::Sound,
    EStartupStep::Network,          EStartupStep::AIEngine,
    EStartupStep::ObjectFactory,    EStartupStep::MainMenuState,
    EStartupStep::PreloadTextures,  EStartupStep::UI,
    EStartupStep::ShowMousePointer, EStartupStep::ConsoleBackground,
    EStartupStep::Camera,           EStartupStep::GameLogic,
    EStartupStep::LevelList,        EStartupStep::Particles,
    EStartupStep::FrameTimer,       EStartupStep::StartingState,
    EStartupStep::PurgeDeadObjects, EStartupStep::Running,
};

TEST(StartupSequenceTest, AllStepsRunInTheirOrder)
{
    CFakeStartup fake;
    EXPECT_TRUE(RunStartup(fake));
    EXPECT_EQ(fake.ran, kOrder);
    EXPECT_TRUE(fake.shown.empty());
}

struct SFailureCase
{
    EStartupStep step;
    const char* text; // null: no box
};

TEST(StartupSequenceTest, EachFailureStopsStartUpWithItsText)
{
    const SFailureCase cases[] = {
        {EStartupStep::ErrorLog, "Cannot Create the Debugging system"},
        {EStartupStep::Console, "Failed initializing console"},
        {EStartupStep::Window, nullptr}, // the window reports its own failure
        {EStartupStep::Graphics, "Cannot Initialize Direct3D"},
        {EStartupStep::Input, "Cannot Initialize DirectInput"},
        {EStartupStep::Physics, "Failed to initialize physics engine"},
        {EStartupStep::Sound, "Cannot Initialize FMOD sound system"},
        {EStartupStep::Network, "Cannot Initialize the network system"},
        {EStartupStep::AIEngine, "Failed to initialize AI engine."},
        {EStartupStep::ObjectFactory, "Cannot Initialize the Object Factory"},
        {EStartupStep::GameLogic, "Cannot Initialize the Game Logic"},
        {EStartupStep::LevelList, "Cannot Initialize the Level"},
    };
    for (const SFailureCase& c : cases)
    {
        CFakeStartup fake;
        fake.failAt = c.step;
        EXPECT_FALSE(RunStartup(fake));
        // back() on an empty vector is undefined, so the test stops here first.
        ASSERT_FALSE(fake.ran.empty());
        EXPECT_EQ(fake.ran.back(), c.step) << "nothing runs after the failing step";
        const auto at = std::find(kOrder.begin(), kOrder.end(), c.step);
        // The end of a range is exclusive, hence at + 1: for Console, at index 3, the expected run
        // is the first four steps. A step in the cases must also be in kOrder, or at + 1 would go
        // past the end.
        EXPECT_EQ(fake.ran, std::vector<EStartupStep>(kOrder.begin(), at + 1));
        if (c.text)
        {
            // Comparing the whole list also demands that just one box is shown.
            EXPECT_EQ(fake.shown, std::vector<std::string>{c.text});
        }
        else
        {
            EXPECT_TRUE(fake.shown.empty());
        }
    }
}

// These steps return false as well, yet the full order runs and no box appears.
TEST(StartupSequenceTest, UntestedStepsDoNotStopStartUp)
{
    for (EStartupStep step :
         {EStartupStep::UI, EStartupStep::ConsoleBackground, EStartupStep::Particles})
    {
        CFakeStartup fake;
        fake.failAt = step;
        EXPECT_TRUE(RunStartup(fake));
        EXPECT_EQ(fake.ran, kOrder);
        EXPECT_TRUE(fake.shown.empty());
    }
}

TEST(StartupSequenceTest, TheTableNamesEveryStepOnce)
{
    const auto& steps = StartupSteps();
    // Stops on a size mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(steps.size(), kOrder.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].step, kOrder[i]) << steps[i].name;
    }
}
} // namespace
