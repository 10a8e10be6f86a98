#pragma once
// The physics manager: gravity, the collision world, the time scale and the fixed-step
// accumulator. Once a frame it moves every object whose motion is active under gravity and
// drag in fixed steps of 1/60 s, finds contacts through the collision world and resolves
// them with impulses; the contacts stay readable until the next update. Drawn poses are
// interpolated between the last two steps.

#include "core/NMathTypes.h"
#include "physics/CollisionData.h"

#include <memory>
#include <optional>
#include <vector>

class CCollisionWorld;
namespace NGraphics
{
class IDebugDrawer;
}
namespace NObject
{
class CGameObject;
class TransformComponent;
class PhysicalProperties;
} // namespace NObject

class CPhysicsEngine
{
public:
    // The fixed step, 1 / 60.
    static const float kStep;
    // The frame time taken at most per update (after the time scale).
    static constexpr float kMaxFrameTime = 0.25f;
    static constexpr float kDefaultGravity = 9.81f;

    // The body lists of one update (rebuilt every update).
    struct BodyLists
    {
        using List = std::vector<NObject::CGameObject*>;
        // Moving rigid bodies: motion and a compound world set; they collide and get impulses.
        List Bodies;
        // Moved, never resolved against others in the body passes: motion with a single or
        // empty world set, or no collision component.
        List Movers;
        // Compound world sets that move / that do not.
        List DynamicColliders;
        List StaticColliders;
        // Single (swept) world sets.
        List SweptColliders;
        // Active motion and a transform: the poses the steps interpolate.
        List Interpolated;
        void Clear();
    };

    CPhysicsEngine();
    ~CPhysicsEngine();
    CPhysicsEngine(const CPhysicsEngine&) = delete;
    CPhysicsEngine& operator=(const CPhysicsEngine&) = delete;

    // Makes the gravity and the collision world; always true.
    bool Init();
    void Shutdown();
    // One frame of physics, reading the global frame delta.
    void Update();
    // The same for a given frame delta (tests and the benchmark drive it so).
    void Update(float frameDelta);

    void ClassifyBodies(BodyLists& lists);
    void IntegrateVelocity(NObject::CGameObject& body, float gravity, float step);
    void IntegratePosition(NObject::CGameObject& body, float step);
    // M^T x I^-1 x M with M the rotation of the transform.
    static NMath::Matrix GetWorldInverseInertia(const NObject::TransformComponent& transform,
                                                const NObject::PhysicalProperties& properties);
    // Inertia tensor of a box of dimensions a, b, c and the mass: diagonal m/12 (b^2 + c^2),
    // m/12 (a^2 + c^2), m/12 (a^2 + b^2), 1.
    static void ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass);

    // The editor's switch on an object's collision component.
    void SetForceUpdate(NObject::CGameObject* object, bool force);

    // Null before Init and after Shutdown.
    CCollisionWorld* GetWorld() { return World_.get(); }
    const CCollisionWorld* GetWorld() const { return World_.get(); }
    float GetGravity() const { return Gravity_.value_or(kDefaultGravity); }
    void SetGravity(float gravity);
    float GetTimeScale() const { return TimeScale_; }
    void SetTimeScale(float scale) { TimeScale_ = scale; }
    float GetAccumulator() const { return Accumulator_; }
    // Time simulated during the current frame, a multiple of the step.
    float GetSteppedTime() const { return SteppedTime_; }
    // Where the shapes are drawn when the world's bounding-shape switch is on (the
    // renderer sets it); null draws nothing.
    void SetDebugDrawer(NGraphics::IDebugDrawer* drawer) { DebugDrawer_ = drawer; }
    const BodyLists& GetLastBodyLists() const { return Lists_; }

private:
    struct SavedState
    {
        NMath::Vector3 Position;
        NMath::Quaternion Orientation;
        NMath::Vector3 Velocity;
        NMath::Vector3 AngularVelocity;
    };
    void SaveStates(const BodyLists::List& objects);
    void RestoreStates(const BodyLists::List& objects, bool velocities);
    void VelocityStep(const BodyLists::List& objects);
    void PositionStep(const BodyLists::List& objects);
    void RebuildAndUpdate(const BodyLists::List& dynamicColliders);
    void Step();

    std::optional<float> Gravity_;
    std::unique_ptr<CCollisionWorld> World_;
    float TimeScale_ = 1.0f;
    float Accumulator_ = 0.0f;
    float SteppedTime_ = 0.0f;
    NGraphics::IDebugDrawer* DebugDrawer_ = nullptr;
    BodyLists Lists_;
    std::vector<SavedState> Saved_;
};
