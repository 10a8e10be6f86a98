#pragma once
// The one gameplay manager. It owns the game message queue and the table of the 24 message
// handlers, the square table of collision responses indexed by the collision types of the
// two shapes of a contact, the paint-effect tables, and the lists of objects that detect
// paint or carry buffs. Once a frame, in the game-logic stage, its Update reads the player's
// input, tests the level's death sphere, hands the physics step's contacts to their
// responses, runs paint detection and buffs, and drains the queue: every record is handed
// to the handler of its id and deleted.
//
// The player command handlers (movement, look, fire, paint choice, remote bullets) are in
// PlayerCommands.cpp; the player records they act on belong to the session (Session.h). The
// collision responses are in CollisionResponses.cpp, the handlers of paint hits, surface and
// enemy contacts, triggers and the death sphere in PaintHits.cpp, and paint and buff
// detection in PaintDetection.cpp.

#include "core/Globals.h"
#include "core/NMathTypes.h"
#include "game/GameMessages.h"
#include "game/PaintRayHit.h"
#include "graphics/PaintSplats.h"
#include "physics/CollisionData.h"
#include "physics/CollisionWorld.h"
#include "platform/graphics/Texture.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class IGameHost;
struct SPlayerInfo;
namespace NObject
{
class CGameObject;
}

class CGameLogic : public NGraphics::IPaintListener
{
public:
    static constexpr int kMessageCount = MSG_COUNT;
    static constexpr int kCollisionTypeCount = 7;

    // Movement of the player (OnPlayerMove).
    static constexpr float kGroundAcceleration = 700.0f;
    static constexpr float kAirControl = 0.05f;
    static constexpr float kGroundSpeedCap = 75.0f;
    static constexpr float kAirSpeedCap = 85.0f;
    static constexpr float kFrictionRate = 20.0f;
    static constexpr float kMaxFriction = 0.4f;
    static constexpr float kGroundNormal = 0.5f;
    // A remote player's bullet: direction x 500.
    static constexpr float kBulletSpeed = 500.0f;

    // Paint rays waiting for the next paint-hit pass at most (more are dropped: while the
    // device is lost the pass does not run and contacts would pile up).
    static constexpr std::size_t kMaxPendingPaintRays = 256;
    // A surface contact's ray carries no bounding id.
    static constexpr std::int32_t kNoBoundingId = 21;

    CGameLogic();
    ~CGameLogic() override;
    CGameLogic(const CGameLogic&) = delete;
    CGameLogic& operator=(const CGameLogic&) = delete;

    // Fills the handler, paint-effect and collision-response tables and becomes the
    // renderer's paint listener (g_pGraphics); always true.
    bool Init();
    // The layers above gameplay (handed down by the application at start-up); null: none.
    void SetHost(IGameHost* host) { Host_ = host; }

    // Appends the record to the back of the queue; the queue owns it from now on. Null is
    // ignored.
    void PostGameMessage(GameMessagePtr message);
    // A record that arrived from a peer (sourceAddress: the machine its datagram came
    // from): posted in its local form when the receive filter admits it
    // (GameMessageWire.h); false, and nothing posted, when it does not.
    bool PostReceivedRecord(const std::uint8_t* data, std::size_t size,
                            std::uint32_t sourceAddress);
    std::size_t GetQueuedMessageCount() const { return Queue_.size(); }
    // The records waiting, oldest first.
    const std::deque<GameMessagePtr>& GetQueuedMessages() const { return Queue_; }

    // The game-logic stage.
    void Update();
    // Hands every queued record to its handler, records posted meanwhile included.
    void DrainQueue();

    // The end-of-frame purge: drops the dead objects from the paint-detection and buff lists
    // and appends the objects registered since the previous purge.
    void UpdateComponentLists(const GameObjectList& paintDetection, const GameObjectList& buff);
    const GameObjectList& GetPaintDetectionObjects() const { return PaintDetectionObjects_; }
    const GameObjectList& GetBuffObjects() const { return BuffObjects_; }

    // A level load discards the rays that touched paintable objects in the frame.
    // Placeholder: paint detection keeps no pending rays yet, so there is nothing to drop.
    void DiscardPendingPaintRays() {}

    // ---- Player commands (PlayerCommands.cpp) -------------------------------------------
    // The pause key, the free camera and the play camera's pitch; while the console is
    // closed.
    void HandlePlayerInput();
    // The object's contacts with the environment whose normal points up against its gravity
    // (dot product above 0.5).
    void GetGroundContacts(CCollisionWorld::ContactQueue& out,
                           const NObject::CGameObject& object) const;
    bool HasGroundContact(const NObject::CGameObject& object) const;
    // One registered bullet ("ProxyBullet" on a client, else "TestBullet") at the position,
    // moving at the velocity, owned by the player id; null when it cannot be made.
    NObject::CGameObject* FireBullet(const NMath::Vector3& position, const NMath::Vector3& velocity,
                                     std::uint32_t owner);

