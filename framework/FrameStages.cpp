/*
 * Runs a frame as a table of timed update stages, then the optional profiler display and editor,
 * then rendering and the purge. Each timed stage sits between two counter reads whose difference
 * overwrites its slot, while the accumulator slot sums frame deltas until a display is due.
 */
#include "framework/FrameStages.h"

#include "core/GameSettings.h"
#include "core/Globals.h"

namespace
{
struct STimedStage
{
    EFrameStage stage;
    EProfilerSlot slot;
};

constexpr STimedStage kUpdateStages[] = {
    {EFrameStage::Input, kSlotInput},
    {EFrameStage::Console, kSlotConsole},
    {EFrameStage::UI, kSlotUI},
    {EFrameStage::Hud, kSlotHUD},
    {EFrameStage::Particles, kSlotParticle},
    {EFrameStage::Physics, kSlotPhysics},
    {EFrameStage::Session, kSlotSession},
    {EFrameStage::Level, kSlotLevel},
    {EFrameStage::Network, kSlotNetwork},
    {EFrameStage::GameLogic, kSlotLogic},
    {EFrameStage::AI, kSlotAI},
    {EFrameStage::Sound, kSlotSound},
};

void RunTimed(IFrameTarget& target, EFrameStage stage, float& slot, bool call)
{
    const std::int64_t start = target.Counter();
    if (call)
    {
        target.RunFrameStage(stage);
    }
    const std::int64_t now = target.Counter();
    // Subtracted as integers before the conversion, so a large counter loses no precision: 20000
    // ticks at 10000000 per second give 0.002 s.
    slot = static_cast<float>(double(now - start) / double(target.CounterFrequency()));
}
} // namespace

void RunFrameStages(IFrameTarget& target, float (&slots)[kProfilerSlotCount], bool& running)
{
    running = target.IsWindowOpen();
    if (!running)
    {
        target.SleepOneMillisecond();
        return;
    }
    for (const STimedStage& timed : kUpdateStages)
    {
        // AI rests in editor mode and while the title plays; its slot still gets the (near
        // zero) time of the skipped call.
        const bool call = timed.stage != EFrameStage::AI ||
                          (!g_Settings.bEditorMode && !g_Settings.bTitlePlaying);
        RunTimed(target, timed.stage, slots[timed.slot], call);
    }

    slots[kSlotAccumulator] += g_FrameDelta;
    // From 0, with an interval of 0.5 and deltas of 0.2, the sum reaches 0.6 on the third frame.
    // Rendering and the purge are timed further down, so the display finds their times from the
    // previous frame.
    if (g_Settings.fProfilerInterval <= slots[kSlotAccumulator] && g_Settings.bDebugdraw &&
        !g_Settings.bDeviceLost)
    {
        target.RunFrameStage(EFrameStage::ShowProfiler);
    }
    if (g_Settings.bEditorMode)
    {
        target.RunFrameStage(EFrameStage::Editor);
    }
    RunTimed(target, EFrameStage::Render, slots[kSlotGraphics], true);
    RunTimed(target, EFrameStage::PurgeDeadObjects, slots[kSlotObjects], true);
}
