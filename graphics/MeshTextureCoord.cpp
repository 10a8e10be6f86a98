/*
 * Turns a world-space ray into a texture coordinate by casting it on the static mesh in model
 * space and blending the hit face's corner coordinates, with MeshWithInstance first ruling out
 * objects that have no mesh instance.
 */
#include "graphics/MeshTextureCoord.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "platform/Mesh.h"

namespace NGraphics
{
NObject::CMeshComponent* MeshWithInstance(const NObject::CGameObject& object)
{
    NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object);
    return mesh && mesh->GetMesh() ? mesh : nullptr;
}

bool RayToTextureCoord(const NObject::CGameObject& object, const Physics_::Ray& ray,
                       NMath::Vector2& uv)
{
    const NObject::CMeshComponent* component = MeshWithInstance(object);
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    if (!component || !transform || !g_pGraphics)
    {
        return false;
    }
    NMath::Matrix inverse;
    if (!NMath::Inverse(NObject::TransformHelpers::GetWorldMatrix(*transform), inverse))
    {
        return false; // a singular world matrix (scale 0) has no model space to cast in
    }
    const std::shared_ptr<NPlatform::CMesh> mesh =
        g_pGraphics->GetStaticMesh(component->GetMeshName());
    // The interpolation below reads this channel at all three corners, so a mesh without it is
    // refused before the cast.
    if (!mesh || !mesh->GetLayout().Has(NPlatform::VertexUsage::TexCoord0))
    {
        return false;
    }
    const NMath::Vector3 origin = NMath::TransformCoord(ray.GetOrigin(), inverse);
    // Transformed without the translation, then normalised because a scaled matrix changes its
    // length. A zero direction is rejected below before the cast.
    const NMath::Vector3 direction =
        NMath::Normalize(NMath::TransformNormal(ray.GetDirection(), inverse));
    NPlatform::MeshHit hit;
    if (NMath::LengthSq(direction) == 0.0f || !mesh->Intersect(origin, direction, hit))
    {
        return false;
    }
    // Three indices per face: face 4 starts at index 12.
    const std::uint16_t* corners = mesh->IndexData() + std::size_t(hit.face) * 3;
    const NMath::Vector3 t0 = mesh->GetVector(NPlatform::VertexUsage::TexCoord0, corners[0]);
    const NMath::Vector3 t1 = mesh->GetVector(NPlatform::VertexUsage::TexCoord0, corners[1]);
    const NMath::Vector3 t2 = mesh->GetVector(NPlatform::VertexUsage::TexCoord0, corners[2]);
    // Corner 0 gets the remaining weight, 1 - u - v. With corner values 0, 1 and 0, u = 0.25 and v
    // = 0.5 give 0.25.
    uv.x = t0.x + hit.u * (t1.x - t0.x) + hit.v * (t2.x - t0.x);
    uv.y = t0.y + hit.u * (t1.y - t0.y) + hit.v * (t2.y - t0.y);
    return true;
}
} // namespace NGraphics
