#include "graphics/Camera.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace

CCamera::CCamera() = default;

void CCamera::Init()
{
    // Placeholder: the "CameraObject" object comes with the object factory; its position
    // starts at the origin.
    Position_ = NMath::Vector3(0, 0, 0);
    Attached_ = false;
    Mode = 1;
    Look = {0, 0, 1};
    Up = {0, 1, 0};
    Right = {1, 0, 0};
    Pitch = Yaw = Roll = 0.0f;
    Aspect = g_Settings.fAspectRatio;
    UpdateView();
}

void CCamera::SetProjection(NMath::Matrix& projection) const
{
    projection = NMath::PerspectiveFovLH(g_Settings.fFOV, Aspect, kNearPlane, kFarPlane);
}

void CCamera::UpdateView()
{
    // With the camera object's transform standing alone its rotation is the identity after
    // SetFreeMode and ResetOrientation, so W is the yaw-pitch-roll rotation; attached, the
    // parent's rotation would follow (placeholder: identity).
    const NMath::Matrix w = NMath::RotationYawPitchRoll(Yaw, Pitch, Roll);
    Up = NMath::Transform(NMath::Vector4(0, 1, 0, 0), w).XYZ();
    Look = NMath::Transform(NMath::Vector4(0, 0, 1, 0), w).XYZ();
    Right = NMath::Transform(NMath::Vector4(1, 0, 0, 0), w).XYZ();
    const NMath::Vector3 p = GetPosition();
    View = NMath::Matrix(Right.x, Up.x, Look.x, 0.0f, Right.y, Up.y, Look.y, 0.0f, Right.z, Up.z,
                         Look.z, 0.0f, -NMath::Dot(p, Right), -NMath::Dot(p, Up),
                         -NMath::Dot(p, Look), 1.0f);
}

void CCamera::SetFreeMode(int mode)
{
    Mode = mode;
    if (mode == 0)
    {
        Attached_ = true;
        Yaw = 0.0f;
        WrapAngle(Yaw);
    }
    else
    {
        // The transform's mode change keeps the world pose: the free camera starts where the
        // attached one was.
        Attached_ = false;
    }
    UpdateView();
}

void CCamera::AttachToTransform(NObject::CGameObject* /*object*/)
{
    // Placeholder until transforms exist: the camera would follow the object 2.3 above its
    // origin.
    Attached_ = true;
}

void CCamera::AttachToObject(const std::string& name)
{
    if (name.empty())
    {
        Mode = 1;
        return;
    }
    // Placeholder: no object can be found by name before the object factory exists, so the
    // camera stays as it is (the "not found" case).
}

void CCamera::AttachToPlayer()
{
    // Placeholder: without a session there is no local player, which does nothing.
}

void CCamera::AddPitch(float delta)
{
    if (Mode == 0)
    {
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
    Yaw = Pitch = Roll = 0.0f;
    WrapAngle(Yaw);
    WrapAngle(Pitch);
    WrapAngle(Roll);
}

NMath::Vector3 CCamera::GetPosition() const
{
    return Position_;
}

void CCamera::SetPosition(const NMath::Vector3& position)
{
    Position_ = position;
}
} // namespace NGraphics
