#pragma once
// Game messages: subsystems never call gameplay directly for gameplay events. The input
// stage, the collision responses, the renderer, the game logic itself and the network
// receiver build a record and post it into the game logic's queue (game/GameLogic.h), which
// hands each to the handler for its id once a frame. The queue owns a record until its
// handler has run; the record is then deleted, on every path.
//
// Every record here is a native struct owned through GameMessagePtr (one allocation, one
// type: the virtual destructor frees it as the type it was built as). Records 15 to 22 also
// have fixed little-endian wire layouts (game/GameMessageWire.h); the records that carry
// object pointers (9, 11 to 14, 23) are built and consumed in this process only and never
// go on the wire.

#include "core/NMathTypes.h"
#include "physics/Ray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace NObject
{
class CGameObject;
}

enum EGameMessageId : std::int32_t
{
    MSG_NONE = 0,
    MSG_PLAYER_MOVE = 1,
    MSG_PLAYER_LOOK = 2,
    MSG_FIRE = 3,
    MSG_UNUSED_4 = 4,
    MSG_UNUSED_5 = 5,
    MSG_WHEEL = 6,
    MSG_PAINT_KEYS = 7,
    MSG_SHOOTING_SOUND = 8,
    MSG_PAINT_HIT = 9,
    MSG_UNUSED_10 = 10,
    MSG_OBJECT_LEFT_LEVEL = 11,
    MSG_SURFACE_CONTACT = 12,
    MSG_ENEMY_CONTACT = 13,
    MSG_TRIGGER = 14,
    MSG_CHAT = 15,
    MSG_GAME_BROADCAST = 16,
    MSG_CONNECT = 17,
    MSG_FIRE_BULLET = 18,
    MSG_PLAYER_TRANSFORM = 19,
    MSG_PLAYER_ACCEPTED = 20,
    MSG_JOIN_REQUEST = 21,
    MSG_PLAYER_EVENT = 22,
    MSG_OBJECT_PAINTED = 23,
    MSG_COUNT = 24,
};

// The header every record begins with.
struct SGameMessage
{
    virtual ~SGameMessage() = default;
    SGameMessage(const SGameMessage&) = delete;
    SGameMessage& operator=(const SGameMessage&) = delete;

    // Records come from small fixed-size pools, not from the general heap: the input stage
    // alone posts a few every frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // The id that selects the handler. Read as signed: a bad id from anywhere is refused by
    // the dispatcher, never used as an index.
    std::int32_t Id = MSG_NONE;
    // The session player the record is about (messages 1, 2, 3, 18 and 19); 0 otherwise.
    std::uint32_t PlayerId = 0;
    // Given by the network layer to a reliable copy; 0 for records built locally.
    std::uint32_t Sequence = 0;

    // The id whose record type this object is, or -1 for a record without data: the
    // dispatcher hands a record to a handler that reads data only when the two agree.
    std::int32_t Layout() const { return Layout_; }

protected:
    SGameMessage(std::int32_t id, std::int32_t layout) : Id(id), Layout_(layout) {}

private:
    std::int32_t Layout_;
};

using GameMessagePtr = std::unique_ptr<SGameMessage>;

// A record of a type that has data: T::kId is its id and its layout.
template <std::int32_t IdValue>
struct SGameMessageOf : SGameMessage
{
    static constexpr std::int32_t kId = IdValue;
    SGameMessageOf() : SGameMessage(IdValue, IdValue) {}
};

// A record that carries nothing but its header (ids 0, 4, 5, 8, 10, 22 and any other).
struct SPlainMessage final : SGameMessage
{
    explicit SPlainMessage(std::int32_t id) : SGameMessage(id, -1) {}
};

// 1: the player's movement keys, posted every frame while the camera is attached to the
// player.
struct SMoveMessage final : SGameMessageOf<MSG_PLAYER_MOVE>
{
    // x sideways (+1 right, -1 left), y always 0, z forward (+1 forward, -1 back); 0 for
    // none or both.
    NMath::Vector3 Input;
    // Set on the frame the jump key goes down; carried, not read by the handler.
    bool Jump = false;
};

// 2: the mouse-look deltas, already scaled by the input stage.
struct SLookMessage final : SGameMessageOf<MSG_PLAYER_LOOK>
{
    float DeltaX = 0.0f;
    float DeltaY = 0.0f;
};

// 3: posted every frame in which a mouse button is held and the player may fire.
struct SFireMessage final : SGameMessageOf<MSG_FIRE>
{
    // The left button (the current paint) or the right button (white).
    bool Left = false;
};

// 6: the wheel moved this frame; the handler acts on the local player.
struct SWheelMessage final : SGameMessageOf<MSG_WHEEL>
{
    // 1 moved up (away from the user), 0 down.
    std::int32_t Up = 0;
};

