/*
 * Turns the angles and the pose of a transform into basis vectors and a view matrix, and moves
 * that transform between a parent's frame and free flight. Pose reads and writes go through
 * Transform(), which picks the game object's transform or the camera's own. The angle and position
 * setters change state only: View, Up, Look and Right keep their old values until UpdateView runs,
 * which Init and SetFreeMode do themselves. Move steps along the axes of the last UpdateView, so
 * turning and then moving without an update between them follows the old heading.
 */
#include "graphics/Camera.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr const char* kCameraDefinition = "CameraObject";

using NObject::RelativeTransformComponent;
using NObject::TransformComponent;

// Null covers three cases: no object, no transform on it, or a transform of another type.
RelativeTransformComponent* RelativeTransformOf(NObject::CGameObject* object)
{
    return object ? dynamic_cast<RelativeTransformComponent*>(object->Get<TransformComponent>())
                  : nullptr;
}

// The local rotation and position of a child, written directly (not converted through the
// parent): the child then takes exactly its parent's frame, moved by the offset.
void PlaceInParentFrame(RelativeTransformComponent& transform, const NMath::Vector3& offset)
{
    // Naming the base class calls its setter directly, past any override in the relative
    // transform.
    transform.TransformComponent::SetRotationMatrix(NMath::Matrix::Identity());
    transform.TransformComponent::SetPosition(offset);
}
} // namespace

CCamera::CCamera() = default;

CCamera::~CCamera()
{
    if (Object && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(Object);
    }
}

RelativeTransformComponent& CCamera::Transform()
{
    RelativeTransformComponent* transform = RelativeTransformOf(Object);
    // Chosen anew on each call. No pose is copied between the two transforms when Object is set or
    // dropped.
    return transform ? *transform : OwnTransform_;
}

const RelativeTransformComponent& CCamera::Transform() const
{
    return const_cast<CCamera*>(this)->Transform();
}

void CCamera::Init()
{
    // A repeated Init keeps the object it already has, so a second one is never made.
    if (g_pObjectFactory && !Object)
    {
        Object = g_pObjectFactory->CreateObject(kCameraDefinition);
        // Object stays set in this case, so the destructor still hands it back, while Transform()
        // falls back to OwnTransform_.
        if (Object && !RelativeTransformOf(Object))
        {
            LogError(std::string("The camera's object \"") + kCameraDefinition +
                     "\" has no relative transform (RelativePositionComponent); the camera "
                     "keeps its own pose");
        }
    }
    Transform().SetPosition({0, 0, 0});
    Mode = 1;
    Look = {0, 0, 1};
    Up = {0, 1, 0};
    Right = {1, 0, 0};
    Pitch = Yaw = Roll = 0.0f;
    // This is a copy: a later change of fAspectRatio reaches the projection only when Aspect is
    // written again, as CGraphics::OnResetDevice does.
    Aspect = g_Settings.fAspectRatio;
    UpdateView();
}

void CCamera::SetProjection(NMath::Matrix& projection) const
{
    projection = NMath::PerspectiveFovLH(g_Settings.fFOV, Aspect, kNearPlane, kFarPlane);
}

void CCamera::UpdateView()
{
    RelativeTransformComponent& transform = Transform();
    NMath::Matrix world;
    if (transform.GetMode() == RelativeTransformComponent::MODE_NONE)
    {
        // Standing alone: the angles turn the object's own rotation (the identity after
        // SetFreeMode and ResetOrientation).
        world = NMath::RotationYawPitchRoll(Yaw, Pitch, Roll) * transform.GetMatrix();
    }
    else
    {
        // A child: with its local rotation cleared the transform reports its parent's
        // rotation; the angles then become the local rotation on top of it.
        transform.TransformComponent::SetRotationMatrix(NMath::Matrix::Identity());
        // Must be read after the local rotation is cleared and before the angles are written;
        // otherwise the old or new angles would be counted as part of the parent and applied
        // twice.
        const NMath::Matrix parent = transform.GetMatrix();
        // Pitch comes first here, while RotationYawPitchRoll above takes yaw first.
        transform.SetRotationEuler(Pitch, Yaw, Roll);
        world = transform.TransformComponent::GetMatrix() * parent;
    }
    // The zero w makes these directions: they are turned by the world matrix but not shifted by
    // its translation.
    Up = NMath::Transform(NMath::Vector4(0, 1, 0, 0), world).XYZ();
    Look = NMath::Transform(NMath::Vector4(0, 0, 1, 0), world).XYZ();
    Right = NMath::Transform(NMath::Vector4(1, 0, 0, 0), world).XYZ();
    const NMath::Vector3 p = transform.GetPosition();
    // The inverse of a rigid pose: the axes go into the columns and the negated position, measured
    // along each axis, into the last row. With identity axes and p = (0, 0, -5) that row is (0, 0,
    // 5, 1), so the world origin lands 5 units ahead. This holds only while the axes are
    // perpendicular and of unit length.
    View = NMath::Matrix(Right.x, Up.x, Look.x, 0.0f, Right.y, Up.y, Look.y, 0.0f, Right.z, Up.z,
                         Look.z, 0.0f, -NMath::Dot(p, Right), -NMath::Dot(p, Up),
                         -NMath::Dot(p, Look), 1.0f);
}

