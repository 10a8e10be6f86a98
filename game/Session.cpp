/*
 * Keeps the player records and the raw object pointers they carry in step with the game state. A
 * record can exist before its objects: AddPlayer spawns them at once only in state 3, and Update
 * later spawns for records still without a body once a level is loaded. The network handlers end
 * in AddPlayer or FindPlayer, so the id rules are enforced in one place. LocalPlayer points into
 * Players, which is why ClearPlayers drops both together.
 */
#include "game/Session.h"

#include "core/Globals.h"
#include "platform/RandomHelpers.h"
#include "core/ReportHelpers.h"
#include "game/GameHost.h"
#include "game/GameNetwork.h"
#include "game/LevelManager.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "physics/MotionComponent.h"
#include "object/ObjectFactory.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"

namespace
{
constexpr const char* kPlayerDefinition = "LocalPlayer";
constexpr const char* kGunDefinition = "GunObject";
constexpr const char* kGunTexture = "fpsWeap.png";
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A null object or one without a graphics component is skipped, so callers can pass a gun that
// could not be created.
void Tint(NObject::CGameObject* object, std::uint32_t color)
{
    if (object)
    {
        if (NObject::CGraphicsComponent* graphics = object->Get<NObject::CGraphicsComponent>())
        {
            graphics->SetColor(color);
        }
    }
}
} // namespace

CSession::~CSession()
{
    ClearPlayers();
}

// Falls back to NullGameHost() while no host is set, so callers use the reference without a null
// test.
IGameHost& CSession::Host() const
{
    return Host_ ? *Host_ : NullGameHost();
}

// All refusals come before the first change, so a refused call leaves the session as it was.
bool CSession::AddPlayer(const std::string& name, bool local, std::uint32_t id,
                         std::uint32_t address, std::uint32_t color)
{
    if (local && HasLocalPlayer)
    {
        LogError("Local player already exists");
        return false;
    }
    if (id == 0)
    {
        LogError("Illegal player ID, possibly not set by host");
        return false;
    }
    // Two records with one id would make every lookup by id answer for the first.
    if (FindPlayer(id))
    {
        LogError("Player ID " + std::to_string(id) + " is already in the session");
        return false;
    }
    // The flag is needed beside LocalPlayer, which stays null until the objects are spawned; in
    // between, only the flag stops a second local record.
    if (local)
    {
        HasLocalPlayer = true;
    }
    auto player = std::make_unique<SPlayerInfo>();
    player->Name = name;
    player->Local = local;
    player->Id = id;
    player->Address = address;
    player->Color = color;
    // Taken before the move empties player. The list holds pointers, so the record keeps its
    // address as others are added.
    SPlayerInfo* added = player.get();
    Players.push_back(std::move(player));
    if (Host().GetGameState() == 3)
    {
        SpawnPlayerObjects(added);
    }
    return true;
}

void CSession::SpawnPlayerObjects(SPlayerInfo* player)
{
    // The test on PlayerObject makes a repeated call harmless: a player never gets a second body.
    if (!player || player->PlayerObject || !g_pObjectFactory)
    {
        return;
    }
    NObject::CGameObject* body = g_pObjectFactory->CreateObject(kPlayerDefinition);
    NObject::CGameObject* gun = g_pObjectFactory->CreateObject(kGunDefinition);
    // PlayerObject stays null on this path, so Update tries again on its next pass; destroying the
    // gun keeps those attempts from piling up guns.
    if (!body)
    {
        // Without its body the record keeps no objects.
        g_pObjectFactory->DestroyObject(gun);
        return;
    }
    player->PlayerObject = body;
    player->GunObject = gun;
    if (g_pLevelManager && g_pLevelManager->HasCurrentLevel())
    {
        g_pLevelManager->StartPlayerWithoutFade();
    }
    if (player->Local)
    {
        // Must be set before the colour and camera calls below, which both do nothing while
        // LocalPlayer is null.
        LocalPlayer = player;
        Host().SetControlledObject(body);
        if (gun)
        {
            if (NObject::CGraphicsComponent* graphics = gun->Get<NObject::CGraphicsComponent>())
            {
                graphics->SetVisible(false);
            }
            if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*gun))
            {
                mesh->SetTexture(kGunTexture);
            }
        }
        player->UnlockedPaints = 0;
        // This also replaces the colour that AddPlayer stored in the local player's record.
        SetLocalPlayerColor(kOpaqueWhite);
        if (Host().GetGameState() != 1 && !Host().IsLevelTransitionRunning())
        {
            AttachCameraToLocalPlayer();
        }
    }
    // The team number is the player id, and ids are unique, so each player is a team of its own.
    if (NObject::CTeamComponent* team = body->Get<NObject::CTeamComponent>())
    {
        team->SetTeam(static_cast<std::int32_t>(player->Id));
    }
}

