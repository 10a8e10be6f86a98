/*
 * Casts a world-space ray on an object's static mesh in the object's own space and returns the hit
 * as a world point, or nothing when any step fails.
 */
#include "graphics/ObjectRayHit.h"

#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "platform/Mesh.h"

namespace NGraphics
{
std::optional<NMath::Vector3> RayHitOnObject(const NObject::CGameObject& object,
                                             const NMath::Vector3& origin,
                                             const NMath::Vector3& direction)
{
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object);
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    // Invisible meshes are left out here, unlike in RayToTextureCoord, which doesn't test
    // visibility.
    if (!g_pGraphics || !mesh || !mesh->IsVisible() || !transform)
    {
        return std::nullopt;
    }
    const std::shared_ptr<NPlatform::CMesh> picking =
        g_pGraphics->GetStaticMesh(mesh->GetMeshName());
    NMath::Matrix inverseWorld;
    const NMath::Matrix world = NObject::TransformHelpers::GetWorldMatrix(*transform);
    if (!picking || !NMath::Inverse(world, inverseWorld))
    {
        return std::nullopt;
    }
    const NMath::Vector3 localOrigin = NMath::TransformCoord(origin, inverseWorld);
    const NMath::Vector3 localDirection =
        NMath::Normalize(NMath::TransformNormal(direction, inverseWorld));
    NPlatform::MeshHit hit;
    if (!picking->Intersect(localOrigin, localDirection, hit))
    {
        return std::nullopt;
    }
    // The distance is in local units because the local direction was normalised, so the point is
    // built locally and then transformed. At a uniform scale of 2, a hit 10 world units away has a
    // local distance of 5.
    return NMath::TransformCoord(localOrigin + localDirection * hit.distance, world);
}
} // namespace NGraphics
