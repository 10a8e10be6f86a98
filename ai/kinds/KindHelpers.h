#pragma once
// Small pieces several behaviour kinds share.

#include "core/Color.h"
#include "core/NMathTypes.h"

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

// The object's packed A8R8G8B8 colour from its graphics component: the mesh colour for a
// mesh, else the sprite's. False, and white, when it has neither.
bool GetObjectColor(const NObject::CGameObject& object, std::uint32_t& color);
// Sets the colour of the object's graphics component, whatever its kind; false without one.
bool SetObjectColor(NObject::CGameObject& object, std::uint32_t color);

// The "value" attribute of the named child as a float, or the fallback when the child or
// its number is missing; a present child whose value is not a number is logged.
float ReadChildFloat(const TiXmlElement& parent, const char* child, float fallback,
                     const std::string& kind);
// ReadXmlVector and ReadXmlFloat for a level's parameters: a value that is no finite number
// (a "nan" or "inf" in the file) would reach the physics or the particles, so it gives the
// fallback instead, logged with `kind` and the element's name.
NMath::Vector3 ReadFiniteVector(const TiXmlElement* element, const NMath::Vector3& fallback,
                                const std::string& kind);
float ReadFiniteFloat(const TiXmlElement* element, float fallback, const std::string& kind);
// The float attributes "r", "g", "b" and "a" into the colour; a missing one keeps its
// channel. A null element changes nothing.
void ReadXmlColor(const TiXmlElement* element, NMath::ColorF& color);
} // namespace NAI
