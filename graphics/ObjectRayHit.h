#pragma once
// Where a ray meets an object's visible mesh, for picking (the editor's selection, the AI's
// debug overlay): the object's picking copy is hit in the object's own space and the hit is
// brought back to the world, so objects of any scale compare by world distance.

#include "core/NMathTypes.h"

#include <optional>

namespace NObject
{
class CGameObject;
}

namespace NGraphics
{
// The world point where the ray (origin, unit direction) first meets the object's visible
// mesh; nothing for an object without a visible mesh, a transform or a picking copy, or with a
// transform that cannot be inverted.
std::optional<NMath::Vector3> RayHitOnObject(const NObject::CGameObject& object,
                                             const NMath::Vector3& origin,
                                             const NMath::Vector3& direction);
} // namespace NGraphics
