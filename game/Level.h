#pragma once
// Placeholder for the level that is loaded (gameplay subsystem): no level is built yet, and
// the level manager has none (CLevelManager::GetCurrentLevel is null), so nothing calls
// these. They are the calls the trigger and death-sphere handlers make on the level, under
// the level's own names; the level work fills them in.

#include <cstdint>

namespace NObject
{
class CGameObject;
}

class CLevel
{
public:
    // Placeholder: would take the object of that id out of the level and destroy it.
    void RemoveObject(std::int32_t /*id*/) {}
    // Placeholder: would make the checkpoint of that object the current one, once.
    bool ReachCheckPoint(NObject::CGameObject* /*object*/) { return false; }
    // Placeholder: would ask for the player's restart, after a transition when fade is set.
    void Start(bool /*fade*/) {}
    // Placeholder: whether a restart has been asked for and not carried out yet.
    bool IsRestartPending() const { return false; }
};
