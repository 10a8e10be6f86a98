// Debug drawing: the unit sphere and box the shapes are drawn with, world-space lines over
// the scene, and the editor's one-frame highlight copies of meshes.

#include "graphics/Graphics.h"

#include "core/Color.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "platform/Mesh.h"

namespace NGraphics
{
// Registers both shapes in the static mesh cache under fixed names. A shape that cannot be made is
// logged and the other is still tried, so start-up goes on without it.
void CGraphics::CreateDebugMeshes()
{
    if (std::shared_ptr<NPlatform::CMesh> sphere = NPlatform::CreateSphere(1.0f, 15, 15))
    {
        Caches_.AddStaticMesh("sphere", std::move(sphere));
    }
    else
    {
        LogError("Unable to create debug sphere");
    }
    if (std::shared_ptr<NPlatform::CMesh> box = NPlatform::CreateBox(1.0f, 1.0f, 1.0f))
    {
        Caches_.AddStaticMesh("box", std::move(box));
    }
    else
    {
        LogError("Unable to create debug box");
    }
}

// Draws nothing itself: the shape is queued as a record with the shader manager. Before
// InitOnWindow has made that manager, the shape is dropped silently.
void CGraphics::AddDebugMesh(DebugMesh mesh, const NMath::Matrix& world, uint32_t colour, bool flag)
{
    if (!ShaderManager_)
    {
        return;
    }
    DebugMeshRecord record;
    record.Kind = std::uint32_t(mesh);
    record.World = world;
    record.Color = colour;
    record.Flag = flag ? 1u : 0u;
    ShaderManager_->DebugRecords().push_back(record);
}

void CGraphics::RenderDebugLines()
{
    // View comes first in the product, then projection, taking world points to clip space in one
    // matrix. A null Line_ is allowed: Draw then logs any waiting lines and still forgets them.
    DebugLines_.Draw(Line_.get(), NMath::Multiply(Camera_.View, Projection_));
}

NObject::CGameObject* CGraphics::AddEditorHighlight(const NMath::ColorF& colour,
                                                    const std::string& mesh,
                                                    const std::string& material, float radius,
                                                    const NMath::Matrix& world)
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    NObject::CGameObject* object = g_pObjectFactory->CreateObject("EditorHighlight");
    if (!object)
    {
        return nullptr;
    }
    NObject::CMeshComponent* component = NObject::CMeshComponent::Of(*object);
    NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
    // Both parts are needed, so a half-equipped object is given back to the factory and never
    // reaches the list.
    if (!component || !transform)
    {
        LogError("EditorHighlight needs a mesh component and a transform");
        g_pObjectFactory->DestroyObject(object);
        return nullptr;
    }
    NObject::MeshDescription description;
    description.Mesh = GetMeshInstance(mesh);
    description.Material = material;
    // ReloadMeshTextures skips this name, as it stands for no texture.
    description.Texture = "NONE";
    description.Radius = radius;
    description.Color = NMath::PackColor(colour);
    component->InitFromDescription(description, NMath::Vector3(0, 0, 0));
    // The pose is written after the component is initialised, so the world matrix decides where
    // the copy stands.
    NObject::TransformHelpers::SetFromMatrix(world, *transform, 1.0f);
    // The list holds a plain pointer to the same object the caller receives;
    // ReleaseObjectReferences clears it without destroying anything.
    ListHighlight.push_back(object);
    return object;
}
} // namespace NGraphics
