#pragma once
// A bounding-volume tree over a mesh's faces for ray picking and painting. It answers exactly
// what a loop over every face answers (the same triangle test on the same numbers, the same
// tie rule): node boxes are widened a little so that rounding in the triangle test can never
// hide a hit behind a box.
//
// Built with the surface-area heuristic over binned face centroids, then collapsed into
// nodes of four children whose boxes are tested together; each leaf's triangles are stored
// in packets of four (a corner and two edges each), tested together too.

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

    // The binary tree's depth, which bounds the wide tree's (tests).
    int GetDepth() const { return Depth_; }

    // Four boxes, coordinates by axis; the slots not filled are never entered.
    struct alignas(64) SWideNode
    {
        float LoX[4], LoY[4], LoZ[4], HiX[4], HiY[4], HiZ[4];
        // Inner child: its node index. Leaf child: its first packet, with kLeafBit set.
        std::uint32_t Child[4];
        // Leaf child: its packet count; 0 for an inner child or an empty slot.
        std::uint16_t Packets[4];
        // Bit i: slot i holds a child.
        std::uint32_t Filled;
    };
    // Four triangles as the test reads them, coordinates by axis; a slot without a face is a
    // degenerate triangle (zero edges) that never hits.
    struct alignas(16) SPacket
    {
        float V0[3][4], E1[3][4], E2[3][4];
        std::uint32_t Face[4];
    };
    static constexpr std::uint32_t kLeafBit = 0x80000000u;

private:
    struct SNode
    {
        NMath::Vector3 Lo, Hi;
        // Leaf: first face slot and count; inner: left child index (right = left + 1).
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };
    struct SBuildFace
    {
        NMath::Vector3 Lo, Hi, Centroid;
        std::uint32_t Face;
    };

    void Build(std::vector<SBuildFace>& faces, std::uint32_t node, std::uint32_t first,
               std::uint32_t count, int depth);
    std::uint32_t Collapse(std::uint32_t node, const CMesh& mesh);
    std::uint32_t AddPackets(std::uint32_t first, std::uint32_t count, const CMesh& mesh);

    std::vector<SNode> Nodes_;         // the binary tree, while building
    std::vector<std::uint32_t> Order_; // face indices in leaf order, while building
    std::vector<SWideNode> Wide_;
    std::vector<SPacket> Packets_;
    int Depth_ = 0;
};
} // namespace NPlatform
