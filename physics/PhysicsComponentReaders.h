#pragma once
// The definition readers of the physics components: "MotionComponent",
// "RelativeMotionComponent", "PhysicalProperties" and "StdCollisionComponent"
// (physics/CollisionReaders.h). Start-up registers them with the factory's reader.

class CDefinitionReader;

namespace NObjectReaders
{
void RegisterPhysicsComponentReaders(CDefinitionReader& reader);
} // namespace NObjectReaders
