// The stages of one frame, their timing slots and the profiler gate, on fake managers with a
// fake counter; and the main loop's exits.

#include "framework/FrameStages.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "framework/MainLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
class CFakeFrame : public IFrameTarget
{
public:
    bool IsWindowOpen() override { return open; }
    void SleepOneMillisecond() override { ++sleeps; }
    void RunFrameStage(EFrameStage stage) override
    {
        stages.push_back(stage);
        // Each stage "takes" a number of counts of its own.
        counter += 10 * (int(stage) + 1);
    }
    std::int64_t Counter() override { return counter; }
    std::int64_t CounterFrequency() override { return 1000; }

    bool open = true;
    int sleeps = 0;
    std::int64_t counter = 0;
    std::vector<EFrameStage> stages;
};

class FrameStagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobalSettings();
        g_FrameDelta = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        InitGlobalSettings();
        g_FrameDelta = 0.0f;
    }

    std::vector<EFrameStage> Run()
    {
        RunFrameStages(fake, slots, running);
        return fake.stages;
    }

    CFakeFrame fake;
    float slots[kProfilerSlotCount] = {};
    bool running = false;
};

using S = EFrameStage;
const std::vector<S> kUpdates = {S::Input,     S::Console,   S::UI,      S::Hud,
                                 S::Particles, S::Physics,   S::Session, S::Level,
                                 S::Network,   S::GameLogic, S::AI,      S::Sound};

