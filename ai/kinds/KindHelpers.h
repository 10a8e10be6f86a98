#pragma once
// Small pieces several behaviour kinds share.

#include "framework/NMathTypes.h"

#include <cstdint>
#include <string>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI
{
// Gives the owner a motion component when it has none: at rest, gravity (0, -1, 0) at scale
// 1, no drag, active. An existing one keeps its values.
void EnsureMotionComponent(NObject::CGameObject& owner);

// Marks the registered object of that id dead, when there still is one (behaviours keep the
// ids of the objects they make, never pointers that could outlive them). Safe at shutdown.
void DestroyObjectById(std::int32_t id);

// The object's position; (0, 0, 0) without a transform.
NMath::Vector3 GetPosition(const NObject::CGameObject& object);
void SetPosition(NObject::CGameObject& object, const NMath::Vector3& position);

// The "value" attribute of the named child as a float, or the fallback when the child or
// its number is missing; a present child whose value is not a number is logged.
float ReadChildFloat(const TiXmlElement& parent, const char* child, float fallback,
                     const std::string& kind);
} // namespace NAI
