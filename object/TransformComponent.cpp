/*
 * Keeps an object's pose and lets one object's pose follow another's. The base transform holds
 * position, scale and the rotation twice, as matrix and as quaternion, plus a saved pose that
 * interpolation blends towards and RestoreSaved puts back. The relative transform stores a local
 * pose in those same base fields; its getters combine it with the parent's pose according to the
 * mode, and its setters apply the inverse, so callers work with the combined pose.
 * BeginInterpolation has to run before Interpolate has any effect.
 */
#include "object/TransformComponent.h"

#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace NObject
{
using NMath::Matrix;
using NMath::Quaternion;
using NMath::Vector3;

void TransformComponent::SetPosition(const Vector3& position)
{
    // Dropping the flag makes the next SaveState capture this position; with it still set,
    // RestoreSaved would bring the old one back.
    PositionSaved_ = false;
    Position_ = position;
}

void TransformComponent::SetRotationMatrix(const Matrix& rotation)
{
    OrientationSaved_ = false;
    Rotation_ = rotation;
    // Both forms of the rotation are updated together, since readers use either one; the
    // quaternion is normalised here, whereas SetOrientation stores its argument as given.
    Orientation_ = NMath::Normalize(NMath::QuaternionRotationMatrix(rotation));
}

void TransformComponent::SetOrientation(const Quaternion& orientation)
{
    OrientationSaved_ = false;
    Orientation_ = orientation;
    Rotation_ = NMath::RotationQuaternion(orientation);
}

void TransformComponent::SetScale(float scale)
{
    // Zero, negative and NaN scales all fail the comparison and become 1.
    Scale_ = scale > 0.0f ? scale : 1.0f;
}

void TransformComponent::SaveState()
{
    // Position and orientation are captured separately, and only if set since the last capture.
    // Once saved, repeated calls change nothing, so a blended pose never replaces the real one.
    if (!PositionSaved_)
    {
        SavedPosition_ = Position_;
        PositionSaved_ = true;
    }
    if (!OrientationSaved_)
    {
        SavedOrientation_ = Orientation_;
        OrientationSaved_ = true;
    }
}

void TransformComponent::BeginInterpolation()
{
    // After an earlier Interpolate the current fields hold a blend, so the starting pose is taken
    // from the saved copy, not from them.
    SaveState();
    PreviousPosition_ = SavedPosition_;
    PreviousOrientation_ = SavedOrientation_;
    Interpolating_ = true;
}

void TransformComponent::Interpolate(float t)
{
    if (!Interpolating_)
    {
        return;
    }
    // The first call after a step captures the pose the step produced.
    SaveState();
    // Writes the fields directly because the setters would clear the saved flags and the next call
    // would capture the blend. With previous x 2 and saved x 6, t = 0.25 gives 3; t = 1 gives the
    // saved position.
    Position_ = PreviousPosition_ + (SavedPosition_ - PreviousPosition_) * t;
    Orientation_ = NMath::Slerp(PreviousOrientation_, SavedOrientation_, t);
    Rotation_ = NMath::RotationQuaternion(Orientation_);
}

void TransformComponent::RestoreSaved()
{
    // The flags stay set, which is right because the current pose equals the saved one again. A
    // part set since the last capture has its flag cleared and keeps its newer value.
    if (PositionSaved_)
    {
        Position_ = SavedPosition_;
    }
    if (OrientationSaved_)
    {
        Orientation_ = SavedOrientation_;
        Rotation_ = NMath::RotationQuaternion(Orientation_);
    }
}

namespace
{
Matrix EulerRotation(float a, float b, float c)
{
    const Matrix rx = NMath::RotationAxis({1, 0, 0}, a);
    const Matrix ry = NMath::RotationAxis({0, 1, 0}, b);
    const Matrix rz = NMath::RotationAxis({0, 0, 1}, c);
    // Vectors are rows here, so the turn about z applies first, then y, then x; another order
    // gives a different rotation.
    return rz * ry * rx;
}
} // namespace

void TransformComponent::SetRotationEuler(float a, float b, float c)
{
    // The qualified call goes straight to the base setter, so the angles are stored as the local
    // rotation without conversion by a parent.
    TransformComponent::SetRotationMatrix(EulerRotation(a, b, c));
}

// ---- Relative transform --------------------------------------------------------------------

const TransformComponent* RelativeTransformComponent::ResolveParent() const
{
    if (ParentId_ == 0 || !g_pObjectFactory)
    {
        return nullptr;
    }
    // Looking the parent up by id each time means a purged parent yields null instead of a
    // dangling pointer; the pose then falls back to the local values.
    const CGameObject* parent = g_pObjectFactory->GetObjectByID(ParentId_);
    return parent ? parent->Get<TransformComponent>() : nullptr;
}

Vector3 RelativeTransformComponent::GetPosition() const
{
    const Vector3 local = TransformComponent::GetPosition();
    const TransformComponent* parent = ResolveParent();
    if (!parent)
    {
        return local;
    }
    switch (Mode_)
    {
    case MODE_POSITION:
        return local + parent->GetPosition();
    case MODE_BOTH:
        // The parent's world matrix includes its scale: local x 3 under an unrotated parent at x
        // 10 with scale 2 gives 3 * 2 + 10 = 16.
        return NMath::TransformCoord(local, TransformHelpers::GetWorldMatrix(*parent));
    default:
        return local;
    }
}

void RelativeTransformComponent::SetPosition(const Vector3& position)
{
    const TransformComponent* parent = ResolveParent();
    Vector3 local = position;
    if (parent && Mode_ == MODE_POSITION)
    {
        local = position - parent->GetPosition();
    }
    else if (parent && Mode_ == MODE_BOTH)
    {
        // Inverse of the MODE_BOTH case in GetPosition. In the remaining modes, or without a
        // parent, the position is stored unchanged.
        local = NMath::TransformCoord(
            position, NMath::InverseOrIdentity(TransformHelpers::GetWorldMatrix(*parent)));
    }
    TransformComponent::SetPosition(local);
}

Quaternion RelativeTransformComponent::GetOrientation() const
{
    const Quaternion local = TransformComponent::GetOrientation();
    const TransformComponent* parent = ResolveParent();
    if (parent && (Mode_ == MODE_ORIENTATION || Mode_ == MODE_BOTH))
    {
        return NMath::Multiply(local, parent->GetOrientation());
    }
    return local;
}

void RelativeTransformComponent::SetOrientation(const Quaternion& orientation)
{
    const TransformComponent* parent = ResolveParent();
    if (parent && (Mode_ == MODE_ORIENTATION || Mode_ == MODE_BOTH))
    {
        // Multiplies by the parent's inverse on the same side on which GetOrientation multiplies
        // by the parent, so the two cancel.
        TransformComponent::SetOrientation(
            NMath::Multiply(orientation, NMath::Inverse(parent->GetOrientation())));
        return;
    }
    TransformComponent::SetOrientation(orientation);
}

Matrix RelativeTransformComponent::GetMatrix() const
{
    const Matrix local = TransformComponent::GetMatrix();
    const TransformComponent* parent = ResolveParent();
    if (parent && (Mode_ == MODE_ORIENTATION || Mode_ == MODE_BOTH))
    {
        return local * parent->GetMatrix();
    }
    return local;
}

void RelativeTransformComponent::SetRotationMatrix(const Matrix& rotation)
{
    const TransformComponent* parent = ResolveParent();
    if (parent && (Mode_ == MODE_ORIENTATION || Mode_ == MODE_BOTH))
    {
        TransformComponent::SetRotationMatrix(rotation *
                                              NMath::InverseOrIdentity(parent->GetMatrix()));
        return;
    }
    TransformComponent::SetRotationMatrix(rotation);
}

// Walks up from parentId and tells whether this transform is on the way. Needs a live factory,
// which Attach has checked before calling. Running out of steps counts as reaching it, so the
// attach is refused.
bool RelativeTransformComponent::ParentChainReaches(int32_t parentId) const
{
    // Every attach is checked, so an existing chain has no loop; the count of live objects
    // still bounds the walk.
    std::size_t steps = g_pObjectFactory->GetObjectCount() + 1;
    for (const CGameObject* object = g_pObjectFactory->GetObjectByID(parentId); object && steps > 0;
         --steps)
    {
        const TransformComponent* transform = object->Get<TransformComponent>();
        if (transform == this)
        {
            return true;
        }
        const auto* relative = dynamic_cast<const RelativeTransformComponent*>(transform);
        if (!relative || relative->ParentId_ == 0)
        {
            return false;
        }
        object = g_pObjectFactory->GetObjectByID(relative->ParentId_);
    }
    return steps == 0;
}

// Changes the parent while keeping the combined pose. An unknown id, like 0, detaches; a refused
// id leaves parent and mode as they were.
void RelativeTransformComponent::Attach(int32_t parentId)
{
    if (parentId != 0 && (!g_pObjectFactory || !g_pObjectFactory->GetObjectByID(parentId)))
    {
        parentId = 0;
    }
    // Riding oneself, directly or through other riders, would make every pose query recurse
    // without end.
    if (parentId != 0 && ParentChainReaches(parentId))
    {
        LogError("A relative transform cannot follow object " + std::to_string(parentId) +
                 ": its chain of parents leads back to the transform itself");
        return;
    }
    // The pose must be read under the old parent and written back under the new one. In
    // MODE_POSITION, local x 2 on a parent at 10 is 12; moving to a parent at 4 stores 8.
    const Vector3 position = GetPosition();
    const Quaternion orientation = GetOrientation();
    ParentId_ = parentId;
    if (ParentId_ == 0)
    {
        Mode_ = MODE_NONE;
    }
    SetPosition(position);
    SetOrientation(orientation);
}

void RelativeTransformComponent::AttachToObject(const CGameObject* parent)
{
    Attach(parent ? parent->GetId() : 0);
}

void RelativeTransformComponent::SetMode(int32_t mode)
{
    // Without a parent the getters already return the local pose, so resetting the mode moves
    // nothing.
    if (!ResolveParent())
    {
        Mode_ = MODE_NONE;
        return;
    }
    // Leaving early spares the setters, which would clear the saved flags for no change.
    if (Mode_ == mode)
    {
        return;
    }
    // As in Attach, the pose is read under the old mode and rewritten under the new one, so
    // switching modes does not move the object.
    const Vector3 position = GetPosition();
    const Quaternion orientation = GetOrientation();
    Mode_ = mode;
    SetPosition(position);
    SetOrientation(orientation);
}

// ---- Helpers -------------------------------------------------------------------------------

namespace TransformHelpers
{
Vector3 GetAxisX(const TransformComponent& transform)
{
    return NMath::TransformNormal({1, 0, 0}, transform.GetMatrix());
}

Vector3 GetAxisY(const TransformComponent& transform)
{
    return NMath::TransformNormal({0, 1, 0}, transform.GetMatrix());
}

Vector3 GetAxisZ(const TransformComponent& transform)
{
    return NMath::TransformNormal({0, 0, 1}, transform.GetMatrix());
}

Matrix GetWorldMatrix(const TransformComponent& transform)
{
    Matrix world = transform.GetMatrix();
    // Row 3 is replaced by the position, so any translation carried in the rotation matrix does
    // not reach the result.
    world.SetRow(3, transform.GetPosition(), world.m[3][3]);
    const float scale = transform.GetScale();
    world.m[0][0] *= scale;
    world.m[1][1] *= scale;
    world.m[2][2] *= scale;
    return world;
}

void LookInDirection(TransformComponent& transform, const Vector3& direction)
{
    transform.SetRotationMatrix(
        NMath::BuildOrientationMatrix(direction, {0, 0, 0}, GetAxisY(transform)));
}

void SetRotationEuler(TransformComponent& transform, float a, float b, float c)
{
    transform.SetRotationMatrix(EulerRotation(a, b, c));
}

// The scale comes from the argument and is not extracted from the matrix; SetScale turns 0 or less
// into 1.
void SetFromMatrix(const Matrix& matrix, TransformComponent& transform, float scale)
{
    transform.SetPosition(matrix.Translation());
    transform.SetRotationMatrix(matrix);
    transform.SetScale(scale);
}
} // namespace TransformHelpers
} // namespace NObject
