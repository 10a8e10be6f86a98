/*
 * Runs the game logic's frame around one message queue. Each update turns player input, objects
 * outside the level and physics contacts into work for this queue, which is drained at the end
 * through a table of handlers indexed by message id. Records received from the network join the
 * same queue once decoded. A second table, indexed by a pair of collision types, picks the
 * response to a contact. Init fills both tables, so it has to run before the first update.
 */
#include "game/GameLogic.h"

#include "core/GameSettings.h"
#include "core/ReportHelpers.h"
#include "game/GameHost.h"
#include "game/GameMessageWire.h"
#include "game/GameNetwork.h"
#include "game/LevelManager.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "object/ComponentType.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionCategories.h"
#include "physics/PhysicsEngine.h"
#include "physics/Sphere.h"

namespace
{
constexpr const char* kEffectNotFound = "NOT_FOUND";
constexpr const char* kEffectReset = "RESET";

// The table's entry for a handler that reads a record of type T.
template <typename T, void (CGameLogic::*Member)(const T&)>
void CallWith(CGameLogic& logic, const SGameMessage& message)
{
    (logic.*Member)(static_cast<const T&>(message));
}

// The test reads through each pointer, so a list must be purged before its dead objects are freed.
void RemoveDead(GameObjectList& list)
{
    list.remove_if([](const NObject::CGameObject* object) { return object->IsDead(); });
}
} // namespace

CGameLogic::CGameLogic() = default;

// Records still queued at shutdown are dropped with the queue.
CGameLogic::~CGameLogic()
{
    // Unregisters only itself: a listener set by someone else since then stays in place, while
    // graphics is not left with a pointer to a destroyed logic.
    if (g_pGraphics && g_pGraphics->GetPaintListener() == this)
    {
        g_pGraphics->SetPaintListener(nullptr);
    }
}

// Callers can chain on the result without a null test, but the network it hands out may still be
// null.
IGameHost& CGameLogic::Host() const
{
    return Host_ ? *Host_ : NullGameHost();
}

// The paint listener is registered last, so graphics can call back only into a logic whose tables
// are filled.
bool CGameLogic::Init()
{
    InitMessageHandlers();
    InitPaintEffects();
    InitCollisionResponses();
    if (g_pGraphics)
    {
        g_pGraphics->SetPaintListener(this);
    }
    return true;
}

