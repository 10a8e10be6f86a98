#pragma once
// The one camera, at the head of the renderer: free-flying or attached to another object;
// turns its angles and its pose into the basis vectors and the view matrix of the frame, and
// writes the renderer's projection (field of view from the settings, near 1.6, far 1350).
//
// The camera's pose belongs to a game object of the definition "CameraObject" with a
// relative transform. Until the object system can make that object, the camera keeps the
// pose itself (Position, attached flag): the placeholder parts are marked below.

#include "core/NMathTypes.h"

#include <string>

namespace NObject
{
class CGameObject;
}

namespace NGraphics
{
class CCamera
{
public:
    CCamera();
    // Marks nothing dead: the camera lets go of its object while the object factory still
    // exists (ReleaseObject, at shutdown), so that nothing touches a destroyed factory here.
    ~CCamera() = default;

    // Resets the camera (mode free, axes, angles, aspect from fAspectRatio) and computes the
    // view. Creating the "CameraObject" object waits for the object factory (placeholder).
    void Init();
    // projection := PerspectiveFovLH(fFOV, Aspect, 1.6, 1350).
    void SetProjection(NMath::Matrix& projection) const;
    void UpdateView();
    void SetFreeMode(int mode);
    // Placeholder until game objects exist: attaching keeps the camera where it is.
    void AttachToTransform(NObject::CGameObject* object);
    void AttachToObject(const std::string& name);
    void AttachToPlayer();
    void AddPitch(float delta);
    void MouseLook(float dx, float dy);
    void Move(int direction);
    void ResetOrientation();
    NMath::Vector3 GetPosition() const;
    void SetPosition(const NMath::Vector3& position);
    // Drops the camera object (shutdown, before the object factory goes).
    void ReleaseObject() { Object = nullptr; }

    int Mode = 1;
    NMath::Vector3 Right{1, 0, 0};
    NMath::Vector3 Up{0, 1, 0};
    NMath::Vector3 Look{0, 0, 1};
    float Pitch = 0.0f;
    float Yaw = 0.0f;
    float Roll = 0.0f;
    float Aspect = 4.0f / 3.0f;
    NMath::Matrix View;
    NObject::CGameObject* Object = nullptr;

    static constexpr float kNearPlane = 1.6f;
    static constexpr float kFarPlane = 1350.0f;
    static constexpr float kPitchLimit = 1.4959966f;
    static constexpr float kPitchLimitHigh = 4.787189f;

private:
    // Placeholder for the camera object's transform: its world position and whether it
    // follows a parent (relative mode 3).
    NMath::Vector3 Position_;
    bool Attached_ = false;
};
} // namespace NGraphics
