#pragma once
// The high-resolution counter (steady: it never goes back and ignores clock changes) and a
// sleep.

#include <cstdint>

namespace NPlatform
{
// Counts since an arbitrary start; PerformanceFrequency() counts make one second.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();

void SleepMilliseconds(int milliseconds);
// Sleeps about this many seconds (nothing for none, a negative or not a number).
void SleepSeconds(double seconds);
} // namespace NPlatform
