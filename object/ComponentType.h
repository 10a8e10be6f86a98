#pragma once
// Component type ids: the value a component's GetType returns, which is also the index of
// the object slot that holds it.

#include <cstdint>

namespace NObject
{
enum ComponentType : int32_t
{
    COMPONENT_TRANSFORM = 0,
    COMPONENT_MOTION = 1,
    COMPONENT_GRAPHICS = 2, // sprite or mesh
    COMPONENT_PARTICLE = 3,
    COMPONENT_COLLISION = 4,
    COMPONENT_PHYSICAL_PROPERTIES = 5,
    COMPONENT_SOUND = 6,
    COMPONENT_HEALTH = 7,
    COMPONENT_TEAM = 8,
    COMPONENT_WEAPON = 9,
    COMPONENT_SCORE = 10,
    COMPONENT_AI = 11,
    COMPONENT_PAINT_DETECTION = 12,
    COMPONENT_BUFF = 13,
    COMPONENT_PAINT = 14,
    COMPONENT_EDITOR = 15,
    COMPONENT_COUNT = 16,
};
} // namespace NObject
