#pragma once
// Placeholder for the level manager (gameplay subsystem): it keeps the level order that the
// application hands it and the fields the application sets, but loads no level yet.

#include "physics/Sphere.h"

class CLevel;
namespace NGame
{
class CGame;
}

#include <cstdint>
#include <string>
#include <vector>

class CLevelManager
{
public:
    // Placeholder: registers no level files; always succeeds.
    bool LoadLevelList() { return true; }
    // Placeholder: play would start with the first level of the order.
    void StartLevelOrder() {}
    // Placeholder: the level stage does nothing.
    void Update() {}
    // The name of the loaded level; empty while no level is loaded (always, for now).
    std::string GetCurrentLevelName() const { return {}; }
    bool HasCurrentLevel() const { return false; }
    // Placeholder: the loaded level and its game mode; none while no level is loaded
    // (always, for now).
    CLevel* GetCurrentLevel() const { return nullptr; }
    NGame::CGame* GetGameMode() const { return nullptr; }
    // Placeholder: the loaded level's death sphere, outside which objects have left the
    // level; false while no level is loaded (always, for now).
    bool GetDeathSphere(Physics_::Sphere& /*sphere*/) const { return false; }
    // Placeholder: a level that has no restart pending would put the player at its
    // checkpoint or spawn point in its next update, without a fade.
    void StartPlayerWithoutFade() {}

    std::vector<std::string> LevelOrder;
    std::int32_t LevelIndex = 0;
    // A level change (the next level or the same one again) waits for its transition.
    bool ChangeRequested = false;
};
