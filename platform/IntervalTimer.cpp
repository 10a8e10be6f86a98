/*
 * Turns the difference of two performance counter readings into seconds; subtracting as integers
 * first keeps large counter values exact.
 */
#include "platform/IntervalTimer.h"

#include "platform/Timer.h"

CTimer::CTimer() : Frequency_(NPlatform::PerformanceFrequency())
{
    Start_ = NPlatform::PerformanceCounter();
}

void CTimer::Restart()
{
    Start_ = NPlatform::PerformanceCounter();
}

float CTimer::GetElapsedSeconds() const
{
    const std::int64_t now = NPlatform::PerformanceCounter();
    return static_cast<float>(double(now - Start_) / double(Frequency_));
}