void CGameLogic::InitMessageHandlers()
{
    using L = CGameLogic;
    // Ids that get no entry below keep a null call, which Dispatch reports as invalid.
    Handlers_ = {};
    // Layout -1 switches off the layout check. That suits handlers that take the base record,
    // since they read no fields of a derived type.
    auto plain = [this](int id, void (*call)(CGameLogic&, const SGameMessage&)) {
        Handlers_[std::size_t(id)] = {call, -1};
    };
    // The record's layout must equal the id it is registered under. CallWith casts without a check
    // of its own, so this match is what keeps a handler from reading a record of another type.
    auto typed = [this](int id, void (*call)(CGameLogic&, const SGameMessage&)) {
        Handlers_[std::size_t(id)] = {call, id};
    };

    for (int id : {MSG_NONE, MSG_UNUSED_4, MSG_UNUSED_5})
    {
        plain(id, &CallWith<SGameMessage, &L::OnIgnoredMessage>);
    }
    typed(MSG_PLAYER_MOVE, &CallWith<SMoveMessage, &L::OnPlayerMove>);
    typed(MSG_PLAYER_LOOK, &CallWith<SLookMessage, &L::OnPlayerLook>);
    typed(MSG_FIRE, &CallWith<SFireMessage, &L::OnFire>);
    typed(MSG_WHEEL, &CallWith<SWheelMessage, &L::OnWheel>);
    typed(MSG_PAINT_KEYS, &CallWith<SPaintKeysMessage, &L::OnPaintKeys>);
    plain(MSG_SHOOTING_SOUND, &CallWith<SGameMessage, &L::OnShootingSound>);
    typed(MSG_PAINT_HIT, &CallWith<SPaintHitMessage, &L::OnPaintHit>);
    // 10 has no handler: nothing builds it, and a record of it is refused as invalid.
    typed(MSG_OBJECT_LEFT_LEVEL, &CallWith<SObjectLeftLevelMessage, &L::OnObjectLeftLevel>);
    typed(MSG_SURFACE_CONTACT, &CallWith<SSurfaceContactMessage, &L::OnSurfaceContact>);
    typed(MSG_ENEMY_CONTACT, &CallWith<SEnemyContactMessage, &L::OnEnemyContact>);
    typed(MSG_TRIGGER, &CallWith<STriggerMessage, &L::OnTrigger>);
    typed(MSG_CHAT, &CallWith<SChatMessage, &L::OnChat>);
    typed(MSG_GAME_BROADCAST, &CallWith<SGameBroadcastMessage, &L::OnGameBroadcast>);
    typed(MSG_CONNECT, &CallWith<SConnectMessage, &L::OnConnectMessage>);
    typed(MSG_FIRE_BULLET, &CallWith<SFireBulletMessage, &L::OnFireBullet>);
    typed(MSG_PLAYER_TRANSFORM, &CallWith<SPlayerTransformMessage, &L::OnPlayerTransform>);
    typed(MSG_PLAYER_ACCEPTED, &CallWith<SPlayerAcceptedMessage, &L::OnPlayerAccepted>);
    typed(MSG_JOIN_REQUEST, &CallWith<SJoinRequestMessage, &L::OnJoinRequest>);
    plain(MSG_PLAYER_EVENT, &CallWith<SGameMessage, &L::OnPlayerEvent>);
    typed(MSG_OBJECT_PAINTED, &CallWith<SObjectPaintedMessage, &L::OnObjectPainted>);
}

void CGameLogic::InitPaintEffects()
{
    PaintEffects_.clear();
    PaintEffects_[kEffectNotFound] = &CGameLogic::EffectNotFound;
    PaintEffects_[kEffectReset] = &CGameLogic::EffectReset;
    // Walks the effect names, so the effects must be registered before this call.
    LoadPaintTextures();
    EffectPrototypes_.clear();
    EffectPrototypes_[kEffectNotFound] = nullptr;
}

void CGameLogic::LoadPaintTextures()
{
    // Only effects of their own have mask textures; the two built-in ones have none.
    ReferenceTextures_.clear();
    for (const auto& [name, effect] : PaintEffects_)
    {
        if (name == kEffectNotFound || name == kEffectReset || !g_pGraphics)
        {
            continue;
        }
        // A texture that cannot be found gets no entry at all, so the map holds no null textures.
        if (NPlatform::TexturePtr texture = g_pGraphics->GetTexture(name))
        {
            ReferenceTextures_[name] = texture;
        }
    }
}

// Stores the response under both orders of the pair, since a contact may list its shapes either
// way round. In a table 8 types wide, types 1 and 3 would fill slots 11 and 25. The response must
// therefore work out for itself which side is which. The types are not range-checked here.
void CGameLogic::SetResponse(std::int32_t typeA, std::int32_t typeB, CollisionResponse response)
{
    Responses_[std::size_t(typeA * kCollisionTypeCount + typeB)] = response;
    Responses_[std::size_t(typeB * kCollisionTypeCount + typeA)] = response;
}