    // ---- Message handlers: each consumes its record ------------------------------------
    void OnIgnoredMessage(const SGameMessage& message);
    void OnPlayerMove(const SMoveMessage& message);
    void OnPlayerLook(const SLookMessage& message);
    void OnFire(const SFireMessage& message);
    void OnWheel(const SWheelMessage& message);
    void OnPaintKeys(const SPaintKeysMessage& message);
    void OnShootingSound(const SGameMessage& message);
    void OnPaintHit(const SPaintHitMessage& message);
    void OnObjectLeftLevel(const SObjectLeftLevelMessage& message);
    void OnSurfaceContact(const SSurfaceContactMessage& message);
    void OnEnemyContact(const SEnemyContactMessage& message);
    void OnTrigger(const STriggerMessage& message);
    void OnChat(const SChatMessage& message);
    void OnGameBroadcast(const SGameBroadcastMessage& message);
    void OnConnectMessage(const SConnectMessage& message);
    void OnFireBullet(const SFireBulletMessage& message);
    void OnPlayerTransform(const SPlayerTransformMessage& message);
    void OnPlayerAccepted(const SPlayerAcceptedMessage& message);
    void OnJoinRequest(const SJoinRequestMessage& message);
    void OnPlayerEvent(const SGameMessage& message);
    void OnObjectPainted(const SObjectPaintedMessage& message);

    // ---- Collision responses: each reads one contact ----------------------------------
    using CollisionResponse = void (CGameLogic::*)(const Physics_::CollisionData& contact);
    // The response for a pair of collision types (either order); null when the pair has
    // none or a type is outside 0 to 6.
    CollisionResponse GetCollisionResponse(std::int32_t typeA, std::int32_t typeB) const;
    void OnCollisionRayMessage(const Physics_::CollisionData& contact);
    void OnCollisionReflectProjectile(const Physics_::CollisionData& contact);
    void OnCollisionReflectOriented(const Physics_::CollisionData& contact);
    void OnCollisionReflectParticle(const Physics_::CollisionData& contact);
    void OnCollisionObjectMessage(const Physics_::CollisionData& contact);
    void OnCollisionObjectIntMessage(const Physics_::CollisionData& contact);
    void OnCollisionInvisibleWall(const Physics_::CollisionData& contact);
    void OnCollisionNothing(const Physics_::CollisionData& contact);

    // out = v - n ((v . n)(k + 1)): with k = 1 the reflection of v about the normal n.
    static NMath::Vector3 Reflect(const NMath::Vector3& normal, const NMath::Vector3& v, float k);

    // ---- Paint hits (PaintHits.cpp) -------------------------------------------------------
    // A projectile or paint particle that struck a wall, the ground or a menu object: the
    // splat with its bubbles, one time in five a sound, and the projectile dies.
    void PaintSplat(const SPaintHitMessage& message, std::uint32_t colour);
    // Queues the splat on the object with the scale's two values each given a random sign
    // and a random angle.
    void AddTurnedSplat(NObject::CGameObject& object, const Physics_::Ray& ray,
                        const std::string& texture, std::uint32_t colour,
                        const NMath::Vector2& scale);
    // The enemy splash's clock (the steady clock; tests give their own).
    using ClockFunction = std::chrono::steady_clock::time_point (*)();
    void SetClock(ClockFunction now) { Now_ = now ? now : &std::chrono::steady_clock::now; }