std::vector<S> With(std::vector<S> head, const std::vector<S>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(FrameStagesTest, StagesRunInTheirOrderAndFillTheirSlots)
{
    EXPECT_EQ(Run(), With(kUpdates, {S::Render, S::PurgeDeadObjects}));
    EXPECT_TRUE(running);
    // Counts per stage are 10 x (stage number + 1) at 1000 counts a second.
    EXPECT_FLOAT_EQ(slots[kSlotInput], 0.010f);
    EXPECT_FLOAT_EQ(slots[kSlotConsole], 0.020f);
    EXPECT_FLOAT_EQ(slots[kSlotUI], 0.030f);
    EXPECT_FLOAT_EQ(slots[kSlotHUD], 0.040f);
    EXPECT_FLOAT_EQ(slots[kSlotParticle], 0.050f);
    EXPECT_FLOAT_EQ(slots[kSlotPhysics], 0.060f);
    EXPECT_FLOAT_EQ(slots[kSlotSession], 0.070f);
    EXPECT_FLOAT_EQ(slots[kSlotLevel], 0.080f);
    EXPECT_FLOAT_EQ(slots[kSlotLogic], 0.090f);
    EXPECT_FLOAT_EQ(slots[kSlotAI], 0.100f);
    EXPECT_FLOAT_EQ(slots[kSlotSound], 0.110f);
    EXPECT_FLOAT_EQ(slots[kSlotGraphics], 0.140f);
    EXPECT_FLOAT_EQ(slots[kSlotObjects], 0.150f);
    EXPECT_FLOAT_EQ(slots[kSlotNetwork], 0.160f);
    EXPECT_EQ(slots[kSlotEmitter], 0.0f);
    EXPECT_FLOAT_EQ(slots[kSlotAccumulator], 1.0f / 60.0f);
}

TEST_F(FrameStagesTest, PausedFramesRunEveryStageWithoutGrowingTheAccumulator)
{
    g_Settings.bPaused = true;
    g_FrameDelta = 0.0f;
    g_Settings.fProfilerInterval = 0.5f;
    g_Settings.bDebugdraw = true;
    for (int i = 0; i < 3; ++i)
    {
        fake.stages.clear();
        EXPECT_EQ(Run(), With(kUpdates, {S::Render, S::PurgeDeadObjects}));
    }
    EXPECT_EQ(slots[kSlotAccumulator], 0.0f);
}

TEST_F(FrameStagesTest, EditorModeSkipsAIButTimesItAndRunsTheEditorBeforeRendering)
{
    g_Settings.bEditorMode = true;
    g_Settings.bDebugdraw = true; // interval 0: the profiler shows every frame
    std::vector<S> expected = kUpdates;
    std::erase(expected, S::AI);
    EXPECT_EQ(Run(), With(expected, {S::ShowProfiler, S::Editor, S::Render, S::PurgeDeadObjects}));
    EXPECT_EQ(slots[kSlotAI], 0.0f); // the skipped call took no counts
}

TEST_F(FrameStagesTest, TheTitleSequenceSkipsAI)
{
    g_Settings.bTitlePlaying = true;
    std::vector<S> expected = kUpdates;
    std::erase(expected, S::AI);
    EXPECT_EQ(Run(), With(expected, {S::Render, S::PurgeDeadObjects}));
}

TEST_F(FrameStagesTest, TheProfilerShowsOnlyWithDebugDrawingAnIntervalPassedAndADevice)
{
    struct SCase
    {
        bool debugdraw, deviceLost;
        float interval, accumulated;
        bool shows;
    };
    const SCase cases[] = {
        {true, false, 0.0f, 0.0f, true},  {false, false, 0.0f, 0.0f, false},
        {true, true, 0.0f, 0.0f, false},  {true, false, 0.5f, 0.0f, false},
        {true, false, 0.5f, 0.49f, true}, // + 1/60 reaches the interval
    };
    for (const SCase& c : cases)
    {
        InitGlobalSettings();
        g_Settings.bDebugdraw = c.debugdraw;
        g_Settings.bDeviceLost = c.deviceLost;
        g_Settings.fProfilerInterval = c.interval;
        slots[kSlotAccumulator] = c.accumulated;
        fake.stages.clear();
        const std::vector<S> stages = Run();
        EXPECT_EQ(std::count(stages.begin(), stages.end(), S::ShowProfiler), c.shows ? 1 : 0)
            << c.debugdraw << c.deviceLost << c.interval << " " << c.accumulated;
    }
}

TEST_F(FrameStagesTest, AClosedWindowRunsNoStage)
{
    fake.open = false;
    running = true;
    EXPECT_TRUE(Run().empty());
    EXPECT_FALSE(running);
    EXPECT_EQ(fake.sleeps, 1);
}

// ---- Main loop ----------------------------------------------------------------------------

class CFakeLoop : public IMainLoopTarget
{
public:
    bool IsRunning() override { return running; }
    void PumpMessages() override
    {
        if (++pumps == closeAfterPumps)
        {
            open = false;
        }
    }
    bool IsWindowOpen() override { return open; }
    float UpdateFrameTime() override { return elapsed; }
    void StampFrameStart() override { ++stamps; }
    void RunFrame() override
    {
        ++frames;
        running = open;
    }
    void Sleep(float seconds) override { sleeps.push_back(seconds); }

    bool running = true, open = true;
    int pumps = 0, closeAfterPumps = 5, stamps = 0, frames = 0;
    float elapsed = 0.0f;
    std::vector<float> sleeps;
};

// A clock the loop's sleeps move on: frames run at the frame time, as when the loop polled
// busily, and in between it sleeps until a millisecond before the next one.
class CClockLoop : public IMainLoopTarget
{
public:
    bool IsRunning() override { return frameStarts.size() < 5; }
    void PumpMessages() override
    {
        ++pumps;
        now += 0.0001f; // a pass over the events costs a tenth of a millisecond
    }
    bool IsWindowOpen() override { return true; }
    float UpdateFrameTime() override { return now - start; }
    void StampFrameStart() override
    {
        start = now;
        frameStarts.push_back(now);
    }
    void RunFrame() override { now += 0.004f; }
    void Sleep(float seconds) override
    {
        sleeps.push_back(seconds);
        now += seconds + 0.0002f; // and wakes a little late
    }

    float now = 0.0f, start = 0.0f;
    int pumps = 0;
    std::vector<float> frameStarts;
    std::vector<float> sleeps;
};

TEST(MainLoopTest, AFrameRunsWhenTheFrameTimeHasPassed)
{
    CFakeLoop loop;
    loop.elapsed = 0.02f;
    const float frameTime = 1.0f / 60.0f;
    RunMainLoop(loop, frameTime);
    EXPECT_EQ(loop.frames, 4); // the fifth pump finds the window closed
    EXPECT_EQ(loop.stamps, 4);

    CFakeLoop early;
    early.elapsed = 0.01f;
    RunMainLoop(early, frameTime);
    EXPECT_EQ(early.frames, 0);
    EXPECT_EQ(early.pumps, 5);
}

TEST(MainLoopTest, BetweenFramesTheLoopSleepsUntilAMillisecondBeforeTheNextIsDue)
{
    CClockLoop loop;
    const float frameTime = 1.0f / 60.0f;
    RunMainLoop(loop, frameTime);
    ASSERT_EQ(loop.frameStarts.size(), 5u);
    for (std::size_t i = 1; i < loop.frameStarts.size(); ++i)
    {
        // Each frame starts once the frame time has passed, within a pass of the events.
        const float gap = loop.frameStarts[i] - loop.frameStarts[i - 1];
        EXPECT_GE(gap, frameTime);
        EXPECT_LT(gap, frameTime + 0.0002f);
    }
    // One long sleep per frame (the loop then polls the last millisecond), none too long.
    ASSERT_GE(loop.sleeps.size(), 4u);
    EXPECT_NEAR(loop.sleeps[1], frameTime - 0.004f - 0.0001f - kMainLoopWakeEarly, 1e-5f);
    for (float seconds : loop.sleeps)
    {
        EXPECT_GT(seconds, 0.0f);
        EXPECT_LE(seconds, frameTime);
    }
    EXPECT_LT(loop.pumps, 100); // polled, not spun
}

TEST(MainLoopTest, AHugeFrameTimeSleepsInShortSpells)
{
    CFakeLoop loop;
    loop.elapsed = 0.0f;
    loop.closeAfterPumps = 4;
    RunMainLoop(loop, 1.0e30f);
    ASSERT_EQ(loop.sleeps.size(), 3u); // after each pass but the one that finds it closed
    for (float seconds : loop.sleeps)
    {
        EXPECT_EQ(seconds, kMainLoopLongestSleep);
    }
}

TEST(MainLoopTest, TheLoopEndsWhenTheWindowClosesWhateverTheFrameTime)
{
    for (float frameTime :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1.0e30f})
    {
        CFakeLoop loop;
        loop.elapsed = 1000.0f;
        loop.closeAfterPumps = 50;
        RunMainLoop(loop, frameTime); // returns at all
        EXPECT_EQ(loop.frames, 0);
        EXPECT_EQ(loop.pumps, 50);
    }
}
} // namespace
