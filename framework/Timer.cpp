/*
 * Measures seconds since Start, subtracting whole counter ticks before converting; a reading
 * leaves Start unchanged, so successive readings accumulate until Restart.
 */
#include "framework/Timer.h"

#include "platform/Timer.h"

CTimer::CTimer() : Frequency(NPlatform::PerformanceFrequency())
{
    Start = NPlatform::PerformanceCounter();
}

void CTimer::Restart()
{
    Start = NPlatform::PerformanceCounter();
}

float CTimer::GetElapsedSeconds()
{
    Now = NPlatform::PerformanceCounter();
    return static_cast<float>(double(Now - Start) / double(Frequency));
}
