#pragma once
// An interval timer on the high-resolution counter: the frame timer and the renderer's stage
// timings use it.

#include <cstdint>

class CTimer
{
public:
    // Reads the frequency and starts the interval now.
    CTimer();

    // Starts the interval again now.
    void Restart();
    // Seconds since the interval started.
    float GetElapsedSeconds() const;

private:
    std::int64_t Frequency_ = 1;
    std::int64_t Start_ = 0;
};
