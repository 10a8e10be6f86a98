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
void CGraphics::CreateDebugMeshes()
{
    if (std::shared_ptr<NPlatform::CMesh> sphere = NPlatform::CreateSphere(1.0f, 15, 15))
    {
        StaticMeshes_["sphere"] = std::move(sphere);
    }
    else
    {
        LogError("Unable to create debug sphere");
    }
    if (std::shared_ptr<NPlatform::CMesh> box = NPlatform::CreateBox(1.0f, 1.0f, 1.0f))
    {
        StaticMeshes_["box"] = std::move(box);
    }
    else
    {
        LogError("Unable to create debug box");
    }
}

void CGraphics::AddDebugLine(const NMath::Vector3& a, const NMath::Vector3& b, uint32_t colour)
{
    DebugLines_.push_back({a, b, colour});
}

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

void CGraphics::AddDebugLineStrip(const NMath::Vector3* points, uint32_t colour)
{
    if (!points)
    {
        return;
    }
    DebugLineStrip strip;
    strip.Points = std::make_unique<NMath::Vector3[]>(20);
    std::copy(points, points + 20, strip.Points.get());
    strip.Color = colour;
    DebugStrips_.push_back(std::move(strip));
}

void CGraphics::RenderDebugLines()
{
    if (!Line_ || NPlatform::Failed(Line_->Begin()))
    {
        if (!DebugLines_.empty() || !DebugStrips_.empty())
        {
            LogError("Failed to render debug lines.");
        }
    }
    else
    {
        const NMath::Matrix transform = NMath::Multiply(Camera_.View, Projection_);
        Line_->SetWidth(5.0f);
        for (const DebugLine& line : DebugLines_)
        {
            const NMath::Vector3 points[2] = {line.A, line.B};
            Line_->DrawTransform(points, 2, transform, line.Color);
        }
        // The line particles' strips are drawn too (the design only queued them).
        for (const DebugLineStrip& strip : DebugStrips_)
        {
            Line_->DrawTransform(strip.Points.get(), strip.Count, transform, strip.Color);
        }
        Line_->End();
    }
    DebugStrips_.clear();
    DebugLines_.clear();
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
    if (!component || !transform)
    {
        LogError("EditorHighlight needs a mesh component and a transform");
        g_pObjectFactory->DestroyObject(object);
        return nullptr;
    }
    NObject::MeshDescription description;
    description.Mesh = GetMeshInstance(mesh);
    description.Material = material;
    description.Texture = "NONE";
    description.Radius = radius;
    description.Color = NMath::PackColor(colour);
    component->InitFromDescription(description, NMath::Vector3(0, 0, 0));
    NObject::TransformHelpers::SetFromMatrix(world, *transform, 1.0f);
    ListHighlight.push_back(object);
    return object;
}
} // namespace NGraphics
