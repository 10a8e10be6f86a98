#pragma once
// GJK distance between two convex shapes, run on their cores (support mapping without
// margins) with the margins added afterwards; when the cores overlap, a sampled-direction
// estimate gives the penetration depth and normal.

#include "core/NMathTypes.h"
#include "physics/BoundingData.h"

#include <array>
#include <cstdint>

namespace Physics_
{
class CollisionData;

struct GjkResult
{
    // Closest points, margins included.
    NMath::Vector3 pointA;
    NMath::Vector3 pointB;
    // Unit vector from B towards A.
    NMath::Vector3 normal;
    // Signed distance with margins; negative when the shapes penetrate.
    float distance = 0.0f;
    uint8_t hit = 0;
    uint8_t valid = 0;
    // The loop ended on a degenerate simplex.
    uint8_t degenerate = 0;
};

// The point of a simplex (up to four vertices of the Minkowski difference A - B) closest
// to the origin, by Voronoi regions. Vertices that the closest point does not use are
// dropped right after each update, and the points on A and B are cached then, so that a
// vertex added afterwards is never lost.
class CSimplexSolver
{
public:
    void Reset();
    void AddVertex(const NMath::Vector3& w, const NMath::Vector3& pA, const NMath::Vector3& pB);
    // w equals a vertex in use, component for component.
    bool InSimplex(const NMath::Vector3& w) const;
    // False when the closest point could not be found (a degenerate tetrahedron).
    bool UpdateClosestVectorAndPoints();
    void ComputePoints(NMath::Vector3& pA, NMath::Vector3& pB) const;

    const NMath::Vector3& GetClosestVector() const { return m_ClosestVector; }
    int GetVertexCount() const { return m_Count; }
    // Bits 1, 2, 4, 8 for the vertices 0 to 3 that the closest point uses.
    uint32_t GetUsedMask() const { return m_UsedMask; }
    bool IsDegenerate() const { return m_Degenerate; }

private:
    void ReduceVertices(uint32_t mask);

    NMath::Vector3 m_W[4];
    NMath::Vector3 m_PA[4];
    NMath::Vector3 m_PB[4];
    int m_Count = 0;
    NMath::Vector3 m_ClosestVector;
    NMath::Vector3 m_CachedA;
    NMath::Vector3 m_CachedB;
    float m_Weights[4] = {};
    uint32_t m_UsedMask = 0;
    bool m_NeedsUpdate = false;
    bool m_ClosestValid = false;
    bool m_Degenerate = false;
};

// The 42 unit directions on a golden-angle spiral from near +z to near -z.
const std::array<NMath::Vector3, 42>& SampleDirections();

// Closest points of A and B starting from the direction v (a guess at centre_A - centre_B).
// With the fallback, suspected penetration is settled by PenetrationDepthBySampling.
// Returns result.valid.
bool GjkClosestPoints(const IConvexBounding& a, const IConvexBounding& b, const NMath::Vector3& v,
                      bool fallback, GjkResult& result);
// Penetration depth from the face normals of both shapes and the sample directions.
void PenetrationDepthBySampling(const IConvexBounding& a, const IConvexBounding& b,
                                GjkResult& result);
// The direction along which A has the least way to go to clear B (cores only); minimum
// and best are updated only by a strictly smaller separation.
void SampleMinSeparation(const NMath::Vector3* directions, int count, const IConvexBounding& a,
                         const IConvexBounding& b, float& minimum, NMath::Vector3& best);
// Contact of A and B when they touch or penetrate, margins included (distance < 1e-6).
bool GjkCollide(const IConvexBounding& a, const IConvexBounding& b, CollisionData& record);
} // namespace Physics_
