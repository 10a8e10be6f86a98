// CollisionData (CollisionData.h).

#include "physics/CollisionData.h"

#include <cmath>
#include <utility>

namespace Physics_
{
namespace
{
// Putting the smaller id first makes the pair independent of order: records with ids (7, 3) and
// (3, 7) both give (3, 7).
std::pair<uint32_t, uint32_t> OrderedPair(const CollisionData& record)
{
    return record.objectIdA < record.objectIdB
               ? std::pair<uint32_t, uint32_t>(record.objectIdA, record.objectIdB)
               : std::pair<uint32_t, uint32_t>(record.objectIdB, record.objectIdA);
}
} // namespace

// The point on B comes before the point on A in the parameter list.
void CollisionData::Set(const NMath::Vector3& pointOnB, const NMath::Vector3& pointOnA,
                        const NMath::Vector3& contactNormal, float contactDepth)
{
    pointA = pointOnA;
    pointB = pointOnB;
    normal = contactNormal;
    depth = std::fabs(contactDepth);
    timedHit = 0;
}

void CollisionData::Swap()
{
    // Ids, collision types and bounding ids stay with their sides; a caller that needs them
    // exchanged must do that itself.
    normal = -normal;
    std::swap(pointA, pointB);
}

bool CollisionData::PairLess(const CollisionData& first, const CollisionData& second)
{
    // std::pair compares the smaller id first, then the larger: (3, 7) comes before (3, 9), and
    // that before (4, 5).
    return OrderedPair(first) < OrderedPair(second);
}

bool CollisionData::PairEqual(const CollisionData& first, const CollisionData& second)
{
    return OrderedPair(first) == OrderedPair(second);
}
} // namespace Physics_
