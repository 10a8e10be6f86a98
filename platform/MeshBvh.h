#pragma once
// A bounding-volume tree over a mesh's faces for ray picking. It answers exactly what a loop
// over every face answers (same triangle test, same tie rule): node boxes are widened a
// little so that rounding in the triangle test can never hide a hit behind a box.

#include "core/NMathTypes.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
class CMesh;
struct MeshHit;

class CMeshBvh
{
public:
    // Snapshot of the mesh's positions and faces; rebuilt by the mesh when those change.
    explicit CMeshBvh(const CMesh& mesh);
    bool Intersect(const NMath::Vector3& origin, const NMath::Vector3& direction,
                   MeshHit& hit) const;

private:
    struct Node
    {
        NMath::Vector3 lo, hi;
        // Leaf: first face slot and count; inner: left child index (right = left + 1).
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    void Build(std::uint32_t node, std::uint32_t first, std::uint32_t count);

    std::vector<NMath::Vector3> m_Corners; // three per face, in face order
    std::vector<std::uint32_t> m_Faces;    // face indices in tree order
    std::vector<NMath::Vector3> m_Centroids;
    std::vector<Node> m_Nodes;
};
} // namespace NPlatform
