#pragma once
// Gameplay helpers that make objects through the object factory and set them going: the
// spawn points and level groups place objects with CreateObjectAt, the weapons fire theirs
// with SpawnObject, and the purge's weapon hand-over appends with CopyObjectList. They sit
// here, above physics and sound, because they touch the motion and sound components.

#include "core/Globals.h"
#include "core/NMathTypes.h"

#include <cstdint>
#include <string>

namespace NObject
{
class CGameObject;
}

// A registered object of the definition, placed at the position with the rotation given in
// degrees about x, y and z, moving at the velocity, its ambient sound started. Null (logged)
// when the definition does not exist or the factory is not there.
NObject::CGameObject* CreateObjectAt(const std::string& definitionName,
                                     const NMath::Vector3& position,
                                     const NMath::Vector3& rotationDegrees,
                                     const NMath::Vector3& velocity);

// Appends the weapon objects the purge is handing over (the factory's new-object list 10).
void CopyObjectList(GameObjectList& list);

// A dynamic object of the definition at the position, facing and moving along the
// velocity, its graphics visible in the packed colour and its team value set (the stream-
// hose bullets). Null (logged) when the definition does not exist or lacks a transform,
// motion, graphics or team component; such an object is destroyed again.
NObject::CGameObject* SpawnObject(const std::string& definitionName, const NMath::Vector3& position,
                                  const NMath::Vector3& velocity, std::uint32_t color,
                                  int32_t team);
