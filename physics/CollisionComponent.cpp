#include "physics/CollisionComponent.h"

#include "core/ReportHelpers.h"
#include "physics/Collider.h"
#include "physics/CollisionData.h"

#include <atomic>
#include <string>

namespace NObject
{
// The physics side keeps its own copies of these values, so that it needs no object header.
static_assert(Physics_::NoCollisionType == COLLISION_TYPE_NONE);
static_assert(Physics_::CollisionTypeCount == COLLISION_TYPE_COUNT);
static_assert(Physics_::NoBoundingId == BOUNDING_ID_NONE);
// A collider carries the categories it collides with as bits of a byte.
static_assert(COLLISION_TYPE_COUNT <= 8);

namespace
{
bool InRange(int32_t category)
{
    return category >= 0 && category < COLLISION_TYPE_COUNT;
}

void ReportOutOfRange(int32_t category)
{
    // Every broad-phase pair asks, so a mistyped definition would flood the log.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
    {
        LogError("Collision category " + std::to_string(category) +
                 " is not one of the seven; such objects collide with nothing");
    }
}
} // namespace

CollisionComponent::CollisionComponent(int32_t collisionType, CategorySet collidesWith,
                                       int32_t bundleId,
                                       const BoundingTransformProperties& properties, bool ghost)
    : CollidesWith_(collidesWith), CollisionType_(collisionType), BundleId_(bundleId),
      Properties_(properties), Ghost_(ghost)
{
}

CollisionComponent::CollisionComponent(const CollisionComponent& source)
    : ICollisionComponent(source), CollidesWith_(source.CollidesWith_),
      CollisionType_(source.CollisionType_), BundleId_(source.BundleId_),
      Properties_(source.Properties_), Ghost_(source.Ghost_)
{
}

bool CollisionComponent::TestFlag(int32_t category) const
{
    if (!InRange(category))
    {
        ReportOutOfRange(category);
        return false;
    }
    return CollidesWith_.test(static_cast<std::size_t>(category));
}

void CollisionComponent::SetFlag(int32_t category, bool collides)
{
    if (!InRange(category))
    {
        ReportOutOfRange(category);
        return;
    }
    CollidesWith_.set(static_cast<std::size_t>(category), collides);
}
} // namespace NObject
