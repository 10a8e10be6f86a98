#pragma once
// An interval timer on the high-resolution counter: the frame timer, the stage timer and the
// renderer's pass timings use it.

#include <cstdint>

class CTimer
{
public:
    // Reads the frequency and stamps Start with the counter now.
    CTimer();

    // Start := the counter now.
    void Restart();
    // Now := the counter now; returns (Now - Start) / Frequency.
    float GetElapsedSeconds();

    std::int64_t Frequency = 1;
    std::int64_t Now = 0;
    std::int64_t Start = 0;
};
