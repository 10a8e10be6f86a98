#include "framework/MainLoop.h"

#include <algorithm>

void RunMainLoop(IMainLoopTarget& target, const float& frameTime)
{
    while (target.IsRunning())
    {
        target.PumpMessages();
        if (!target.IsWindowOpen())
        {
            break;
        }
        const float dt = target.UpdateFrameTime();
        if (dt >= frameTime)
        {
            target.StampFrameStart();
            target.RunFrame();
            continue;
        }
        // Not due yet: sleep until about a millisecond before it is (nothing when less is
        // left, or when the frame time is not a number), then poll again.
        const float wait = std::min(frameTime - dt - kMainLoopWakeEarly, kMainLoopLongestSleep);
        if (wait > 0.0f)
        {
            target.Sleep(wait);
        }
    }
}
