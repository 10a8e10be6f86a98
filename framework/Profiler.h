#pragma once
// The profiler display: one text row per slot at the right edge of the screen, built from
// the slots of the last interval (framework/FrameStages.h).

#include "core/Color.h"
#include "framework/FrameStages.h"

#include <string>
#include <vector>

struct SProfilerRow
{
    std::string label;
    std::string value; // fixed-point text
    int top = 0;
    int labelLeft = 0;
    int valueLeft = 0;
    int font = 0; // text font kind
    NMath::ColorF color;
};

// The rows for one display: "FPS: " first (frames per second of frameDelta, "0.00" for a
// zero delta), then "Unused: " (the idle share) and the stage rows in milliseconds. Writes
// the idle share into its slot, as the display does, but clears nothing.
std::vector<SProfilerRow> BuildProfilerRows(float (&slots)[kProfilerSlotCount], float frameDelta,
                                            unsigned screenWidth);

// The colour of a row: opaque red for "FPS: "; otherwise red by the row's share of the
// frame (seconds over max(frameDelta, 1/60), or the idle share itself), alpha 1, each channel
// quantised to a byte and back.
NMath::ColorF ProfilerRowColor(const std::string& label, float share);

// After a display: the first 16 slots := 0.
void ClearProfilerSlots(float (&slots)[kProfilerSlotCount]);