    // ---- Paint and buff detection (PaintDetection.cpp) ------------------------------------
    // The renderer stamped paint on an object that detects paint: message 23.
    void OnPaintStamped(NObject::CGameObject& object) override;
    // Stores the contact of the mover with the touched object for the next paint-hit pass.
    void AddPaintRay(NObject::CGameObject& touched, NObject::CGameObject& mover,
                     const Physics_::Ray& ray);
    // Drops the pending paint rays (a level load).
    void ClearPendingPaintRays() { PendingPaintRays_.clear(); }
    const std::vector<SPaintRayHit>& GetPendingPaintRays() const { return PendingPaintRays_; }
    // The ray's texture coordinate on the object's mesh, (-1, -1) when it misses.
    static NMath::Vector2 RayToTextureCoord(const NObject::CGameObject& object,
                                            const Physics_::Ray& ray);
    // Reads the paint texture back once and hands each record, with the texels of the 3 x 3
    // block around its texture coordinate, to its mover's buff component.
    void BuffDetection(const NPlatform::TexturePtr& texture,
                       std::span<SPaintRayHit* const> records);
    // The reference whose black texels the texture covers best with paint (texels other than
    // the unpainted grey 25, 25, 25), when it covers at least 80 % of them; "NOT_FOUND"
    // otherwise. References of another size are skipped. bestPercent gets the best share.
    std::string DetectPaint(const std::map<std::string, NPlatform::TexturePtr>& references,
                            const NPlatform::TexturePtr& texture, float& bestPercent);
    // Level 0 of the texture as B, G, R, A bytes, rows from the top; false (logged) when it
    // cannot be read.
    static bool GetMipmapTexture(const NPlatform::TexturePtr& texture,
                                 std::vector<std::uint8_t>& texels);
    // The paint target of the object's paintable mesh, or null.
    static NPlatform::TexturePtr PaintTextureOf(const NObject::CGameObject& object);
    // Paint textures read back so far (buff and paint detection).
    std::uint64_t GetPaintReadbackCount() const { return PaintReadbacks_; }

    // ---- Paint effects ----------------------------------------------------------------
    using PaintEffect = void (CGameLogic::*)(NObject::CGameObject& object,
                                             NObject::CGameObject* prototype);
    const std::map<std::string, PaintEffect>& GetPaintEffects() const { return PaintEffects_; }
    // An effect of the game's own with the mask its paint must cover and the object whose
    // components it copies (the two built-in effects have neither).
    void RegisterPaintEffect(const std::string& name, PaintEffect effect,
                             NPlatform::TexturePtr reference, NObject::CGameObject* prototype);
    void EffectNotFound(NObject::CGameObject& object, NObject::CGameObject* prototype);
    void EffectReset(NObject::CGameObject& object, NObject::CGameObject* prototype);

private:
    // One entry of the handler table: the member to call and the record type it reads (-1
    // for handlers that read only the header).
    struct SHandler
    {
        void (*Call)(CGameLogic& logic, const SGameMessage& message) = nullptr;
        std::int32_t Layout = -1;
    };

    IGameHost& Host() const;
    void InitMessageHandlers();
    void InitPaintEffects();
    void LoadPaintTextures();
    void InitCollisionResponses();
    void SetResponse(std::int32_t typeA, std::int32_t typeB, CollisionResponse response);

    void TestDeathSphere();
    void RespondToContacts();
    // The projectile and particle responses: movingType says which side moves.
    void OnCollisionReflect(const Physics_::CollisionData& contact, std::int32_t movingType);
    void PostPaintHit(NObject::CGameObject& moving, std::int32_t movingBoundingId,
                      NObject::CGameObject* struck, std::int32_t struckBoundingId,
                      const Physics_::CollisionData& contact, const Physics_::Ray& ray);
    void SpawnPaintHitBubbles(const SPaintHitMessage& message, std::uint32_t colour);
    void SpawnCheckpointBubbles(const NObject::CGameObject& checkpoint);
    // The trigger leaves the level (destroyed directly while no level holds it).
    void RemoveTriggerObject(NObject::CGameObject& trigger);
    void DetectPaintUnderObjects();
    void ApplyPaintHits();
    void UpdateBuffComponents();
    void Dispatch(GameMessagePtr message);

    // The local player's record and object, when both exist.
    SPlayerInfo* LocalPlayerWithObject() const;
    // The player the record names, when it exists and has its object.
    SPlayerInfo* PlayerWithObject(std::uint32_t playerId) const;

    IGameHost* Host_ = nullptr;
    std::deque<GameMessagePtr> Queue_;
    std::array<SHandler, kMessageCount> Handlers_{};
    std::map<std::string, PaintEffect> PaintEffects_;
    GameObjectList PaintDetectionObjects_;
    GameObjectList BuffObjects_;
    std::unordered_map<std::string, NObject::CGameObject*> EffectPrototypes_;
    std::map<std::string, NPlatform::TexturePtr> ReferenceTextures_;
    std::array<CollisionResponse, kCollisionTypeCount * kCollisionTypeCount> Responses_{};

    // The paint rays in the order stored, and the pass's scratch.
    std::vector<SPaintRayHit> PendingPaintRays_;
    bool PaintRaysDropped_ = false;
    std::vector<std::uint32_t> RayOrder_;
    std::vector<SPaintRayHit*> RaysByTexture_;
    std::vector<std::uint8_t> Readback_, ReferenceTexels_;
    std::uint64_t PaintReadbacks_ = 0;

    ClockFunction Now_ = &std::chrono::steady_clock::now;
    bool SplashClockStarted_ = false;
    std::chrono::steady_clock::time_point LastSplash_;
};
