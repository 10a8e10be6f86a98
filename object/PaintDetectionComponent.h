#pragma once
// Slot 12: the timers of paint detection, which the game logic runs. A copy takes the two
// times and starts disarmed with both timers at -1.

#include "object/ComponentAlloc.h"

namespace NObject
{
class CPaintDetectionComponent : public IComponent
{
public:
    using SlotBase = CPaintDetectionComponent;
    static constexpr int32_t kSlot = COMPONENT_PAINT_DETECTION;

    CPaintDetectionComponent(float resetTime, float checkTime)
        : ResetTime(resetTime), CheckTime(checkTime)
    {
    }
    CPaintDetectionComponent(const CPaintDetectionComponent& source)
        : IComponent(source), ResetTime(source.ResetTime), CheckTime(source.CheckTime)
    {
    }
    CPaintDetectionComponent& operator=(const CPaintDetectionComponent&) = delete;

    KOV_COMPONENT(CPaintDetectionComponent, COMPONENT_PAINT_DETECTION)

    bool Armed = false;
    float ResetTime;
    float CheckTime;
    float TimerA = -1.0f;
    float TimerB = -1.0f;
};
} // namespace NObject
