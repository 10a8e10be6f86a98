#pragma once
// What gameplay needs from the layers above it: the application's game state and pause,
// the console, the user interface, the head-up display, the editor, the input snapshot and
// the network object. The application implements it and hands it to the game logic and the session
// at start-up, so gameplay never includes those layers' headers. Without a host (tests that do not
// need one) a host that has nothing answers: state 0, nothing open, no input.

#include "core/NMathTypes.h"
#include "platform/InputState.h"

#include <cstdint>

class IGameNetwork;
namespace NObject
{
class CGameObject;
}

class IGameHost
{
public:
    virtual ~IGameHost() = default;

    // 1 main menu, 2 session joined, 3 playing (0 before start-up has chosen one).
    virtual int GetGameState() const = 0;
    // The pause key in the playing state.
    virtual void TogglePause() = 0;
    // The pause key in the main menu: the program ends at the end of the frame.
    virtual void EndProgram() = 0;
    // The playing state as an accepted local player enters it: pointer hidden, sky, drag
    // lock, and the first time the head-up display and the level order.
    virtual void EnterPlayingState() = 0;

    virtual bool IsConsoleOpen() const = 0;
    // A modal window of the user interface is up.
    virtual bool IsModalWindowShown() const = 0;
    // The head-up display's level transition is running.
    virtual bool IsLevelTransitionRunning() const = 0;
    // Paint splats on the screen: count splats of the colour (A8R8G8B8); factor scales how
    // long they take to slide and fade, -1 keeps them until wiped. These two do nothing
    // unless a host has the layer they reach.
    virtual void AddHudSplats(int /*count*/, std::uint32_t /*colour*/, float /*factor*/) {}
    // Empties the editor's selection (before an object it may hold is destroyed).
    virtual void ClearEditorSelection() {}

    // This frame's keyboard and mouse snapshot.
    virtual const NPlatform::CInputState& GetInputState() const = 0;
    // The mouse movement scaled for looking (the input stage's rule).
    virtual NMath::Vector2 GetMouseLookDelta() const = 0;
    // The object the input stage's player controls drive; null stops them.
    virtual void SetControlledObject(NObject::CGameObject* object) = 0;

    // Null while no network role has been chosen.
    virtual IGameNetwork* GetGameNetwork() = 0;
};

// The host that has nothing (see above).
IGameHost& NullGameHost();