// 7: some of the keys 1, 2, 3 went down this frame.
struct SPaintKeysMessage final : SGameMessageOf<MSG_PAINT_KEYS>
{
    // Bit 0 key 1 (green), bit 1 key 2 (red), bit 2 key 3 (blue).
    std::uint32_t Keys = 0;
};

// 9: a projectile or paint particle struck something.
struct SPaintHitMessage final : SGameMessageOf<MSG_PAINT_HIT>
{
    NObject::CGameObject* Projectile = nullptr;
    std::int32_t ProjectileBoundingId = 0;
    // Back along the contact normal, with the projectile's bounding id.
    Physics_::Ray PaintRay;
    NObject::CGameObject* Struck = nullptr;
    std::int32_t StruckBoundingId = 0;
    // The projectile's velocity reflected about the contact normal.
    NMath::Vector3 ReflectedVelocity;
    NMath::Vector3 Normal;
    // The contact point on the contact's first shape.
    NMath::Vector3 Point;
};

// 11: a moving object lies outside the level's death sphere.
struct SObjectLeftLevelMessage final : SGameMessageOf<MSG_OBJECT_LEFT_LEVEL>
{
    NObject::CGameObject* Object = nullptr;
};

// 12: a player or an enemy touches the environment.
struct SSurfaceContactMessage final : SGameMessageOf<MSG_SURFACE_CONTACT>
{
    NObject::CGameObject* Mover = nullptr;
    NObject::CGameObject* Environment = nullptr;
    // From the mover's position towards the environment.
    Physics_::Ray ContactRay;
};

// 13: an enemy touched a player.
struct SEnemyContactMessage final : SGameMessageOf<MSG_ENEMY_CONTACT>
{
    NObject::CGameObject* Enemy = nullptr;
};

// 14: a player touched a trigger (goal, checkpoint, pick-ups, death).
struct STriggerMessage final : SGameMessageOf<MSG_TRIGGER>
{
    NObject::CGameObject* Trigger = nullptr;
    std::int32_t BoundingId = 0;
};

// 15: a line of text for the console.
struct SChatMessage final : SGameMessageOf<MSG_CHAT>
{
    std::string Text;
};

// 16: a host announces itself (the network's own message).
struct SGameBroadcastMessage final : SGameMessageOf<MSG_GAME_BROADCAST>
{
    std::uint32_t GameVersion = 0;
    // IPv4, network byte order.
    std::uint32_t HostAddress = 0;
    // At most 16 characters on the wire.
    std::string HostName;
};

// 17: a connection request or acceptance (the network's own message).
struct SConnectMessage final : SGameMessageOf<MSG_CONNECT>
{
    // At most 16 characters on the wire.
    std::string SenderName;
    std::uint32_t SenderAddress = 0;
    std::uint32_t AddresseeAddress = 0;
};

// 18: a remote player's shot; PlayerId is the shooter.
struct SFireBulletMessage final : SGameMessageOf<MSG_FIRE_BULLET>
{
    NMath::Vector3 Position;
    // The handler multiplies it by 500 for the bullet's velocity.
    NMath::Vector3 Direction;
};

// 19: a remote player's pose; PlayerId names the player.
struct SPlayerTransformMessage final : SGameMessageOf<MSG_PLAYER_TRANSFORM>
{
    // Row-major, translation in the fourth row.
    NMath::Matrix World;
    NMath::Vector3 Velocity;
};

// 20: the host accepted a player into the session.
struct SPlayerAcceptedMessage final : SGameMessageOf<MSG_PLAYER_ACCEPTED>
{
    // IPv4 addresses, network byte order.
    std::uint32_t PlayerAddress = 0;
    std::uint32_t DestinationAddress = 0;
    // At most 15 characters on the wire (16 bytes with the terminator).
    std::string Name;
    std::uint32_t AcceptedPlayerId = 0;
    // A8R8G8B8.
    std::uint32_t Color = 0;
    // Not on the wire: the address the datagram came from, set by the receiving side (0 for
    // a record built locally). Only the host this machine is connected to is believed.
    std::uint32_t SourceAddress = 0;
};

// 21: a machine asks the host to join.
struct SJoinRequestMessage final : SGameMessageOf<MSG_JOIN_REQUEST>
{
    std::uint32_t Address = 0;
    std::string Name;
};

// 23: the renderer drew paint into the paint texture of an object that detects paint.
struct SObjectPaintedMessage final : SGameMessageOf<MSG_OBJECT_PAINTED>
{
    NObject::CGameObject* Object = nullptr;
};

// A new record of type T, fields at their defaults.
template <typename T>
std::unique_ptr<T> MakeGameMessage()
{
    return std::unique_ptr<T>(new T());
}