void CGameLogic::InitCollisionResponses()
{
    using NObject::ENEMY;
    using NObject::ENVIRONMENT;
    using NObject::INVISIBLE_WALL;
    using NObject::PARTICLE;
    using NObject::PLAYER;
    using NObject::PROJECTILE;
    using NObject::TRIGGER;
    // Pairs not set below stay null and their contacts are passed over, for example a projectile
    // touching a projectile.
    Responses_ = {};
    SetResponse(ENVIRONMENT, PLAYER, &CGameLogic::OnCollisionRayMessage);
    SetResponse(ENVIRONMENT, ENEMY, &CGameLogic::OnCollisionRayMessage);
    SetResponse(ENVIRONMENT, PROJECTILE, &CGameLogic::OnCollisionReflectProjectile);
    SetResponse(PLAYER, PROJECTILE, &CGameLogic::OnCollisionReflectProjectile);
    SetResponse(PROJECTILE, ENEMY, &CGameLogic::OnCollisionReflectProjectile);
    // The ray of this response is turned according to the side the particle is on; the other paint
    // contacts build theirs from the contact normal alone.
    SetResponse(ENVIRONMENT, PARTICLE, &CGameLogic::OnCollisionReflectOriented);
    SetResponse(PLAYER, PARTICLE, &CGameLogic::OnCollisionReflectParticle);
    SetResponse(ENEMY, PARTICLE, &CGameLogic::OnCollisionReflectParticle);
    SetResponse(PLAYER, ENEMY, &CGameLogic::OnCollisionObjectMessage);
    SetResponse(PLAYER, TRIGGER, &CGameLogic::OnCollisionObjectIntMessage);
    SetResponse(PLAYER, INVISIBLE_WALL, &CGameLogic::OnCollisionInvisibleWall);
    SetResponse(PLAYER, PLAYER, &CGameLogic::OnCollisionNothing);
    SetResponse(ENEMY, ENEMY, &CGameLogic::OnCollisionNothing);
}

CGameLogic::CollisionResponse CGameLogic::GetCollisionResponse(std::int32_t typeA,
                                                               std::int32_t typeB) const
{
    // Without the test on each type, a bad pair could land on another pair's slot: in a table 8
    // wide, (0, 8) would read slot 8, which belongs to (1, 0). Out of range gives null, the same
    // answer as a pair without a response.
    if (typeA < 0 || typeA >= kCollisionTypeCount || typeB < 0 || typeB >= kCollisionTypeCount)
    {
        return nullptr;
    }
    return Responses_[std::size_t(typeA * kCollisionTypeCount + typeB)];
}

void CGameLogic::PostGameMessage(GameMessagePtr message)
{
    // Null is dropped here, which lets Dispatch read the id without a test.
    if (message)
    {
        Queue_.push_back(std::move(message));
    }
}

// A record that cannot be decoded returns false and leaves the queue untouched. A decoded one
// waits its turn behind the messages already queued.
bool CGameLogic::PostReceivedRecord(const std::uint8_t* data, std::size_t size,
                                    std::uint32_t sourceAddress)
{
    GameMessagePtr message = NGameWire::DecodeReceived(data, size, sourceAddress);
    if (!message)
    {
        return false;
    }
    PostGameMessage(std::move(message));
    return true;
}

void CGameLogic::Update()
{
    // An open console holds back only the player's input; contacts, paint and messages go on.
    if (!Host().IsConsoleOpen())
    {
        HandlePlayerInput();
    }
    TestDeathSphere();
    RespondToContacts();
    DetectPaintUnderObjects();
    // Paint is read back from the paint textures, which a lost device does not have.
    if (!g_Settings.bDeviceLost)
    {
        ApplyPaintHits();
        UpdateBuffComponents();
    }
    // Drained last, and also while the device is lost, so what the steps above have posted is
    // handled in this same frame.
    DrainQueue();
}

void CGameLogic::TestDeathSphere()
{
    Physics_::Sphere sphere;
    // The pointers are tested first because the last condition calls through the level manager; it
    // also fills the sphere. A level without a death sphere ends the test here.
    if (!g_pLevelManager || !g_pObjectFactory || !g_pLevelManager->GetDeathSphere(sphere))
    {
        return;
    }
    for (NObject::CGameObject* object : g_pObjectFactory->GetComponents(NObject::COMPONENT_MOTION))
    {
        const NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
        if (transform && !sphere.ContainsPoint(transform->GetPosition()))
        {
            // Posted rather than acted on, so the component list does not change while it is being
            // walked. An object that stays outside gets a new message every frame.
            auto message = MakeGameMessage<SObjectLeftLevelMessage>();
            message->Object = object;
            PostGameMessage(std::move(message));
        }
    }
}

