#pragma once
// What the level manager and the level need from the layers above gameplay: the game state,
// the head-up display's level transition (started, running, its splats dropped when the new
// level stands), the editor's switch-off before a level load, the frame timer's restart and
// the input's mouse movement cleared after a load. The application implements it and hands
// it to the level manager at start-up, so gameplay never includes those layers' headers.
// Without a host (tests that do not need one) a host that has nothing answers: state 0, no
// transition, and the calls do nothing.

#include <cstdint>

class ILevelHost
{
public:
    virtual ~ILevelHost() = default;

    // 1 main menu, 2 session joined, 3 playing (0 before start-up has chosen one).
    virtual int GetGameState() const = 0;
    // The head-up display's SetHidden: splats of the colour fill the screen and it fades to
    // the transition background (with the loading picture when asked); physics time stops.
    virtual void StartLevelTransition(std::uint32_t color, bool showLoading) = 0;
    virtual bool IsLevelTransitionRunning() const = 0;
    // The head-up display's DropAllSplats: the transition's splats fall away.
    virtual void DropAllSplats() = 0;
    // CEditor::Disable, when editor mode is on.
    virtual void DisableEditor() = 0;
    // The frame timer starts again now, so the time a load took is no frame's.
    virtual void RestartFrameTimer() = 0;
    // The input's mouse movement of this frame becomes 0, so a load does not turn the view.
    virtual void ClearMouseMovement() = 0;
};

// The host that has nothing (see above).
ILevelHost& NullLevelHost();
