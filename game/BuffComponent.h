#pragma once
// Slot 13: the abilities that paint gives an object while it touches it. Each frame the game
// logic hands the component the colour samples read from the paint under each of the
// object's contacts (AddEntry); the samples vote for one of the three paints (UpdateEntries),
// which switches that paint's buff on and the others off; then one ability function per paint
// runs (RunCallbacks): green launches the object off the surface, red speeds it up, blue makes
// it stick to floors, walls and ceilings and turns it to stand on them.
//
// The state is public: the player's movement, the play camera, the head-up display and the
// stick arrow read it. A clone is a freshly made component: nothing carries over from the
// definition.

#include "core/NMathTypes.h"
#include "game/PaintRayHit.h"
#include "object/ComponentAlloc.h"

#include <array>
#include <cstdint>
#include <vector>

namespace NObject
{
class CGameObject;

class CBuffComponent : public IComponent
{
public:
    using SlotBase = CBuffComponent;
    static constexpr int32_t kSlot = COMPONENT_BUFF;
    // A buff component's abilities, called green, red, blue with the component and its object.
    using AbilityFunction = void (*)(CBuffComponent& buff, CGameObject& object);

    // A sample votes for a paint when its colour lies within this angle (radians) of the
    // paint's reference colour.
    static constexpr float kVoteAngle = 0.8f;

    CBuffComponent() = default;
    int32_t GetType() const final { return COMPONENT_BUFF; }
    KOV_COMPONENT_ALLOC(CBuffComponent, NMemory::FreshComponentAlloc<CBuffComponent>)

    // Keeps a copy of the record (its samples included) for this frame's vote.
    void AddEntry(const SPaintRayHit& record);
    // The vote over this frame's entries: every sample counts for each paint it lies close
    // to; the paint with the most votes wins (ties go to blue, then red); no votes, no buff.
    // The entries are emptied; the contacts that voted are kept for the abilities.
    void UpdateEntries();
    // The green, red and blue abilities in this order, then the voting contacts are dropped.
    void RunCallbacks(CGameObject& object);
    // The speed multiplier, a quarter of it while the object turns towards a surface.
    float GetSpeedMultiplier() const { return Turning ? SpeedMultiplier * 0.25f : SpeedMultiplier; }

    // A contact that voted: one per vote, in the order the votes were cast.
    struct SMatchedContact
    {
        int32_t TouchedObjectId = 0;
        NMath::Vector3 BackDirection;
    };

    // The object of the contact chosen last and the surface normal it gave.
    int32_t ContactObjectId = 0;
    NMath::Vector3 ContactNormal;
    // The buff that won the last vote (at most one is set).
    bool Green = false, Red = false, Blue = false;
    // 1 to 2: raised by red, taken back on the ground.
    float SpeedMultiplier = 1.0f;
    std::vector<SPaintRayHit> PendingEntries;
    std::vector<SMatchedContact> MatchedEntries;
    // Seconds since blue was last active (5 at the start, so that the first frames without
    // blue set gravity down).
    float UnstickTimer = 5.0f;
    float StickSoundTimer = 0.0f;
    // Seconds in the air, or jumping, without red: taken off the multiplier on landing.
    float SpeedDecayOwed = 0.0f;
    // Seconds since green was last active.
    float JumpIdleTimer = 5.0f;
    // A turn towards the sticking surface is under way.
    bool Turning = false;
    // The up direction the object turns to, the axis and the radians still to turn.
    NMath::Vector3 CurrentUp{0.0f, 1.0f, 0.0f};
    NMath::Vector3 TurnAxis;
    float TurnRemaining = 0.0f;

protected:
    std::array<AbilityFunction, 3> Abilities_{};
};

// The player's buff component: the three abilities.
class CPlayerBuffComponent final : public CBuffComponent
{
public:
    // The green launch: the speed along the launch direction becomes exactly this.
    static constexpr float kLaunchSpeed = 80.0f;
    // Red raises the multiplier by this much a second, up to kMaxSpeedMultiplier; it sinks at
    // the same rate on the ground without red.
    static constexpr float kSpeedRate = 2.0f;
    static constexpr float kMaxSpeedMultiplier = 2.0f;
    // Radians a second the object turns towards the sticking surface.
    static constexpr float kTurnRate = 2.5f;
    // Seconds without blue before gravity points down again.
    static constexpr float kUnstickDelay = 0.2f;
    // Seconds between the stick sounds while moving on blue.
    static constexpr float kStickSoundInterval = 0.6f;

    CPlayerBuffComponent();
    KOV_COMPONENT_ALLOC(CPlayerBuffComponent, NMemory::FreshComponentAlloc<CPlayerBuffComponent>)

    // Green: launches the object off the chosen contact's surface.
    static void UpdateGrab(CBuffComponent& buff, CGameObject& object);
    // Red: the speed multiplier.
    static void UpdateSpeed(CBuffComponent& buff, CGameObject& object);
    // Blue: gravity towards the surface and the turn to stand on it; off blue, back upright.
    static void UpdateStick(CBuffComponent& buff, CGameObject& object);
    // The voting contact most inclined from the object's up axis becomes the contact (the
    // object's own up axis and id 0 when none is).
    static void FindGrabTarget(CBuffComponent& buff, const CGameObject& object);
    // One frame of the turn towards the current up direction.
    static void UpdateSpin(CBuffComponent& buff, CGameObject& object);
};
} // namespace NObject

class CDefinitionReader;

namespace NGame
{
// Puts the "BuffComponent" reader into the object factory's table.
void RegisterBuffComponentReader(CDefinitionReader& reader);
} // namespace NGame
