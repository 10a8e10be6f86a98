/*
 * Reads the steady clock in nanoseconds and offers sleeps that return at once for zero or negative
 * times.
 */
#include "platform/Timer.h"

#include <chrono>
#include <thread>

namespace NPlatform
{
std::int64_t PerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t PerformanceFrequency()
{
    // Must match the nanosecond unit PerformanceCounter converts to; change both together.
    return 1000000000;
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
void SleepSeconds(double seconds)
{
    if (seconds > 0.0)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}
} // namespace NPlatform