void CGameLogic::RespondToContacts()
{
    const CCollisionWorld* world = g_pPhysics ? g_pPhysics->GetWorld() : nullptr;
    if (!world)
    {
        return;
    }
    for (const Physics_::CollisionData& contact : world->GetContacts())
    {
        // The table gives a member function pointer, or null for a pair that has no consequence.
        if (const CollisionResponse response =
                GetCollisionResponse(contact.collisionTypeA, contact.collisionTypeB))
        {
            (this->*response)(contact);
        }
    }
}

void CGameLogic::DrainQueue()
{
    // Runs until the queue is empty, so messages posted by a handler are handled in the same
    // frame, after those already waiting: with A and B queued and A posting C, the order is A, B,
    // C. Handlers that kept posting to each other would never let the frame end.
    while (!Queue_.empty())
    {
        // The record is taken out before it is dispatched, so a handler is free to append to the
        // queue.
        GameMessagePtr message = std::move(Queue_.front());
        Queue_.pop_front();
        Dispatch(std::move(message));
    }
}

void CGameLogic::Dispatch(GameMessagePtr message)
{
    const std::int32_t id = message->Id;
    // The range is tested before the cast to an unsigned index, which would turn a negative id
    // into a huge one.
    if (id >= 0 && id < kMessageCount)
    {
        const SHandler& handler = Handlers_[std::size_t(id)];
        if (handler.Call && (handler.Layout < 0 || handler.Layout == message->Layout()))
        {
            handler.Call(*this, *message);
            return; // the record goes with `message`
        }
    }
    // Reached by an id out of range, an id without a handler and a record of the wrong layout. The
    // record is dropped and the loop goes on.
    LogError("Invalid Message received by Game Logic");
}

void CGameLogic::UpdateComponentLists(const GameObjectList& paintDetection,
                                      const GameObjectList& buff)
{
    // Dead objects leave before the new ones are appended. Nothing looks for duplicates, so an
    // object passed in twice is listed twice.
    RemoveDead(PaintDetectionObjects_);
    PaintDetectionObjects_.insert(PaintDetectionObjects_.end(), paintDetection.begin(),
                                  paintDetection.end());
    RemoveDead(BuffObjects_);
    BuffObjects_.insert(BuffObjects_.end(), buff.begin(), buff.end());
}

// ---- Handlers of this file --------------------------------------------------------------

void CGameLogic::OnIgnoredMessage(const SGameMessage& /*message*/) {}

// Does nothing, but its place in the table keeps this message from being logged as invalid.
void CGameLogic::OnPlayerEvent(const SGameMessage& /*message*/) {}

void CGameLogic::OnChat(const SChatMessage& message)
{
    ConsolePrint(message.Text);
}

void CGameLogic::OnGameBroadcast(const SGameBroadcastMessage& message)
{
    // Before a network role is chosen there is no one to pass the broadcast to, and it is dropped
    // without a report.
    if (IGameNetwork* network = Host().GetGameNetwork())
    {
        network->OnGameBroadcast(message);
    }
}

void CGameLogic::OnConnectMessage(const SConnectMessage& message)
{
    if (IGameNetwork* network = Host().GetGameNetwork())
    {
        network->OnConnectMessage(message);
    }
}

void CGameLogic::OnPlayerTransform(const SPlayerTransformMessage& message)
{
    // Without a session the message is dropped silently; the same holds for the two handlers
    // below.
    if (g_pSession)
    {
        g_pSession->OnPlayerTransform(message);
    }
}

void CGameLogic::OnPlayerAccepted(const SPlayerAcceptedMessage& message)
{
    if (g_pSession)
    {
        g_pSession->OnPlayerAccepted(message);
    }
}

void CGameLogic::OnJoinRequest(const SJoinRequestMessage& message)
{
    if (g_pSession)
    {
        g_pSession->HandleJoinRequest(message);
    }
}

// Players touching players, and enemies touching enemies, have no consequence.
void CGameLogic::OnCollisionNothing(const Physics_::CollisionData& /*contact*/) {}
