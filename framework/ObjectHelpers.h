#pragma once
// Helpers tied to the object factory.

#include "framework/Globals.h"
#include "framework/NMathTypes.h"

#include <cstdint>
#include <string>

namespace NObject
{
class CGameObject;
}

// Appends the weapon objects the purge is handing over (the factory's new-object list 10).
void CopyObjectList(GameObjectList& list);

// A dynamic object of the definition at the position, facing and moving along the
// velocity, its graphics visible in the packed colour and its team value set (the stream-
// hose bullets). Null (logged) when the definition does not exist or lacks a transform,
// motion, graphics or team component; such an object is destroyed again.
NObject::CGameObject* SpawnObject(const std::string& definitionName, const NMath::Vector3& position,
                                  const NMath::Vector3& velocity, std::uint32_t color,
                                  int32_t team);
