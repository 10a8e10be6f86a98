#pragma once
// The session: the players taking part, one of which is the local player driven by this
// machine's input. It creates each player's body ("LocalPlayer") and gun ("GunObject") once
// a level is running, tints them with the player's colour, answers the lookups by player id
// that the message handlers make, and handles the player messages from the network: join
// requests on the host, acceptances on the client.
//
// Player ids start at 1 and are unique within the session; a record gets its objects only
// while it has none, and an acceptance is believed only from the host this machine is
// connected to.

#include "game/GameMessages.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class IGameHost;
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
    // A8R8G8B8; the alpha is stored as given.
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
    // The local player's id and name.
    static constexpr std::uint32_t kLocalPlayerId = 1;
    static constexpr const char* kLocalPlayerName = "ThisGameIsAwesome";
    // Session roles.
    static constexpr std::int32_t kRoleHost = 1;
    static constexpr std::int32_t kRoleClient = 2;

    CSession() = default;
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // The layers above gameplay (handed down by the application at start-up); null: none.
    void SetHost(IGameHost* host) { Host_ = host; }

    // Adds a player record; in the playing state its objects are made at once. Refuses
    // (logged) a second local player, id 0 and an id already in the session.
    bool AddPlayer(const std::string& name, bool local, std::uint32_t id, std::uint32_t address,
                   std::uint32_t color);
    // Makes the player's body and gun when it has none; the local player also becomes the
    // input's controlled object and the camera's, and starts unpainted and opaque white.
    void SpawnPlayerObjects(SPlayerInfo* player);
    // The first record with the id, or null.
    SPlayerInfo* FindPlayer(std::uint32_t id) const;
    // The local player's colour; its body and gun are tinted with it, opaque.
    void SetLocalPlayerColor(std::uint32_t color);
    // Destroys every player's objects (deferred to the purge) and forgets every player.
    void ClearPlayers();
    // The play camera on the local player's objects (spawns and level loads).
    void AttachCameraToLocalPlayer();

    // The session stage: spawns the players that have no objects once a level is loaded.
    void Update();

    // Message 19: a player's pose (remote players).
    void OnPlayerTransform(const SPlayerTransformMessage& message);
    // Message 20: the host accepted a player; the local one starts playing.
    void OnPlayerAccepted(const SPlayerAcceptedMessage& message);
    // Message 21 on the host: the joining machine gets the next id and a colour.
    void HandleJoinRequest(const SJoinRequestMessage& message);

    // The session owns its records, in order of addition.
    std::list<std::unique_ptr<SPlayerInfo>> Players;
    // The last id the host gave; the next join gets the next free one above it.
    std::uint32_t NextPlayerId = kLocalPlayerId;
    bool HasLocalPlayer = false;
    // Set when the local player's objects are spawned; null until then.
    SPlayerInfo* LocalPlayer = nullptr;
    // 1 host, 2 client, 0 neither.
    std::int32_t Role = 0;

private:
    IGameHost& Host() const;

    IGameHost* Host_ = nullptr;
};
