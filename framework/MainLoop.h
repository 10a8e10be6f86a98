#pragma once
// The main loop: drain the window's events, then run a frame whenever the time since the
// last frame start reaches the frame time. It polls without waiting.

class IMainLoopTarget
{
public:
    virtual ~IMainLoopTarget() = default;
    virtual bool IsRunning() = 0;
    virtual void PumpMessages() = 0;
    virtual bool IsWindowOpen() = 0;
    // Seconds since the last frame start; also writes g_FrameDelta.
    virtual float UpdateFrameTime() = 0;
    virtual void StampFrameStart() = 0;
    virtual void RunFrame() = 0;
};

// Runs until the target stops running or its window closes. The closed window is tested on
// every pass, not only inside a frame, so that the loop ends even when no frame can run
// (an infinite or NaN frame time).
void RunMainLoop(IMainLoopTarget& target, const float& frameTime);
