#pragma once
// What the broad phases and contact queries need to know about one collider, and how they
// find it by object id. The game objects provide the lookup (the object factory behind
// it); the broad phases never see a game object themselves, so they can be tested and
// measured on their own.

#include "physics/CollisionData.h"
#include "physics/ShapeSet.h"

#include <cstdint>

namespace Physics_
{
inline constexpr int CollisionTypeCount = 7;

struct Collider
{
    uint32_t id = 0;
    // The object's CollisionType (0..6, NoCollisionType when none).
    int32_t collisionType = NoCollisionType;
    // Bit c set: the object collides with objects of collision type c.
    uint8_t collidesWith = 0;
    // The object moves this update (active motion, or forced by the editor).
    bool moving = false;
    // The object's current world-space shapes.
    const ShapeSet* shapes = nullptr;

    bool CollidesWithType(int32_t type) const
    {
        return type >= 0 && type < CollisionTypeCount && ((collidesWith >> type) & 1u) != 0;
    }
    // The enclosing box of a compound world set, else null.
    const AxisAlignedBox* GetBox() const { return shapes ? shapes->GetBox() : nullptr; }
};

class IColliderLookup
{
public:
    virtual ~IColliderLookup() = default;
    // Fills the collider of a live object; false when the object is gone or dead.
    virtual bool FindCollider(uint32_t id, Collider& out) const = 0;
};
} // namespace Physics_
