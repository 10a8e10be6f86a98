#pragma once
// One frame: the managers' per-frame calls in their fixed order, each timed into its
// profiler slot, the profiler display and the end-of-frame purge. The application runs it on
// its managers; tests run it on fakes to check the order and the timings.

#include <cstdint>

// The profiler slots, in order. The first 16 are cleared after each display.
enum EProfilerSlot
{
    kSlotAccumulator, // seconds of frame delta since the last display
    kSlotUnused,      // idle share of the frame (0..1)
    kSlotGraphics,
    kSlotUI,
    kSlotNetwork,
    kSlotPhysics,
    kSlotSound,
    kSlotInput,
    kSlotEmitter, // no stage writes it
    kSlotParticle,
    kSlotHUD,
    kSlotLogic,
    kSlotLevel,
    kSlotSession,
    kSlotConsole,
    kSlotAI,
    kSlotObjects, // the purge; not cleared by a display
    kProfilerSlotCount
};

enum class EFrameStage
{
    Input,
    Console,
    UI,
    Hud,
    Particles,
    Physics,
    Session,
    Level,
    GameLogic,
    AI,
    Sound,
    ShowProfiler,
    Editor,
    Render,
    PurgeDeadObjects,
    // Runs between the level and the game logic, so that what arrived is handled in the same
    // frame; numbered last only to keep the numbers of the stages that came before it.
    Network,
};

class IFrameTarget
{
public:
    virtual ~IFrameTarget() = default;
    virtual bool IsWindowOpen() = 0;
    virtual void SleepOneMillisecond() = 0;
    virtual void RunFrameStage(EFrameStage stage) = 0;
    virtual std::int64_t Counter() = 0;
    virtual std::int64_t CounterFrequency() = 0;
};

// Runs one frame. running := the window's open flag; with the window closed no stage runs.
// Reads g_FrameDelta and the switches of g_Settings.
void RunFrameStages(IFrameTarget& target, float (&slots)[kProfilerSlotCount], bool& running);
