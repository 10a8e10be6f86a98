#pragma once
// The collision world's index of the static colliders: a kd-tree whose axis-aligned planes
// are chosen by a surface-area heuristic over sorted split events. Built once from the
// static list and kept while its objects live. Moving bodies ask it for their contacts
// with static objects (a box query), swept bodies for their first hit (a segment query).

#include "physics/AxisAlignedBox.h"
#include "physics/Collider.h"
#include "physics/CollisionData.h"
#include "physics/LineSegment.h"

#include <cstdint>
#include <functional>
#include <vector>

class CKdTree
{
public:
    CKdTree() = default;
    ~CKdTree() { Clear(); }
    CKdTree(const CKdTree&) = delete;
    CKdTree& operator=(const CKdTree&) = delete;

    // Clears and builds from the static colliders, in list order. Colliders without a
    // compound world set, or whose box is not finite, are left out.
    void Build(const std::vector<Physics_::Collider>& statics);
    void Clear();
    bool IsEmpty() const { return Nodes_.empty(); }
    // True when any object of the tree is gone or dead.
    bool NeedsRebuild(const Physics_::IColliderLookup& lookup) const;

    // The earliest hit of the swept collider's segment with a static object.
    bool QueryFirstHit(const Physics_::Collider& swept, Physics_::CollisionData& out,
                       const Physics_::IColliderLookup& lookup);
    // Where the last box query of one collider began to branch: the deepest node whose
    // region holds the whole box, and that region. A caller that keeps one per collider
    // from step to step lets the next query of a box still inside the region start there
    // (the walk from the root would come down to it without reaching across a plane, so
    // the answer is the same).
    struct QueryHint
    {
        uint32_t Tree = 0; // the build it belongs to; 0: none
        uint32_t Node = 0;
        float Lo[3] = {}, Hi[3] = {};
    };
    // Appends the moving collider's contacts with static objects, one per object, sorted
    // by pair. Returns whether any was found. The hint, when given, is read and updated.
    bool QueryOverlaps(const Physics_::Collider& moving, std::vector<Physics_::CollisionData>& out,
                       const Physics_::IColliderLookup& lookup, QueryHint* hint = nullptr);

    const Physics_::AxisAlignedBox& GetBounds() const { return TreeBounds_; }
    // Shape of the built tree, for tests and measurements.
    size_t GetLeafCount() const { return LeafStarts_.empty() ? 0 : LeafStarts_.size() - 1; }
    size_t GetNodeCount() const { return Nodes_.size(); }
    int GetDepth() const;
    // One node of the built tree as the walk below shows it: an empty node, a leaf with its
    // object ids in order, or an inner node with its stored value (the split plane's float
    // with the axis in its two low bits).
    struct NodeView
    {
        enum EKind
        {
            EMPTY,
            LEAF,
            INNER,
        } Kind;
        uint32_t Value;
        std::vector<uint32_t> Ids;
    };
    // Every node in preorder (a node, its lower subtree, then its upper subtree), whatever
    // the layout of the node pool: what tests compare to check that the tree stays the same.
    void VisitPreorder(const std::function<void(const NodeView&)>& visit) const;
    // L for N objects: the bad splits allowed down a branch before it becomes a leaf.
    static int BadSplitLimit(size_t objectCount);

private:
    // 8 bytes: the value (split float with the axis in its two low bits, a leaf index x 4 +
    // 3, or 0xFFFFFFFF for an empty node) and the index of the node's pair of children.
    struct Node
    {
        uint32_t Value = 0xFFFFFFFFu;
        uint32_t Children = 0;
    };
    // The split events of a node, per axis sorted by position (at the same place maxima
    // before minima); every axis has two per record. An event is a position and a tag: the
    // object index times 2 plus the kind (1 for a minimum, 0 for a maximum). Each axis keeps
    // its positions and its tags in two arrays, padded for the four-wide cost sweep: a NaN
    // position before the first event and four after the last (tags 0), so that the sweep's
    // neighbour tests fail there and its spare lanes never win.
    struct AxisEvents
    {
        const float* Positions;
        const uint32_t* Tags;
    };
    // Which children an object goes to, as a mask: bit 0 the lower, bit 1 the upper.
    enum Side : uint8_t
    {
        SIDE_LEFT = 1,
        SIDE_RIGHT = 2,
        SIDE_BOTH = 3,
    };
    struct Split
    {
        int Axis = -1;
        float Position = 0.0f;
        float Cost = 0.0f;
    };
    // A node's share of the build: its records (object indices, ascending) and its events.
    struct NodeInput
    {
        const uint32_t* Records;
        uint32_t RecordCount;
        AxisEvents Events[3];
    };
    struct NodeBounds
    {
        NMath::Vector3 Min, Max;
    };
    struct BuildScratch;

