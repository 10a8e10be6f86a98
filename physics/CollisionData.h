#pragma once
// The contact record that every collision test fills. Whoever starts a query fills the
// object ids and collision types, Collide fills the bounding ids, the test the geometry.
// The normal points from B towards A.

#include "core/NMathTypes.h"
#include "physics/BoundingData.h"

#include <cfloat>
#include <cstdint>

namespace Physics_
{
// The collision type that means "none".
inline constexpr int32_t NoCollisionType = 8;

class CollisionData
{
public:
    uint32_t objectIdA = 0;
    int32_t collisionTypeA = NoCollisionType;
    int32_t boundingIdA = NoBoundingId;
    uint32_t objectIdB = 0;
    int32_t collisionTypeB = NoCollisionType;
    int32_t boundingIdB = NoBoundingId;
    NMath::Vector3 pointA;
    NMath::Vector3 pointB;
    NMath::Vector3 normal;
    // Parameters along a ray or swept path where the hit begins and where it ends.
    float timeOfImpact = FLT_MAX;
    float exitTime = FLT_MAX;
    // Penetration depth, never negative.
    float depth = 0.0f;
    // 1 when a ray or segment test wrote the two times; 0 after Set.
    uint8_t timedHit = 0;
    // Set by the resolution once the contact has had its impulse.
    uint8_t resolved = 0;

    // Stores the geometry of a contact (|depth|) and clears the timed-hit byte; ids, types,
    // bounding ids and times stay.
    void Set(const NMath::Vector3& pointOnB, const NMath::Vector3& pointOnA,
             const NMath::Vector3& contactNormal, float contactDepth);
    // The same contact seen from the other shape: negated normal, exchanged points.
    void Swap();

    // Orders records by their unordered object pair (smaller id, larger id), ids compared
    // as unsigned 32-bit numbers.
    static bool PairLess(const CollisionData& first, const CollisionData& second);
    static bool PairEqual(const CollisionData& first, const CollisionData& second);
};
} // namespace Physics_
