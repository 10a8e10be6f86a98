#pragma once
// Placeholder for the game logic (gameplay subsystem): no message queue or handlers yet.

#include "core/Globals.h"

class CGameLogic
{
public:
    // Placeholder: always succeeds.
    bool Init() { return true; }
    // Placeholder: the game-logic stage does nothing.
    void Update() {}
    // Placeholder: would drop the dead objects from the paint-detection and buff lists and
    // append the new ones.
    void UpdateComponentLists(const GameObjectList& /*paintDetection*/,
                              const GameObjectList& /*buff*/)
    {
    }
};
