/*
 * Gives behaviours their two time sources: the counter, either the platform's or a substitute, and
 * the physics time of the frame.
 */
#include "ai/BehaviorClock.h"

#include "core/Globals.h"
#include "physics/PhysicsEngine.h"
#include "platform/Timer.h"

namespace NAI
{
namespace
{
CounterSource g_Counter = nullptr;
std::int64_t g_Frequency = 0;
} // namespace

std::int64_t ReadCounter()
{
    return g_Counter ? g_Counter() : NPlatform::PerformanceCounter();
}

std::int64_t CounterFrequency()
{
    // Must come from the same source as ReadCounter, or CounterSeconds would divide by the wrong
    // rate.
    return g_Counter ? g_Frequency : NPlatform::PerformanceFrequency();
}

double CounterSeconds(std::int64_t from, std::int64_t to)
{
    const std::int64_t frequency = CounterFrequency();
    return frequency > 0 ? double(to - from) / double(frequency) : 0.0;
}

void SetCounterSource(CounterSource counter, std::int64_t frequency)
{
    // A counter without a positive frequency is refused, and the platform's is used instead.
    g_Counter = counter && frequency > 0 ? counter : nullptr;
    g_Frequency = g_Counter ? frequency : 0;
}

float PhysicsTimeThisFrame()
{
    return g_pPhysics ? g_pPhysics->GetSteppedTime() : 0.0f;
}
} // namespace NAI