// Mode is stored as given, but AddPitch acts on 0 and 1 only: another value flies free with the
// pitch locked.
void CCamera::SetFreeMode(int mode)
{
    Mode = mode;
    RelativeTransformComponent& transform = Transform();
    if (mode == 0)
    {
        transform.SetMode(RelativeTransformComponent::MODE_BOTH);
        PlaceInParentFrame(transform, kAttachOffset);
        // Only the yaw is cleared, so the heading comes from the parent; pitch and roll carry
        // over.
        Yaw = 0.0f;
        WrapAngle(Yaw);
    }
    else
    {
        // The world rotation becomes the identity and the camera sits at the attached spot;
        // leaving the parent's frame keeps that world pose, so the free camera starts where
        // the attached one was.
        transform.SetRotationMatrix(NMath::Matrix::Identity());
        transform.TransformComponent::SetPosition(kAttachOffset);
        transform.SetMode(RelativeTransformComponent::MODE_NONE);
    }
    UpdateView();
}

void CCamera::AttachToTransform(NObject::CGameObject* object)
{
    RelativeTransformComponent& transform = Transform();
    transform.AttachToObject(object);
    transform.SetMode(RelativeTransformComponent::MODE_BOTH);
    PlaceInParentFrame(transform, kAttachOffset);
}

void CCamera::AttachToObject(const std::string& name)
{
    if (name.empty())
    {
        Mode = 1;
        return;
    }
    NObject::CGameObject* object =
        g_pObjectFactory ? g_pObjectFactory->GetObjectByName(name) : nullptr;
    if (!object)
    {
        return;
    }
    Mode = 0;
    AttachToTransform(object);
}

void CCamera::AttachToPlayer(NObject::CGameObject* playerObject, NObject::CGameObject* gunObject)
{
    if (!playerObject)
    {
        return;
    }
    g_Settings.bPlayCamera = true;
    // Sets Mode and clears Yaw, which AttachToTransform leaves alone. The view computed here
    // predates the new parent; the player's frame enters it at the next UpdateView.
    SetFreeMode(0);
    AttachToTransform(playerObject);
    RelativeTransformComponent* gun = RelativeTransformOf(gunObject);
    // The gun is tied to the camera object's id, so a camera without an object leaves the gun as
    // it was.
    if (gun && Object)
    {
        gun->Attach(Object->GetId());
        gun->SetMode(RelativeTransformComponent::MODE_BOTH);
        PlaceInParentFrame(*gun, {0, 0, 0});
    }
}

void CCamera::AddPitch(float delta)
{
    if (Mode == 0)
    {
        // Limiting the step keeps one large delta from jumping across the forbidden band: from
        // 1.49 a step of 3.4 would give 4.89, which the test below accepts.
        delta = std::min(std::max(delta, -kPitchLimit), kPitchLimit);
        const float n = Pitch + delta;
        // The limit itself is allowed: a delta clamped to it from level must get there.
        if (n <= kPitchLimit || n > kPitchLimitHigh)
        {
            Pitch = n;
        }
    }
    else if (Mode == 1)
    {
        Pitch += delta;
    }
    WrapAngle(Pitch);
}

void CCamera::MouseLook(float dx, float dy)
{
    // Each product is rounded to float, in this order.
    const float k = g_Settings.fCamRotationSpeed * g_FrameDelta;
    const float ky = dy * k;
    AddPitch(ky * kDegreesToRadians);
    const float kx = dx * k;
    Yaw += kx * kDegreesToRadians;
    WrapAngle(Yaw);
}

void CCamera::Move(int direction)
{
    const float d = g_Settings.fCameraSpeed * g_FrameDelta;
    NMath::Vector3 p = GetPosition();
    switch (direction)
    {
    case 0:
        p += Look * d;
        break;
    case 1:
        p -= Look * d;
        break;
    case 2:
        p -= Right * d;
        break;
    case 3:
        p += Right * d;
        break;
    case 4:
        // Up and down follow the world's y axis, not Up, so they stay vertical when the camera is
        // tilted.
        p.y += d;
        break;
    case 5:
        p.y -= d;
        break;
    default:
        return;
    }
    SetPosition(p);
}

void CCamera::ResetOrientation()
{
    Transform().SetRotationMatrix(NMath::Matrix::Identity());
    Yaw = Pitch = Roll = 0.0f;
    WrapAngle(Yaw);
    WrapAngle(Pitch);
    WrapAngle(Roll);
}

NMath::Vector3 CCamera::GetPosition() const
{
    return Transform().GetPosition();
}

void CCamera::SetPosition(const NMath::Vector3& position)
{
    Transform().SetPosition(position);
}

void CCamera::ReleaseObject()
{
    // Only forgets the pointer and destroys nothing; later calls work on OwnTransform_.
    Object = nullptr;
}
} // namespace NGraphics
