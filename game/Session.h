#pragma once
// Placeholder for the session and its players (gameplay subsystem): it keeps the player
// records that the application adds, but spawns no objects and has no per-frame work yet.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace NObject
{
class CGameObject;
}

// One player of the session.
struct SPlayerInfo
{
    std::uint32_t Id = 0;
    std::string Name;
    bool Local = false;
    // IPv4 address of the player's machine; 0 without a network object.
    std::uint32_t Address = 0;
    NObject::CGameObject* PlayerObject = nullptr;
    NObject::CGameObject* GunObject = nullptr;
    // A8R8G8B8.
    std::uint32_t Color = 0;
    std::int32_t CurrentPaint = 0;
    // Bit i: paint i (0 green, 1 red, 2 blue) has been picked up.
    std::uint8_t UnlockedPaints = 0;
    bool HasGun = false;
    bool GunReady = false;
    bool FiringLeft = false;
    bool FiringRight = false;
};

class CSession
{
public:
    // Placeholder: the session stage does nothing.
    void Update() {}
    // Placeholder: would create the player's "LocalPlayer" and "GunObject" objects.
    void SpawnPlayerObjects(SPlayerInfo* /*player*/) {}
    // Frees every player record.
    void ClearPlayers()
    {
        Players.clear();
        LocalPlayer = nullptr;
        HasLocalPlayer = false;
    }

    // The session owns its records, in order of addition.
    std::list<std::unique_ptr<SPlayerInfo>> Players;
    std::uint32_t NextPlayerId = 0;
    bool HasLocalPlayer = false;
    // Set when the local player's objects are spawned; null until then.
    SPlayerInfo* LocalPlayer = nullptr;
    std::int32_t Role = 0;
};
