#pragma once
// Placeholder for the game logic (gameplay subsystem): no message queue or handlers yet.

class CGameLogic
{
public:
    // Placeholder: always succeeds.
    bool Init() { return true; }
    // Placeholder: the game-logic stage does nothing.
    void Update() {}
};
