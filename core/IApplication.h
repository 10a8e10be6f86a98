#pragma once
// What the subsystems may ask of the application object that owns them. The application
// (framework/Application.h) implements it and publishes itself as g_pApplication; code
// below the framework reaches the application only through this.

class IApplication
{
public:
    // 0 until start-up sets a state, then 1 main menu, 2 session joined, 3 playing.
    virtual int GetState() const = 0;
    // The game state switch with its actions (the user interface starts play with 3).
    virtual void SetGameState(int state) = 0;

protected:
    ~IApplication() = default;
};
