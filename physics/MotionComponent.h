#pragma once
// Slot 1: what the physics step needs to move an object: linear and angular velocity, the
// object's own gravity (direction and scale), a quadratic drag coefficient and an active
// flag; and the force the integrator evaluates.

#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

namespace NObject
{
class PhysicalProperties;

class IMotionComponent : public IComponent
{
public:
    virtual NMath::Vector3 GetVelocity() const = 0;
    virtual void SetVelocity(const NMath::Vector3& velocity) = 0;
    // The angular velocity, radians per second about each axis.
    virtual NMath::Vector3 GetVector2() const = 0;
    virtual void SetVector2(const NMath::Vector3& angularVelocity) = 0;
    // The gravity scale.
    virtual float GetScalar() const = 0;
    virtual void SetScalar(float gravityScale) = 0;
    // The gravity direction.
    virtual const NMath::Vector3& GetDirection() const = 0;
    virtual void SetDirection(const NMath::Vector3& direction) = 0;
    virtual float GetDrag() const = 0;
    virtual void SetDrag(float drag) = 0;
    // The active flag: only active motion is integrated and interpolated.
    virtual bool GetFlag() const = 0;
    virtual void SetFlag(bool active) = 0;
    // The force on the object, with the drag taken at velocity + velocityOffset.
    virtual NMath::Vector3 GetForce(const PhysicalProperties& properties, float gravity,
                                    const NMath::Vector3& velocityOffset) const = 0;
    // The torque on the object.
    virtual NMath::Vector3 GetBaseVector(const PhysicalProperties& properties,
                                         const NMath::Vector3& angularOffset) const = 0;
};

class MotionComponent : public IMotionComponent
{
public:
    using SlotBase = MotionComponent;
    static constexpr int32_t kSlot = COMPONENT_MOTION;

    MotionComponent(float gravityScale, float drag) : GravityScale_(gravityScale), Drag_(drag) {}

    KOV_COMPONENT(MotionComponent, COMPONENT_MOTION)

    NMath::Vector3 GetVelocity() const override { return Velocity_; }
    void SetVelocity(const NMath::Vector3& velocity) override { Velocity_ = velocity; }
    NMath::Vector3 GetVector2() const override { return AngularVelocity_; }
    void SetVector2(const NMath::Vector3& angularVelocity) override
    {
        AngularVelocity_ = angularVelocity;
    }
    float GetScalar() const override { return GravityScale_; }
    void SetScalar(float gravityScale) override { GravityScale_ = gravityScale; }
    const NMath::Vector3& GetDirection() const override { return GravityDirection_; }
    void SetDirection(const NMath::Vector3& direction) override { GravityDirection_ = direction; }
    float GetDrag() const override { return Drag_; }
    void SetDrag(float drag) override { Drag_ = drag; }
    bool GetFlag() const override { return Active_; }
    void SetFlag(bool active) override { Active_ = active; }

    NMath::Vector3 GetForce(const PhysicalProperties& properties, float gravity,
                            const NMath::Vector3& velocityOffset) const override;
    // Always zero: angular velocity changes only through impulses.
    NMath::Vector3 GetBaseVector(const PhysicalProperties& properties,
                                 const NMath::Vector3& angularOffset) const override;

    // Gravity of mass * g * scale along the gravity direction, minus a drag of
    // drag * |u|^2 / 2 against u = velocity + offset (none when drag <= 0).
    NMath::Vector3 ComputeForce(float mass, float gravity,
                                const NMath::Vector3& velocityOffset) const;

private:
    NMath::Vector3 Velocity_;
    NMath::Vector3 AngularVelocity_;
    NMath::Vector3 GravityDirection_{0.0f, -1.0f, 0.0f};
    float GravityScale_ = 1.0f;
    float Drag_ = 0.0f;
    bool Active_ = true;
};

// Velocities relative to a parent object's motion, looked up by id on every access (a
// rider on a moving platform keeps the platform's velocity). The inherited fields hold the
// local values.
class RelativeMotionComponent : public MotionComponent
{
public:
    enum Mode : int32_t
    {
        MODE_NONE = 0,
        MODE_VELOCITY = 1,
        MODE_ANGULAR = 2,
        MODE_BOTH = 3,
    };

    RelativeMotionComponent(float gravityScale, float drag);

    KOV_COMPONENT_ALLOC(RelativeMotionComponent, NMemory::ComponentAlloc<RelativeMotionComponent>)

    NMath::Vector3 GetVelocity() const override;
    // Without a resolvable parent in a velocity mode, stores w and falls back to mode 0.
    void SetVelocity(const NMath::Vector3& velocity) override;
    NMath::Vector3 GetVector2() const override;
    void SetVector2(const NMath::Vector3& angularVelocity) override;

    // Keeps the world velocities across the change; an id that names no object becomes 0.
    // A parent whose chain of parents leads back to this motion is refused (logged) and
    // nothing changes.
    void Attach(int32_t parentId);
    // Without a resolvable parent the mode becomes 0 whatever was asked.
    void SetMode(int32_t mode);

    int32_t GetParentId() const { return ParentId_; }
    int32_t GetMode() const { return Mode_; }

private:
    const MotionComponent* ResolveParent() const;
    // Whether following parentId and its parents' parents reaches this motion.
    bool ParentChainReaches(int32_t parentId) const;

    int32_t ParentId_ = 0;
    int32_t Mode_ = MODE_NONE;
};
} // namespace NObject
