#include "framework/MainLoop.h"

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
        }
    }
}
