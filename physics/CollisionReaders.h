#pragma once
// The "StdCollisionComponent" element: the object's category ("CollisionType"), the
// categories it collides with ("CollidesWith"), optional bounding-transform switches and
// ghost flag, and its geometry ("BoundingBundle"), which is registered as a template shape
// set of the collision world. Volumes: "AABB", "OBB", "Sphere", "Segment"; every number in
// the attribute "value".

#include "object/DefinitionReader.h"
#include "physics/BoundingData.h"
#include "physics/CollisionComponent.h"

#include <memory>

class CCollisionWorld;
class TiXmlElement;

namespace NObjectReaders
{
// One bit per "CollisionType" child; a name that is no category is logged and ignored.
NObject::CollisionComponent::CategorySet ReadCollidesWith(const TiXmlElement& element,
                                                          const SDefinitionContext& context);
// The volume an element describes, by the element's own name; null (logged) for any other
// name or a volume without its sizes.
std::unique_ptr<Physics_::IBoundingData> ReadBoundingVolume(const TiXmlElement& element,
                                                            const SDefinitionContext& context);
// Builds the bundle's shape set and registers it with the world; its bundle id, or -1
// (logged) when the bundle describes no usable geometry.
int32_t ReadBoundingBundle(const TiXmlElement& element, CCollisionWorld& world,
                           const SDefinitionContext& context);
// The component, registering its bundle with the world; null (logged) on a problem.
NObject::ComponentPtr ReadCollisionComponent(const TiXmlElement& element, CCollisionWorld* world,
                                             const SDefinitionContext& context);
} // namespace NObjectReaders
