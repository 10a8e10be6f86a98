#pragma once
// What the behaviours ask of the game above them: the session's local player, the game
// logic's ground contacts, the head-up display, the particle system and the application's
// frame timer. Those subsystems sit above this one, so the application implements this
// interface over them and hands it down at start-up (SetGameServices). Without one, every
// behaviour acts as if there were no local player, no contacts and no particles.

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "physics/CollisionData.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NObject
{
class CGameObject;
}

namespace NAI
{
// A burst of particles as a behaviour describes it; the particle system's spawn function
// turns it into particles. Angles are in radians; each range is drawn between its two ends.
struct SParticleBurst
{
    struct Range
    {
        float Min = 0.0f, Max = 0.0f;
    };

    std::int32_t Count = 0;
    float SpanAngle = 0.0f;
    Range Radius;
    Range Speed;
    Range Size{1.0f, 1.0f};
    Range StartingAngle;
    Range RotationSpeed;
    NMath::Vector3 Origin;
    NMath::Vector3 Direction;
    NMath::Vector3 Acceleration;
    Range Life;
    float ParticleConstant = 1.0f;
    NMath::ColorF StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Never empty when spawned: each particle takes one at random.
    std::vector<NPlatform::TexturePtr> Textures;
    NPlatform::IntRect Rect;
    float Width = 1.0f, Height = 1.0f;
    // Registered update-function names joined by "," ("gravity,spiral,ColorLerp").
    std::string UpdateFunctions;
};

// What an object's buff component says of the stick ability (blue paint).
struct SStickState
{
    // The object sticks to a surface now, and to which object.
    bool Sticking = false;
    std::int32_t StuckObjectId = 0;
    // Seconds since the object last stuck to a surface.
    float SecondsSinceStuck = 1.0e9f;
};

class IGameServices
{
public:
    virtual ~IGameServices() = default;

    // ---- The session's local player (false, null or 0 while there is none).
    virtual bool HasLocalPlayer() const = 0;
    virtual NObject::CGameObject* GetLocalPlayerObject() const = 0;
    virtual bool LocalPlayerHasGun() const = 0;
    virtual void SetLocalPlayerHasGun(bool hasGun) = 0;
    virtual void SetLocalPlayerGunReady(bool ready) = 0;
    // Bit 0 green, bit 1 red, bit 2 blue (the pick-ups set them).
    virtual std::uint32_t GetLocalPlayerUnlockedPaints() const = 0;
    virtual void SetLocalPlayerCurrentPaint(int paint) = 0;
    virtual std::uint32_t GetLocalPlayerColor() const = 0;
    // The player's colour, which also tints its player and gun objects.
    virtual void SetLocalPlayerColor(std::uint32_t color) = 0;

    // ---- The game logic: the object's contacts with the environment whose normal points
    // up against its gravity (collision records of this frame's physics step).
    virtual void GetGroundContacts(const NObject::CGameObject& object,
                                   std::vector<Physics_::CollisionData>& contacts) const = 0;
    virtual bool HasGroundContact(const NObject::CGameObject& object) const = 0;

    // ---- The buff component (abilities of paint): false when the object has none.
    virtual bool GetStickState(const NObject::CGameObject& object, SStickState& state) const = 0;

    // ---- The head-up display.
    virtual bool IsHudVisible() const = 0;

    // ---- The particle system.
    virtual bool HasParticleUpdateFunction(const std::string& name) const = 0;
    virtual bool HasParticleSpawnFunction(const std::string& name) const = 0;
    // Spawns the burst with the named spawn function ("suckingsphere", ...); nothing for a
    // name that is not one.
    virtual void SpawnParticles(const SParticleBurst& burst, const std::string& spawnFunction) = 0;

    // ---- The application: the time spent loading is not counted as frame time.
    virtual void RestampFrameTimer() = 0;
};

// Null until the application installs its own (and in tests that install none).
IGameServices* GetGameServices();
void SetGameServices(IGameServices* services);
} // namespace NAI
