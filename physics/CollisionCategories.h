#pragma once
// The collision categories (which response handler a pair of objects gets) and the
// bounding ids (which part of an object was hit), as object definitions name them.

#include <cstdint>
#include <string>

namespace NObject
{
enum CollisionType : int32_t
{
    ENVIRONMENT = 0,
    PLAYER = 1,
    PROJECTILE = 2,
    ENEMY = 3,
    TRIGGER = 4,
    PARTICLE = 5,
    INVISIBLE_WALL = 6,
    COLLISION_TYPE_COUNT = 7,
    // Any name not in the table.
    COLLISION_TYPE_NONE = 8,
};

enum BoundingID : int32_t
{
    WALL = 0,
    GROUND = 1,
    MENU_OBJECT = 2,
    UPPER_TORSO = 3,
    BASIC_ENEMY = 4,
    FAST_ENEMY = 5,
    TURRET = 6,
    MONOLITH_BOSS = 7,
    BULLET = 8,
    PAINT_PARTICLE = 11,
    PAINT_SPHERE = 12,
    LEVEL_GOAL = 13,
    ENEMY_SPAWN = 14,
    GREEN_PICKUP = 15,
    RED_PICKUP = 16,
    BLUE_PICKUP = 17,
    GUN_PICKUP = 18,
    DEATH = 19,
    CHECKPOINT = 20,
    // Any name not in the table: no role.
    BOUNDING_ID_NONE = 21,
};

// The value of a category name, COLLISION_TYPE_NONE for any other text (names are exact).
int32_t LookupCollisionType(const std::string& name);
// The value of a bounding-id name, BOUNDING_ID_NONE for any other text.
int32_t LookupBoundingId(const std::string& name);
} // namespace NObject
