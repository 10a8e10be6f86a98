#pragma once
// Where a world-space ray meets an object's mesh, as a texture coordinate on that mesh: the
// paint splats stamp their images there and the buff detection reads the paint there.
//
// The ray is taken into the object's model space by the inverse of its world matrix (the
// direction as a direction, then normalised) and cast on the renderer's static copy of the
// object's mesh, whose frames' bind transforms are baked in, so what is hit is what is
// drawn. The nearest two-sided hit at a distance of 0 or more counts; its barycentric weights
// interpolate the first texture coordinates of the face's three corners.

#include "core/NMathTypes.h"
#include "physics/Ray.h"

namespace NObject
{
class CGameObject;
class CMeshComponent;
} // namespace NObject

namespace NGraphics
{
// The object's mesh component when it is one with a mesh instance: only such objects can be
// hit, painted or read. Null for a sprite, no graphics component or an empty mesh component.
NObject::CMeshComponent* MeshWithInstance(const NObject::CGameObject& object);

// The hit's texture coordinate in uv; false (uv untouched) when the object has no mesh
// component with an instance, no transform, a world matrix that cannot be inverted, no static
// mesh in the renderer's cache (g_pGraphics), or when the ray misses.
bool RayToTextureCoord(const NObject::CGameObject& object, const Physics_::Ray& ray,
                       NMath::Vector2& uv);
} // namespace NGraphics
