// The end-to-end test's fixed scene (see TestScene.h).

#include "graphics/TestScene.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <cstdlib>
#include <string>

namespace NGraphics
{
namespace
{
const std::vector<STestSceneObject> kScene = {
    {"floor", {0.0f, -0.5f, 12.0f}, 0.0f},     {"crate", {-7.0f, 1.5f, 10.0f}, 0.4f},
    {"pillar", {8.0f, 6.0f, 18.0f}, 0.0f},     {"greenpaint", {-2.5f, 0.8f, 4.0f}, 0.0f},
    {"goal", {3.5f, 3.0f, 14.0f}, 0.0f},       {"platform", {-3.0f, 4.0f, 24.0f}, 0.0f},
    {"BasicEnemy", {2.5f, 1.43f, 6.0f}, 0.3f},
};
// KOV_TEST_SCENE=paint: a floor and, ahead of the player's start, a wall to paint.
const std::vector<STestSceneObject> kPaintScene = {
    {"floor", {0.0f, -0.5f, 12.0f}, 0.0f},
    {"wall", {0.0f, 5.0f, 24.0f}, 0.0f},
};
// With the camera facing +z, a downward pitch of 0.3 brings the line of sight from height 6 to
// height 0 about 19.4 units ahead (6 / tan 0.3), near z = 9.4, among the placed objects.
const NMath::Vector3 kEye(0.0f, 6.0f, -10.0f);
constexpr float kPitch = 0.3f;

// Creates the object unregistered, adjusts it, and only then hands it to the factory, so it is
// registered already in place and without its motion component. The caller gets a plain pointer
// and owns nothing; null means the object could not be created.
NObject::CGameObject* Place(const STestSceneObject& placement)
{
    NObject::ObjectPtr object = g_pObjectFactory->CreateUnregisteredObject(placement.definition);
    if (!object)
    {
        return nullptr;
    }
    // A still picture: nothing of the scene moves under gravity.
    object->RemoveComponent(NObject::COMPONENT_MOTION);
    // An object without a transform is still registered, just not placed.
    if (NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(placement.position);
        transform->SetRotationMatrix(NMath::RotationY(placement.yaw));
    }
    return g_pObjectFactory->RegisterObject(std::move(object));
}
} // namespace

bool BuildTestSceneIfRequested()
{
    const char* requested = std::getenv("KOV_TEST_SCENE");
    if (!requested || !g_pObjectFactory || !g_pGraphics)
    {
        return false;
    }
    // Any value other than "paint", even an empty one, selects the full scene.
    const bool paint = std::string(requested) == "paint";
    for (const STestSceneObject& placement : paint ? kPaintScene : kScene)
    {
        NObject::CGameObject* object = Place(placement);
        if (!object)
        {
            // A definition that cannot be placed is logged and skipped; the rest of the scene is
            // still built and the result stays true.
            LogError(std::string("Test scene: no ") + placement.definition);
            continue;
        }
        NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        // Only meshes that report at least one animation set are asked to play; the others are
        // left still.
        if (mesh && mesh->GetMesh() && mesh->GetMesh()->GetSetCount() > 0)
        {
            mesh->GetMesh()->PlayAnimation("Walk");
        }
    }
    CGraphics& graphics = *g_pGraphics;
    graphics.Lights[0] = NMath::Vector4(-6.0f, 8.0f, 2.0f, 1.0f);
    graphics.Lights[1] = NMath::Vector4(8.0f, 6.0f, 8.0f, 1.0f);
    CCamera& camera = graphics.GetCamera();
    camera.SetPosition(kEye);
    camera.Pitch = kPitch;
    // Comes after the position and pitch are set, so that the view is updated with both.
    camera.UpdateView();
    return true;
}

const std::vector<STestSceneObject>& TestSceneObjects()
{
    return kScene;
}

const std::vector<STestSceneObject>& PaintTestSceneObjects()
{
    return kPaintScene;
}

NMath::Vector3 TestSceneEye()
{
    return kEye;
}

float TestScenePitch()
{
    return kPitch;
}

NMath::Vector3 TestScenePlayerStart()
{
    // Six units in front of the eye's z of -10, and 28 short of the paint scene's wall position at
    // z = 24.
    return {0.0f, 2.5f, -4.0f};
}
} // namespace NGraphics