    uint32_t AllocatePair();
    void BuildNode(uint32_t node, const NodeInput& input, const NodeBounds& bounds,
                   float incomingCost, int limit, int badCount, int depth, BuildScratch& scratch);
    // The split of least cost, or none (axis -1).
    static Split FindBestSplit(const NodeInput& input, const NodeBounds& bounds);
    template <int Axis>
    static Split SweepAxis(const AxisEvents& events, uint32_t recordCount, const NodeBounds& bounds,
                           float inverseArea);
    // The cost of a plane from the two boxes' shares of the node's surface and the counts.
    static float SplitCost(float lower, float upper, uint32_t left, uint32_t right);
    // The bad-split rule: whether the branch ends in a leaf here.
    static bool EndsBranch(const Split& split, uint32_t recordCount, float incomingCost, int limit,
                           int& badCount, int depth);
    static uint32_t StoredPlane(const Split& split);
    // How many records go to the lower child alone and to the upper child alone.
    struct SideCounts
    {
        uint32_t Left = 0, Right = 0;
    };
    SideCounts ClassifyObjects(const NodeInput& input, const NodeBounds& bounds, int axis,
                               float plane, BuildScratch& scratch);
    // The child (0 lower, 1 upper) that gets every record and the node's own bounds, or 2.
    static uint32_t KeepsEverything(const SideCounts& counts, uint32_t recordCount,
                                    const NodeBounds& bounds, int axis, uint32_t planeBits);
    void DivideNode(const NodeInput& input, int axis, float plane, int depth, BuildScratch& scratch,
                    NodeInput& lower, NodeInput& upper);
    void MakeLeaf(uint32_t node, const NodeInput& input);
    // Most nodes near the leaves hold one object; their build needs no shared buffers: the
    // positions of the object's two events per axis, in their order, travel down with it
    // (a minimum then a maximum, or for no width a maximum then a minimum at one place).
    struct SingleObject
    {
        uint32_t Object;
        float First[3], Second[3];
    };
    static Split FindSingleSplit(const SingleObject& single, const NodeBounds& bounds);
    void BuildSingle(uint32_t node, const SingleObject& single, const NodeBounds& bounds,
                     float incomingCost, int limit, int badCount, int depth);

    bool TraverseSegment(uint32_t node, const Physics_::Collider& swept,
                         const Physics_::LineSegment& segment, const NMath::Vector3& inverse,
                         float tmin, float tmax, const Physics_::IColliderLookup& lookup);
    bool TestLeafSegment(uint32_t leaf, const Physics_::Collider& swept,
                         const Physics_::LineSegment& segment, float tmax,
                         const Physics_::IColliderLookup& lookup);
    // A box query's box as plain numbers: its centre and half extents (margin included) for
    // the box tests, its extent for the planes it reaches across, and whether it holds its
    // own centre (not when it is inside out or not a number: then it reaches across no
    // plane).
    struct VolumeQuery
    {
        float Centre[3], Half[3];
        float Min[3], Max[3];
        bool HoldsCentre = false;
    };
    bool TraverseVolume(const Physics_::Collider& moving, const VolumeQuery& query,
                        std::vector<Physics_::CollisionData>& out,
                        const Physics_::IColliderLookup& lookup, QueryHint* hint);
    bool TestLeafVolume(uint32_t leaf, const Physics_::Collider& moving, const VolumeQuery& query,
                        std::vector<Physics_::CollisionData>& out,
                        const Physics_::IColliderLookup& lookup);
    bool IsEmptyNode(uint32_t node) const { return Nodes_[node].Value == 0xFFFFFFFFu; }
    int NodeDepth(uint32_t node) const;

    Physics_::AxisAlignedBox TreeBounds_;
    // Its centre and half extents, for the box query's first test.
    float TreeCentre_[3] = {};
    float TreeHalf_[3] = {};
    // The leaves' lists of indices into the object table below, in record order, one after
    // the other: leaf i holds LeafObjects_[LeafStarts_[i] .. LeafStarts_[i + 1]).
    std::vector<uint32_t> LeafObjects_;
    std::vector<uint32_t> LeafStarts_;
    // Beside each entry of LeafObjects_, its object's centre and half extents (margin
    // included): a box query reads a leaf's boxes one after the other instead of reaching
    // into the object table for each.
    struct LeafBox
    {
        float Centre[3], Half[3];
    };
    std::vector<LeafBox> LeafBoxes_;
    // The node pool: pairs of children side by side, the lower child first; node 0 is the
    // root when the tree is not empty. Pairs are made as the build goes depth first, so
    // they lie in the order a walk that takes the lower child first visits them.
    std::vector<Node> Nodes_;

    // Per object: its id and its enclosing box at build time, as the slabs and the centre
    // and half extents (margin included) that the box tests compute from it.
    struct Bounds
    {
        float Lo[3], Hi[3];
        float Centre[3], Half[3];
    };
    std::vector<uint32_t> Ids_;
    std::vector<Bounds> Boxes_;
    // Per-query stamps, so that an object stored in several leaves is tested once.
    std::vector<uint32_t> Visited_;
    uint32_t Query_ = 0;
    // Counts the builds, so that a hint from an older tree is not used.
    uint32_t Builds_ = 0;
    // The best hit of the running segment query.
    Physics_::CollisionData Best_;
    bool HaveBest_ = false;
};