// A linear search in order of addition. The session keeps ownership, and the pointer is good until
// ClearPlayers.
SPlayerInfo* CSession::FindPlayer(std::uint32_t id) const
{
    for (const std::unique_ptr<SPlayerInfo>& player : Players)
    {
        if (player->Id == id)
        {
            return player.get();
        }
    }
    return nullptr;
}

void CSession::SetLocalPlayerColor(std::uint32_t color)
{
    if (!LocalPlayer)
    {
        return;
    }
    LocalPlayer->Color = color;
    // The record keeps the alpha it was given, while the tint is forced opaque: 0x00FF8000 is
    // stored as is but drawn as 0xFFFF8000.
    const std::uint32_t opaque = color | 0xFF000000u;
    Tint(LocalPlayer->PlayerObject, opaque);
    Tint(LocalPlayer->GunObject, opaque);
}

// The object pointers are read from the records, so the objects are handed to the factory before
// the list is emptied. NextPlayerId and Role are left as they are.
void CSession::ClearPlayers()
{
    for (const std::unique_ptr<SPlayerInfo>& player : Players)
    {
        if (g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(player->PlayerObject);
            g_pObjectFactory->DestroyObject(player->GunObject);
        }
        if (player->Local)
        {
            Host().SetControlledObject(nullptr);
        }
    }
    // The records are freed here, so LocalPlayer would dangle if it were not reset next.
    Players.clear();
    LocalPlayer = nullptr;
    HasLocalPlayer = false;
}

void CSession::AttachCameraToLocalPlayer()
{
    if (LocalPlayer && g_pGraphics)
    {
        g_pGraphics->GetCamera().AttachToPlayer(LocalPlayer->PlayerObject, LocalPlayer->GunObject);
    }
}

void CSession::Update()
{
    if (Host().GetGameState() == 0 || !g_pLevelManager || !g_pLevelManager->HasCurrentLevel())
    {
        return;
    }
    for (const std::unique_ptr<SPlayerInfo>& player : Players)
    {
        if (!player->PlayerObject)
        {
            SpawnPlayerObjects(player.get());
        }
    }
}

// A pose for an unknown id, or for a player whose body is not spawned yet, is dropped. Transform
// and motion are handled separately, so a body with only one of them still takes that part.
void CSession::OnPlayerTransform(const SPlayerTransformMessage& message)
{
    SPlayerInfo* player = FindPlayer(message.PlayerId);
    if (!player || !player->PlayerObject)
    {
        return;
    }
    if (NObject::TransformComponent* transform =
            player->PlayerObject->Get<NObject::TransformComponent>())
    {
        NObject::TransformHelpers::SetFromMatrix(message.World, *transform, 1.0f);
    }
    if (NObject::MotionComponent* motion = player->PlayerObject->Get<NObject::MotionComponent>())
    {
        motion->SetVelocity(message.Velocity);
    }
}

void CSession::OnPlayerAccepted(const SPlayerAcceptedMessage& message)
{
    IGameNetwork* network = Host().GetGameNetwork();
    // Only the host this machine is connected to may admit players into its session, and
    // with that switch it into the playing state.
    if (!network || message.SourceAddress == 0 ||
        message.SourceAddress != network->GetConnectedHostAddress())
    {
        return;
    }
    const std::uint32_t own = network->GetOwnAddress();
    if (message.DestinationAddress != own)
    {
        return;
    }
    // The same message announces both kinds of player: an address equal to this machine's own
    // means the local one, any other adds a remote record.
    const bool local = message.PlayerAddress == own;
    // The playing state is entered only if the record was really added, so a repeated acceptance,
    // refused for its duplicate id, does not enter it again.
    if (AddPlayer(message.Name, local, message.AcceptedPlayerId, message.PlayerAddress,
                  message.Color) &&
        local)
    {
        Host().EnterPlayingState();
    }
}

void CSession::HandleJoinRequest(const SJoinRequestMessage& message)
{
    if (Role != kRoleHost)
    {
        return;
    }
    // The next id not in the session.
    std::uint32_t id = NextPlayerId + 1;
    // With NextPlayerId 1 and ids 1 and 2 present, the search starts at 2, finds it taken and
    // gives 3. The test for 0 covers the wrap past the largest id, since AddPlayer refuses 0.
    while (id == 0 || FindPlayer(id))
    {
        ++id;
    }
    NextPlayerId = id;
    // The result can be ignored: the player is not local and the id is nonzero and free, so no
    // refusal applies.
    AddPlayer(message.Name, false, id, message.Address, RandomSaturatedColor());
}
