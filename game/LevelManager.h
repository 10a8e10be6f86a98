#pragma once
// Placeholder for the level manager (gameplay subsystem): it keeps the level order that the
// application hands it and the fields the application sets, but loads no level yet.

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

    std::vector<std::string> LevelOrder;
    std::int32_t LevelIndex = 0;
    // A level change (the next level or the same one again) waits for its transition.
    bool ChangeRequested = false;
};
