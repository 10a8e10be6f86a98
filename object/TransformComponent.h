#pragma once
// Slot 0: an object's pose. Position, orientation (kept both as a quaternion and as a
// rotation matrix), uniform scale, and the snapshots the physics step uses so that the
// renderer can draw a pose interpolated between the last two fixed steps.

#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

namespace NObject
{
class ITransformComponent : public IComponent
{
public:
    virtual NMath::Vector3 GetPosition() const = 0;
    virtual void SetPosition(const NMath::Vector3& position) = 0;
    virtual NMath::Quaternion GetOrientation() const = 0;
    virtual void SetRotationMatrix(const NMath::Matrix& rotation) = 0;
    virtual void SetOrientation(const NMath::Quaternion& orientation) = 0;
    virtual NMath::Matrix GetMatrix() const = 0;
    virtual float GetScale() const = 0;
    virtual void SetScale(float scale) = 0;
    virtual void BeginInterpolation() = 0;
    virtual void Interpolate(float t) = 0;
    virtual void RestoreSaved() = 0;
};

class TransformComponent : public ITransformComponent
{
public:
    using SlotBase = TransformComponent;
    static constexpr int32_t kSlot = COMPONENT_TRANSFORM;

    TransformComponent() = default;

    KOV_COMPONENT(TransformComponent, COMPONENT_TRANSFORM)

    NMath::Vector3 GetPosition() const override { return Position_; }
    // Stores the position and forgets the saved one.
    void SetPosition(const NMath::Vector3& position) override;
    NMath::Quaternion GetOrientation() const override { return Orientation_; }
    // Stores the matrix unchanged; the orientation becomes its (normalised) quaternion.
    void SetRotationMatrix(const NMath::Matrix& rotation) override;
    // Stores the quaternion unchanged; the matrix becomes its rotation.
    void SetOrientation(const NMath::Quaternion& orientation) override;
    NMath::Matrix GetMatrix() const override { return Rotation_; }
    float GetScale() const override { return Scale_; }
    // Values of 0 or less become 1.
    void SetScale(float scale) override;

    // Start of an interpolation span: the saved pose (taken now if not yet valid) becomes
    // the span's start.
    void BeginInterpolation() override;
    // Pose := previous + (saved - previous) * t (slerp for the orientation). Nothing until
    // BeginInterpolation has run.
    void Interpolate(float t) override;
    // Puts back the saved pose of the last step.
    void RestoreSaved() override;

    // Takes the snapshots that are not valid yet.
    void SaveState();
    // Rz(c) x Ry(b) x Rx(a) (radians), stored as the local rotation whatever the class.
    void SetRotationEuler(float a, float b, float c);

    bool IsInterpolating() const { return Interpolating_; }

private:
    NMath::Matrix Rotation_;
    NMath::Quaternion Orientation_;
    NMath::Quaternion PreviousOrientation_;
    NMath::Quaternion SavedOrientation_;
    NMath::Vector3 Position_;
    NMath::Vector3 PreviousPosition_;
    NMath::Vector3 SavedPosition_;
    float Scale_ = 1.0f;
    bool Interpolating_ = false;
    bool PositionSaved_ = false;
    bool OrientationSaved_ = false;
};

// A pose relative to a parent object, looked up by id on every access, so that an object
// can ride another. The inherited fields hold the local pose; the virtual operations
// convert between local and world. A parent that is gone (or has no transform) makes the
// component act as mode 0: local and world are the same.
class RelativeTransformComponent : public TransformComponent
{
public:
    enum Mode : int32_t
    {
        MODE_NONE = 0,
        MODE_POSITION = 1,
        MODE_ORIENTATION = 2,
        MODE_BOTH = 3, // the full parent frame
    };

    RelativeTransformComponent() = default;

    KOV_COMPONENT_ALLOC(RelativeTransformComponent,
                        NMemory::ComponentAlloc<RelativeTransformComponent>)

    NMath::Vector3 GetPosition() const override;
    void SetPosition(const NMath::Vector3& position) override;
    NMath::Quaternion GetOrientation() const override;
    void SetRotationMatrix(const NMath::Matrix& rotation) override;
    void SetOrientation(const NMath::Quaternion& orientation) override;
    NMath::Matrix GetMatrix() const override;

    // These keep the world pose across the change. An id that names no object becomes 0;
    // without a parent the mode becomes 0. A parent whose chain of parents leads back to
    // this transform is refused (logged) and nothing changes.
    void Attach(int32_t parentId);
    void AttachToObject(const class CGameObject* parent);
    // Without a resolvable parent the mode becomes 0 whatever was asked.
    void SetMode(int32_t mode);

    int32_t GetParentId() const { return ParentId_; }
    int32_t GetMode() const { return Mode_; }

private:
    // The parent's transform, or null when the id does not resolve.
    const TransformComponent* ResolveParent() const;
    // Whether following parentId and its parents' parents reaches this transform.
    bool ParentChainReaches(int32_t parentId) const;

    int32_t ParentId_ = 0;
    int32_t Mode_ = MODE_NONE;
};

// Axes, world matrices and orientations of any transform component.
namespace TransformHelpers
{
// The object's right, up and forward directions in world space.
NMath::Vector3 GetAxisX(const TransformComponent& transform);
NMath::Vector3 GetAxisY(const TransformComponent& transform);
NMath::Vector3 GetAxisZ(const TransformComponent& transform);
// The rotation matrix with the position as its translation row and the scale applied to
// its three diagonal elements only. Rendering, physics, picking and paint all use this
// one function, so a rotated object with a scale other than 1 is sheared the same way
// everywhere; authored data keeps scale 1 on rotated objects.
NMath::Matrix GetWorldMatrix(const TransformComponent& transform);
// Turns the object's forward axis to the direction, keeping its up axis as the hint.
void LookInDirection(TransformComponent& transform, const NMath::Vector3& direction);
// Rz(c) x Ry(b) x Rx(a) (radians) through the virtual SetRotationMatrix, so on a relative
// transform the angles give the world rotation.
void SetRotationEuler(TransformComponent& transform, float a, float b, float c);
// Position from the translation row, rotation := the whole matrix, scale := scale.
void SetFromMatrix(const NMath::Matrix& matrix, TransformComponent& transform, float scale);
} // namespace TransformHelpers
} // namespace NObject
