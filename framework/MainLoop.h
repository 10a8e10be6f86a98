#pragma once
// The main loop: drain the window's events, then run a frame whenever the time since the
// last frame start reaches the frame time. Between frames it sleeps until about a
// millisecond before the next one is due, then polls as before, so a frame starts when it
// did while the loop waited busily, and the thread is idle in between.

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
    // Sleeps about this long (the platform may oversleep a little).
    virtual void Sleep(float seconds) = 0;
};

// How long before the next frame the loop wakes to poll (the sleep's own lateness is well
// below it), and the longest sleep at a time (so that a closed window is noticed even when
// the frame time is huge).
inline constexpr float kMainLoopWakeEarly = 0.001f;
inline constexpr float kMainLoopLongestSleep = 0.05f;

// Runs until the target stops running or its window closes. The closed window is tested on
// every pass, not only inside a frame, so that the loop ends even when no frame can run
// (an infinite or NaN frame time).
void RunMainLoop(IMainLoopTarget& target, const float& frameTime);
