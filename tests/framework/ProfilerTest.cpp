// The profiler rows: labels, positions, fonts, millisecond values and colours.

#include "framework/Profiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks the rows built from an array of stage times in seconds, together with the frame's delta
// and the screen width. The first row shows the frame rate and the rest follow a table that pairs
// label, position and slot. Building rows also writes the idle share back into the caller's array,
// so one call can influence the next. The clearing helper resets the stage slots but leaves one
// alone.
struct SRowExpectation
{
    const char* label;
    int top;
    EProfilerSlot slot;
};

// Tops go up by 20 from 30, so entry i sits at 30 + 20 * i: AI is entry 14 and gets 310. The frame
// rate row at 10 comes before them.
const SRowExpectation kRows[] = {
    {"Unused: ", 30, kSlotUnused},    {"Graphics: ", 50, kSlotGraphics},
    {"Physics: ", 70, kSlotPhysics},  {"Sound: ", 90, kSlotSound},
    {"Emitter: ", 110, kSlotEmitter}, {"Particle: ", 130, kSlotParticle},
    {"Input: ", 150, kSlotInput},     {"Network: ", 170, kSlotNetwork},
    {"UI: ", 190, kSlotUI},           {"HUD: ", 210, kSlotHUD},
    {"Logic: ", 230, kSlotLogic},     {"Level: ", 250, kSlotLevel},
    {"Session: ", 270, kSlotSession}, {"Console: ", 290, kSlotConsole},
    {"AI: ", 310, kSlotAI},           {"Objects: ", 330, kSlotObjects},
};

TEST(ProfilerTest, RowsInOrderWithPositionsFontsAndMilliseconds)
{
    float slots[kProfilerSlotCount] = {};
    slots[kSlotGraphics] = 0.004f;
    slots[kSlotPhysics] = 0.0015f;
    slots[kSlotObjects] = 0.0002f;
    const std::vector<SProfilerRow> rows = BuildProfilerRows(slots, 0.02f, 1280);
    // One frame rate row plus the 16 table rows.
    ASSERT_EQ(rows.size(), 17u);

    EXPECT_EQ(rows[0].label, "FPS: ");
    // 1 / 0.02 s = 50 frames per second.
    EXPECT_EQ(rows[0].value, "50.00");
    EXPECT_EQ(rows[0].top, 10);
    EXPECT_EQ(rows[0].font, 2);
    EXPECT_EQ(rows[0].color, NMath::ColorF(1, 0, 0, 1));
    for (std::size_t i = 0; i < std::size(kRows); ++i)
    {
        const SProfilerRow& row = rows[i + 1];
        EXPECT_EQ(row.label, kRows[i].label);
        EXPECT_EQ(row.top, kRows[i].top) << row.label;
        EXPECT_EQ(row.font, 0) << row.label;
        EXPECT_EQ(row.labelLeft, 1280 - 150);
        EXPECT_EQ(row.valueLeft, 1280 - 80);
    }
    EXPECT_EQ(rows[2].value, "4.000");  // Graphics
    EXPECT_EQ(rows[3].value, "1.500");  // Physics
    EXPECT_EQ(rows[5].value, "0.000");  // Emitter: never written
    EXPECT_EQ(rows[8].value, "0.000");  // Network: not set here
    // Shown like the others, but not counted in the stage sum: 0.004 + 0.0015 = 0.0055 leaves its
    // 0.0002 out.
    EXPECT_EQ(rows[16].value, "0.200"); // Objects
    // Idle share: (0.02 - 0.0055) / 0.02 = 0.725, shown x 1000.
    EXPECT_EQ(rows[1].value, "725.000");
    // The stored share is a fraction; the factor of 1000 belongs to the display.
    EXPECT_FLOAT_EQ(slots[kSlotUnused], 0.725f);
}

TEST(ProfilerTest, AZeroFrameDeltaShowsZeroFramesPerSecond)
{
    float slots[kProfilerSlotCount] = {};
    const std::vector<SProfilerRow> rows = BuildProfilerRows(slots, 0.0f, 1024);
    EXPECT_EQ(rows[0].value, "0.00");
    // The frame counts as 1/60 s for the shares: all of it idle.
    EXPECT_EQ(rows[1].value, "1000.000");
}

TEST(ProfilerTest, AnOverfullFrameKeepsThePreviousIdleShare)
{
    float slots[kProfilerSlotCount] = {};
    slots[kSlotUnused] = 0.3f;
    slots[kSlotGraphics] = 0.05f; // more than 1/60 s of stages
    BuildProfilerRows(slots, 0.05f, 1024);
    // The formula would give (0.05 - 0.05) / 0.05 = 0, so finding 0.3 shows that the slot was not
    // written.
    EXPECT_EQ(slots[kSlotUnused], 0.3f);
}

TEST(ProfilerTest, RowColoursAreTheStageShareOfTheFrameInRed)
{
    float slots[kProfilerSlotCount] = {};
    slots[kSlotGraphics] = 0.010f; // 10 ms of a 20 ms frame: half red
    slots[kSlotSound] = 0.0001f;   // a tenth of a millisecond: almost black, not full red
    slots[kSlotPhysics] = 0.5f;    // more than the frame: full red
    const std::vector<SProfilerRow> rows = BuildProfilerRows(slots, 0.02f, 1024);
    // The red part is stage time over frame time, capped at 1: 0.010 / 0.02 = 0.5, and 0.5 / 0.02
    // = 25 becomes 1. The tolerance is one byte step, since 0.5 * 255 = 127.5 is not a whole byte.
    EXPECT_NEAR(rows[2].color.r, 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR(rows[4].color.r, 0.005f, 1.0f / 255.0f);
    EXPECT_EQ(rows[3].color.r, 1.0f);
    for (const SProfilerRow& row : rows)
    {
        EXPECT_EQ(row.color.g, 0.0f);
        EXPECT_EQ(row.color.b, 0.0f);
        EXPECT_EQ(row.color.a, 1.0f);
        // Quantised to bytes.
        EXPECT_FLOAT_EQ(row.color.r * 255.0f, std::round(row.color.r * 255.0f));
    }
    EXPECT_EQ(rows[5].color, NMath::ColorF(0, 0, 0, 1)); // Emitter: zero
}

TEST(ProfilerTest, ClearingKeepsThePurgeSlot)
{
    float slots[kProfilerSlotCount];
    // Ones make a cleared slot distinguishable from an untouched one.
    for (float& slot : slots)
    {
        slot = 1.0f;
    }
    ClearProfilerSlots(slots);
    for (int i = 0; i < kSlotObjects; ++i)
    {
        EXPECT_EQ(slots[i], 0.0f) << i;
    }
    EXPECT_EQ(slots[kSlotObjects], 1.0f);
}
} // namespace
