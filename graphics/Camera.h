#pragma once
// The one camera, at the head of the renderer: free-flying or attached to another object;
// turns its angles and its pose into the basis vectors and the view matrix of the frame, and
// writes the renderer's projection (field of view from the settings, near 1.6, far 1350).
//
// The camera keeps no position of its own: its pose is the relative transform of a game
// object of the definition "CameraObject", made by Init through the object factory. Attached,
// that transform is a child of another object's (normally the local player's) 2.3 units
// above its origin, so the camera follows the object's position and heading; free, it stands
// alone and is steered by mouse look and the six movement directions.
//
// Without a factory or a "CameraObject" definition (tools and tests that draw without the
// game's objects; a broken definition, which is logged) the camera uses a transform it owns
// in the object's place, so every operation still works.

#include "core/NMathTypes.h"
#include "object/TransformComponent.h"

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
    // Marks the camera object dead through the factory, if the camera still has it. The
    // renderer lets go of the object at shutdown while the factory exists (ReleaseObject),
    // since the renderer outlives the factory.
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Creates the camera object at the origin, resets the camera (free, axes, angles, aspect
    // from fAspectRatio) and computes the view.
    void Init();
    // projection := PerspectiveFovLH(fFOV, Aspect, 1.6, 1350).
    void SetProjection(NMath::Matrix& projection) const;
    // Basis vectors and view from the angles and the camera object's world pose.
    void UpdateView();
    // 0 attaches (the camera object takes its parent's frame), anything else flies free from
    // where the camera is.
    void SetFreeMode(int mode);
    // The camera object becomes the object's child, 2.3 above its origin; Mode is unchanged.
    // Null detaches.
    void AttachToTransform(NObject::CGameObject* object);
    // Empty: free mode and nothing else. Otherwise the registered object of that exact name,
    // when there is one, is followed in attached mode; an unknown name changes nothing.
    void AttachToObject(const std::string& name);
    // The play camera: attached to the player's object with bPlayCamera set, and the gun
    // riding the camera object, so that it follows the pitch and the player's heading. The
    // caller passes the local player's objects (the session sits above the renderer); a null
    // player does nothing.
    void AttachToPlayer(NObject::CGameObject* playerObject, NObject::CGameObject* gunObject);
    void AddPitch(float delta);
    void MouseLook(float dx, float dy);
    // 0 forward, 1 back, 2 left, 3 right, 4 up, 5 down; other values do nothing.
    void Move(int direction);
    void ResetOrientation();
    // The camera object's world position.
    NMath::Vector3 GetPosition() const;
    // Places the camera object (in world space; through the transform's position setter).
    void SetPosition(const NMath::Vector3& position);
    // Drops the camera object (shutdown, before the object factory goes).
    void ReleaseObject();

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
    // Where the camera sits above an attached object's origin, in the object's frame.
    static constexpr NMath::Vector3 kAttachOffset{0.0f, 2.3f, 0.0f};

private:
    // The camera object's relative transform, or the camera's own one in its place.
    NObject::RelativeTransformComponent& Transform();
    const NObject::RelativeTransformComponent& Transform() const;

    NObject::RelativeTransformComponent OwnTransform_;
};
} // namespace NGraphics
