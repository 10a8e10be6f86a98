/*
 * Turns the timing slots of one display interval into text rows near the right screen edge,
 * coloured by their share of the frame. BuildProfilerRows sums the stage slots, writes the idle
 * share back into the caller's array, then walks kRows to format each row. ClearProfilerSlots is a
 * separate call and has to come after the rows are built, or they show zeros.
 */
#include "framework/Profiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Serves as the smallest divisor for shares, so a zero delta cannot divide by zero, and as the
// stage total up to which the idle share is computed.
constexpr float kMinFrame = 1.0f / 60.0f;

struct SRowSpec
{
    const char* label;
    EProfilerSlot slot;
    int top;
};

constexpr SRowSpec kRows[] = {
    {"Unused: ", kSlotUnused, 30},    {"Graphics: ", kSlotGraphics, 50},
    {"Physics: ", kSlotPhysics, 70},  {"Sound: ", kSlotSound, 90},
    {"Emitter: ", kSlotEmitter, 110}, {"Particle: ", kSlotParticle, 130},
    {"Input: ", kSlotInput, 150},     {"Network: ", kSlotNetwork, 170},
    {"UI: ", kSlotUI, 190},           {"HUD: ", kSlotHUD, 210},
    {"Logic: ", kSlotLogic, 230},     {"Level: ", kSlotLevel, 250},
    {"Session: ", kSlotSession, 270}, {"Console: ", kSlotConsole, 290},
    {"AI: ", kSlotAI, 310},           {"Objects: ", kSlotObjects, 330},
};

std::string Fixed(double value, int precision)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

float Quantise(float c)
{
    return float(NMath::ChannelToByte(c)) / 255.0f;
}

SProfilerRow MakeRow(const std::string& label, const std::string& value, int top, int font,
                     const NMath::ColorF& color, unsigned screenWidth)
{
    SProfilerRow row;
    row.label = label;
    row.value = value;
    row.top = top;
    row.labelLeft = int(screenWidth) - 150;
    row.valueLeft = int(screenWidth) - 80;
    row.font = font;
    row.color = color;
    return row;
}
} // namespace

NMath::ColorF ProfilerRowColor(const std::string& label, float share)
{
    if (label == "FPS: ")
    {
        return {1.0f, 0.0f, 0.0f, 1.0f};
    }
    const float r = std::clamp(share, 0.0f, 1.0f);
    const float a = std::clamp(1.0f + share, 0.0f, 1.0f);
    return {Quantise(r), 0.0f, 0.0f, Quantise(a)};
}

std::vector<SProfilerRow> BuildProfilerRows(float (&slots)[kProfilerSlotCount], float frameDelta,
                                            unsigned screenWidth)
{
    std::vector<SProfilerRow> rows;
    // A zero delta (paused with a zero interval) has no rate to show.
    const double fps = frameDelta > 0.0f ? 1.0 / double(frameDelta) : 0.0;
    rows.push_back(
        MakeRow("FPS: ", Fixed(fps, 2), 10, 2, ProfilerRowColor("FPS: ", 0.0f), screenWidth));

    // The loop needs the slots from kSlotGraphics to kSlotAI to stay contiguous in the enum;
    // kSlotObjects is shown as a row but not counted here.
    float stages = 0.0f;
    for (int slot = kSlotGraphics; slot <= kSlotAI; ++slot)
    {
        stages += slots[slot];
    }
    const float frame = std::max(frameDelta, kMinFrame);
    // With frameDelta 0.02 and stages 0.005 the idle share is (0.02 - 0.005) / 0.02 = 0.75; the
    // row then shows "750.000", since the loop below multiplies this slot by 1000 too.
    if (stages <= kMinFrame)
    {
        slots[kSlotUnused] = (frame - stages) / frame;
    }

    for (const SRowSpec& spec : kRows)
    {
        const float value = slots[spec.slot];
        // The idle slot is already a share of the frame; the others are seconds.
        const float share = spec.slot == kSlotUnused ? value : value / frame;
        rows.push_back(MakeRow(spec.label, Fixed(double(value) * 1000.0, 3), spec.top, 0,
                               ProfilerRowColor(spec.label, share), screenWidth));
    }
    return rows;
}

void ClearProfilerSlots(float (&slots)[kProfilerSlotCount])
{
    // Stops before kSlotObjects, so that slot keeps its value across displays.
    for (int slot = 0; slot < kSlotObjects; ++slot)
    {
        slots[slot] = 0.0f;
    }
}
