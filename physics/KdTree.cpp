// CKdTree (KdTree.h).

#include "physics/KdTree.h"

#include "core/NMathTolerance.h"
#include "physics/CollisionTests.h"
#include "physics/ContactQueries.h"
#include "physics/LineSegment.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using NMath::Vector3;
using Physics_::AxisAlignedBox;
using Physics_::Collider;
using Physics_::CollisionData;
using Physics_::IColliderLookup;
using Physics_::LineSegment;

namespace
{
constexpr uint32_t kEmpty = 0xFFFFFFFFu;
// Slack of a leaf's parameter window.
constexpr float kWindowSlack = 1e-6f;
// Far beyond what the heuristic builds; only a guard against pathological input.
constexpr int kMaxDepth = 64;
// KeepsEverything's answer when both children get records.
constexpr uint32_t kNoKeeper = 2;
// Up to this many contacts of one box query are sorted in place.
constexpr size_t kInsertionSortLimit = 16;

bool IsLeaf(uint32_t value)
{
    return (value & 3u) == 3u && value < 0xFFFFFFFCu;
}

// Twice the surface area of a box of these sizes, summed in this order (the split costs
// compare these numbers exactly, so the order of the sums is part of the tree). For floats
// or for vectors of floats, lane by lane.
template <typename T>
T SurfaceArea(T dx, T dy, T dz)
{
    return 2.0f * (dx * dy + dy * dz + dz * dx);
}

constexpr uint32_t kMinimum = 1u;

uint32_t KindOf(uint32_t tag)
{
    return tag & 1u;
}

uint32_t ObjectOf(uint32_t tag)
{
    return tag >> 1;
}

// The segment-box test (SegmentVsAxisAlignedBox) on precomputed slabs: the same steps,
// without building a record; tmin and tmax are its time of impact and exit time.
bool SegmentTouches(const Vector3& start, const Vector3& delta, const float lo[3],
                    const float hi[3], float& tmin, float& tmax)
{
    tmin = -FLT_MAX;
    tmax = FLT_MAX;
    bool entered = false;
    for (int i = 0; i < 3; ++i)
    {
        const float before = tmin;
        if (!Physics_::SlabTest(start[i], delta[i], lo[i], hi[i], tmin, tmax))
        {
            return false;
        }
        entered = entered || tmin != before;
    }
    return entered && !NMath::IsGreaterWithTolerance(1.0f, tmin, NMath::CollisionTolerance);
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

int CKdTree::BadSplitLimit(size_t objectCount)
{
    // 0.03f lies slightly below 0.03; the product must be formed in double so that 100
    // objects give 2 (in float it rounds up to exactly 3).
    const int limit =
        static_cast<int>(static_cast<double>(0.03f) * static_cast<double>(objectCount));
    return std::min(limit, 5);
}

void CKdTree::Clear()
{
    Nodes_.clear();
    LeafObjects_.clear();
    LeafBoxes_.clear();
    LeafStarts_.clear();
    Ids_.clear();
    Boxes_.clear();
    Visited_.clear();
    TreeBounds_ = AxisAlignedBox();
}

uint32_t CKdTree::AllocatePair()
{
    const uint32_t index = static_cast<uint32_t>(Nodes_.size());
    Nodes_.emplace_back();
    Nodes_.emplace_back();
    return index;
}

// ---- Build -------------------------------------------------------------------------------

namespace
{
// Padding of an axis's event arrays (AxisEvents): one before, four after.
constexpr uint32_t kPadBefore = 1;
constexpr uint32_t kPadAfter = 4;

// One axis's event arrays of a build level, big enough for the parent's share (no child
// holds more). They grow by doubling and never shrink during a build.
struct AxisBuffer
{
    std::vector<float> PositionStore;
    std::vector<uint32_t> TagStore;

    void Reserve(uint32_t count)
    {
        const size_t size = count + kPadBefore + kPadAfter;
        if (PositionStore.size() < size)
        {
            const size_t grown = std::max<size_t>(size, 2 * PositionStore.size());
            PositionStore.resize(grown);
            TagStore.resize(grown);
            PositionStore[0] = std::numeric_limits<float>::quiet_NaN();
            TagStore[0] = 0;
        }
    }
    float* Positions() { return PositionStore.data() + kPadBefore; }
    uint32_t* Tags() { return TagStore.data() + kPadBefore; }
};

// An event as one number whose order is that of the events: by position (0 and -0 alike,
// as the comparison of floats has them), at the same place maxima (kind 0) before minima,
// then by object. The position's bits are made to order as unsigned numbers.
uint64_t SortKey(float position, uint32_t kind, uint32_t object)
{
    const uint32_t bits = std::bit_cast<uint32_t>(position == 0.0f ? 0.0f : position);
    const uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return (static_cast<uint64_t>(ordered) << 32) | (static_cast<uint64_t>(kind) << 31) | object;
}

// Sorts an axis's sort keys made in object order (each object's minimum, then its
// maximum). Keys of the same position and kind differ only in the object, which then
// ascends already, so a stable sort by the high 33 bits (a byte at a time, least
// significant first, and last the top bit) orders them as a sort of the whole keys would.
// A byte every key shares costs no pass. Short lists take the plain sort.
void SortEventKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare)
{
    constexpr size_t kRadixFrom = 512;
    constexpr int kPasses = 5;
    constexpr int kShifts[kPasses] = {31, 39, 47, 55, 63};
    constexpr uint32_t kDigits = 256;
    const size_t count = keys.size();
    if (count < kRadixFrom)
    {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<uint32_t> histograms(kPasses * kDigits, 0);
    for (const uint64_t key : keys)
    {
        for (int pass = 0; pass < kPasses; ++pass)
        {
            ++histograms[pass * kDigits + ((key >> kShifts[pass]) & (kDigits - 1))];
        }
    }
    spare.resize(count);
    for (int pass = 0; pass < kPasses; ++pass)
    {
        uint32_t* places = histograms.data() + pass * kDigits;
        if (places[(keys[0] >> kShifts[pass]) & (kDigits - 1)] == count)
        {
            continue; // every key has the same digit here
        }
        uint32_t sum = 0;
        for (uint32_t digit = 0; digit < kDigits; ++digit)
        {
            const uint32_t here = places[digit];
            places[digit] = sum;
            sum += here;
        }
        for (const uint64_t key : keys)
        {
            spare[places[(key >> kShifts[pass]) & (kDigits - 1)]++] = key;
        }
        keys.swap(spare);
    }
}

// The padding after the last of count events.
void ClosePadding(float* positions, uint32_t* tags, uint32_t count)
{
    static constexpr float kNaNs[kPadAfter] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    std::memcpy(positions + count, kNaNs, sizeof kNaNs);
    std::memset(tags + count, 0, kPadAfter * sizeof(uint32_t));
}
} // namespace

// Each depth of the build keeps the two children's records and events until both subtrees
// below it are built; the buffers are reused from node to node, so a build allocates a few
// times per depth rather than a few times per node.
struct CKdTree::BuildScratch
{
    struct Child
    {
        std::vector<uint32_t> Records;
        AxisBuffer Axes[3];
    };
    struct Level
    {
        Child Lower, Upper;
    };
    std::vector<Level> Levels;
    std::vector<uint8_t> Sides;
    // Per axis every object's faces as built: [axis][0] its maxima, [axis][1] its minima.
    const float* Faces[3][2] = {};
    // The straddling objects met on the split axis, in event order.
    std::vector<uint32_t> Straddlers;
};

void CKdTree::Build(const std::vector<Collider>& statics)
{
    Clear();
    // Skips 0, which marks a hint of no build.
    Builds_ = Builds_ + 1 == 0 ? 1 : Builds_ + 1;
    Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // Per axis the events as sort keys (SortKey) and each object's two faces.
    std::vector<uint64_t> events[3];
    std::vector<float> faces[3][2];
    for (int axis = 0; axis < 3; ++axis)
    {
        events[axis].reserve(statics.size() * 2);
        faces[axis][0].reserve(statics.size());
        faces[axis][1].reserve(statics.size());
    }
    Ids_.reserve(statics.size());
    Boxes_.reserve(statics.size());
    for (const Collider& collider : statics)
    {
        const AxisAlignedBox* box = collider.GetBox();
        if (!box)
        {
            continue;
        }
        const Vector3 boxMin = box->GetMin();
        const Vector3 boxMax = box->GetMax();
        if (!IsFinite(boxMin) || !IsFinite(boxMax) || boxMin.x > boxMax.x || boxMin.y > boxMax.y ||
            boxMin.z > boxMax.z)
        {
            continue;
        }
        const uint32_t object = static_cast<uint32_t>(Ids_.size());
        Ids_.push_back(collider.id);
        Bounds bounds;
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds.Centre[axis] = box->GetCenter()[axis];
            bounds.Half[axis] = box->GetHalfExtent(axis, true);
            bounds.Lo[axis] = bounds.Centre[axis] - bounds.Half[axis];
            bounds.Hi[axis] = bounds.Centre[axis] + bounds.Half[axis];
        }
        Boxes_.push_back(bounds);
        for (int axis = 0; axis < 3; ++axis)
        {
            min[axis] = std::min(min[axis], boxMin[axis]);
            max[axis] = std::max(max[axis], boxMax[axis]);
            events[axis].push_back(SortKey(boxMin[axis], kMinimum, object));
            events[axis].push_back(SortKey(boxMax[axis], 0, object));
            faces[axis][0].push_back(boxMax[axis]);
            faces[axis][kMinimum].push_back(boxMin[axis]);
        }
    }
    if (Ids_.empty())
    {
        return;
    }
    TreeBounds_ = AxisAlignedBox::FromMinMax(min, max);
    for (int axis = 0; axis < 3; ++axis)
    {
        TreeCentre_[axis] = TreeBounds_.GetCenter()[axis];
        TreeHalf_[axis] = TreeBounds_.GetHalfExtent(axis, true);
    }
    // By position, and at the same place maxima before minima. Events that compare equal
    // stay in object order (a stable sort of the list as made would leave them so), which
    // the sort key gives.
    const uint32_t eventCount = static_cast<uint32_t>(events[0].size());
    AxisBuffer root[3];
    NodeInput input{nullptr, 0, {}};
    std::vector<uint64_t> spareKeys;
    for (int axis = 0; axis < 3; ++axis)
    {
        SortEventKeys(events[axis], spareKeys);
        root[axis].Reserve(eventCount);
        for (uint32_t i = 0; i < eventCount; ++i)
        {
            const uint64_t key = events[axis][i];
            const uint32_t object = static_cast<uint32_t>(key) & 0x7FFFFFFFu;
            const uint32_t kind = static_cast<uint32_t>(key >> 31) & 1u;
            root[axis].Positions()[i] = faces[axis][kind][object];
            root[axis].Tags()[i] = object * 2 + kind;
        }
        ClosePadding(root[axis].Positions(), root[axis].Tags(), eventCount);
        input.Events[axis] = {root[axis].Positions(), root[axis].Tags()};
    }

    const uint32_t count = static_cast<uint32_t>(Ids_.size());
    Visited_.assign(count, 0);
    Query_ = 0;
    std::vector<uint32_t> records(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        records[i] = i;
    }
    input.Records = records.data();
    input.RecordCount = count;
    BuildScratch scratch;
    scratch.Sides.assign(count, SIDE_BOTH);
    for (int axis = 0; axis < 3; ++axis)
    {
        scratch.Faces[axis][0] = faces[axis][0].data();
        scratch.Faces[axis][1] = faces[axis][1].data();
    }
    // About 20 nodes per object in the level-like scenes measured.
    Nodes_.reserve(static_cast<size_t>(count) * 24);
    Nodes_.emplace_back(); // the root
    BuildNode(0, input, {min, max}, FLT_MAX, BadSplitLimit(count), 0, 0, scratch);
    LeafStarts_.push_back(static_cast<uint32_t>(LeafObjects_.size()));
    Nodes_.shrink_to_fit();
    LeafBoxes_.resize(LeafObjects_.size());
    for (size_t i = 0; i < LeafObjects_.size(); ++i)
    {
        const Bounds& bounds = Boxes_[LeafObjects_[i]];
        LeafBox& box = LeafBoxes_[i];
        std::memcpy(box.Centre, bounds.Centre, sizeof box.Centre);
        std::memcpy(box.Half, bounds.Half, sizeof box.Half);
    }
}

// A node's build in named steps: the best split; the bad-split rule; the stored plane;
// each object's side; the records and events divided between the children; the children.
//
// A plane on the node's own face that leaves every record on the one side gives that child
// the node's very records, events and bounds, so the child's split is the same one (a bad
// split, repeated down the branch until the rule ends it). Such a chain is walked here in
// a loop, its split taken over rather than sought again and its input shared. A plane that
// cuts off only empty space is walked the same way, its child's split sought in its own
// bounds.
void CKdTree::BuildNode(uint32_t node, const NodeInput& input, const NodeBounds& bounds,
                        float incomingCost, int limit, int badCount, int depth,
                        BuildScratch& scratch)
{
    if (input.RecordCount == 0)
    {
        Nodes_[node].Value = kEmpty;
        return;
    }
    if (input.RecordCount == 1)
    {
        SingleObject single;
        single.Object = input.Records[0];
        for (int axis = 0; axis < 3; ++axis)
        {
            single.First[axis] = input.Events[axis].Positions[0];
            single.Second[axis] = input.Events[axis].Positions[1];
        }
        BuildSingle(node, single, bounds, incomingCost, limit, badCount, depth);
        return;
    }
    NodeBounds region = bounds;
    Split split = FindBestSplit(input, region);
    for (;;)
    {
        if (EndsBranch(split, input.RecordCount, incomingCost, limit, badCount, depth))
        {
            MakeLeaf(node, input);
            return;
        }
        const uint32_t bits = StoredPlane(split);
        const float plane = std::bit_cast<float>(bits);
        const int axis = split.Axis;
        const uint32_t children = AllocatePair();
        Nodes_[node].Value = bits;
        Nodes_[node].Children = children;

        const SideCounts counts = ClassifyObjects(input, region, axis, plane, scratch);
        const uint32_t keeper = KeepsEverything(counts, input.RecordCount, region, axis, bits);
        if (keeper != kNoKeeper)
        {
            Nodes_[children + (keeper ^ 1u)].Value = kEmpty;
            node = children + keeper;
            incomingCost = split.Cost;
            ++depth;
            continue;
        }
        NodeBounds lowerBounds = region;
        lowerBounds.Max[axis] = plane;
        NodeBounds upperBounds = region;
        upperBounds.Min[axis] = plane;
        if (counts.Left == input.RecordCount || counts.Right == input.RecordCount)
        {
            // Every record on one side, none cut: that child's records and events are the
            // node's own, only its bounds are smaller. It is built next, on the same input.
            const uint32_t side = counts.Left == input.RecordCount ? 0u : 1u;
            Nodes_[children + (side ^ 1u)].Value = kEmpty;
            node = children + side;
            region = side == 0 ? lowerBounds : upperBounds;
            incomingCost = split.Cost;
            ++depth;
            split = FindBestSplit(input, region);
            continue;
        }
        NodeInput lower, upper;
        DivideNode(input, axis, plane, depth, scratch, lower, upper);

        BuildNode(children, lower, lowerBounds, split.Cost, limit, badCount, depth + 1, scratch);
        BuildNode(children + 1, upper, upperBounds, split.Cost, limit, badCount, depth + 1,
                  scratch);
        return;
    }
}

uint32_t CKdTree::KeepsEverything(const SideCounts& counts, uint32_t recordCount,
                                  const NodeBounds& bounds, int axis, uint32_t planeBits)
{
    // Bit for bit: a zero of the other sign would be another number to the sweep.
    if (counts.Left == recordCount && std::bit_cast<uint32_t>(bounds.Max[axis]) == planeBits)
    {
        return 0;
    }
    if (counts.Right == recordCount && std::bit_cast<uint32_t>(bounds.Min[axis]) == planeBits)
    {
        return 1;
    }
    return kNoKeeper;
}

bool CKdTree::EndsBranch(const Split& split, uint32_t recordCount, float incomingCost, int limit,
                         int& badCount, int depth)
{
    if (split.Axis < 0 || depth >= kMaxDepth)
    {
        // No plane has a finite cost (zero-area bounds, or planes that all cut off too
        // little): splitting would hand every record to both children for ever.
        return true;
    }
    const float n = static_cast<float>(recordCount);
    const bool bad = 1.5f * n < split.Cost || incomingCost / split.Cost < 1.05f;
    return bad && ++badCount >= limit;
}

uint32_t CKdTree::StoredPlane(const Split& split)
{
    // The chosen float with the axis in its two low bits; the records are divided by that
    // stored value, so the traversals see the same plane.
    return (std::bit_cast<uint32_t>(split.Position) & ~3u) | static_cast<uint32_t>(split.Axis);
}

// The steps of BuildNode for one object: the same split, the same bad-split rule, and its
// events divided as DivideNode divides them (a straddler's are in order minimum, maximum,
// and the plane lies strictly between them). A chain of the same split, and a plane that
// leaves the object whole on one side, are walked in a loop, as BuildNode walks them.
void CKdTree::BuildSingle(uint32_t node, const SingleObject& single, const NodeBounds& bounds,
                          float incomingCost, int limit, int badCount, int depth)
{
    NodeBounds region = bounds;
    Split split = FindSingleSplit(single, region);
    for (;;)
    {
        if (EndsBranch(split, 1, incomingCost, limit, badCount, depth))
        {
            MakeLeaf(node, {&single.Object, 1, {}});
            return;
        }
        const uint32_t bits = StoredPlane(split);
        const float plane = std::bit_cast<float>(bits);
        const int axis = split.Axis;
        const uint32_t children = AllocatePair();
        Nodes_[node].Value = bits;
        Nodes_[node].Children = children;

        // ClassifyObjects on the object's two events of the split axis, in their order.
        const float first = single.First[axis];
        const float second = single.Second[axis];
        Side side = SIDE_BOTH;
        if (first < second)
        {
            side = !(first < plane) ? SIDE_RIGHT : side; // the minimum
            side = !(second > plane) ? SIDE_LEFT : side; // the maximum
        }
        else
        {
            side = !(first > plane) ? SIDE_LEFT : side;   // the maximum
            side = !(second < plane) ? SIDE_RIGHT : side; // the minimum
        }
        const SideCounts counts{side == SIDE_LEFT ? 1u : 0u, side == SIDE_RIGHT ? 1u : 0u};
        const uint32_t keeper = KeepsEverything(counts, 1, region, axis, bits);
        if (keeper != kNoKeeper)
        {
            Nodes_[children + (keeper ^ 1u)].Value = kEmpty;
            node = children + keeper;
            incomingCost = split.Cost;
            ++depth;
            continue;
        }
        NodeBounds lowerBounds = region;
        lowerBounds.Max[axis] = plane;
        NodeBounds upperBounds = region;
        upperBounds.Min[axis] = plane;
        if (side != SIDE_BOTH)
        {
            // The object on one side, uncut: on down that side in the loop.
            const uint32_t kept = side == SIDE_LEFT ? 0u : 1u;
            Nodes_[children + (kept ^ 1u)].Value = kEmpty;
            node = children + kept;
            region = kept == 0 ? lowerBounds : upperBounds;
            incomingCost = split.Cost;
            ++depth;
            split = FindSingleSplit(single, region);
            continue;
        }
        // Cut at the plane: each side keeps its part.
        SingleObject lower = single;
        lower.Second[axis] = plane;
        BuildSingle(children, lower, lowerBounds, split.Cost, limit, badCount, depth + 1);
        SingleObject upper = single;
        upper.First[axis] = plane;
        BuildSingle(children + 1, upper, upperBounds, split.Cost, limit, badCount, depth + 1);
        return;
    }
}

CKdTree::Split CKdTree::FindBestSplit(const NodeInput& input, const NodeBounds& bounds)
{
    Split best;
    best.Cost = FLT_MAX;
    const Vector3 d = bounds.Max - bounds.Min;
    const float halfArea = d.x * d.y + d.y * d.z + d.z * d.x;
    if (!(halfArea > 0.0f) || !std::isfinite(halfArea))
    {
        return best; // no axis: 1/0 would make every cost NaN
    }
    const float inverseArea = 1.0f / (2.0f * halfArea);
    // Each axis on its own; of equally good planes the first in the order of all events
    // (by position, then axis) wins, as one walk over every axis's events would choose.
    const Split axisBest[3] = {
        SweepAxis<0>(input.Events[0], input.RecordCount, bounds, inverseArea),
        SweepAxis<1>(input.Events[1], input.RecordCount, bounds, inverseArea),
        SweepAxis<2>(input.Events[2], input.RecordCount, bounds, inverseArea),
    };
    // As selects, in plain numbers: which axis wins follows the data.
    int bestAxis = -1;
    float bestPosition = 0.0f, bestCost = FLT_MAX;
    for (const Split& candidate : axisBest)
    {
        const bool better = (candidate.Axis >= 0) &
                            ((bestAxis < 0) | (candidate.Cost < bestCost) |
                             ((candidate.Cost == bestCost) & (candidate.Position < bestPosition)));
        bestAxis = better ? candidate.Axis : bestAxis;
        bestPosition = better ? candidate.Position : bestPosition;
        bestCost = better ? candidate.Cost : bestCost;
    }
    return {bestAxis, bestPosition, bestCost};
}

// The cost sweep of one axis: its events in order, in groups of one position: the maxima
// at the front of a group end objects (they leave the right side before the plane is
// costed), the minima after them start objects (they join the left side after it). So an
// object that ends exactly on a plane counts only on its left and one that starts on it
// only on its right; the first of equally good planes wins.
//
// Four events at a time, one to a lane. Each lane does exactly the arithmetic of the scalar
// formulas (SurfaceArea, SplitCost) in the same order, so the costs are the same numbers.
// Every event's plane is costed, but only a group's costing point may win (its last maximum,
// or its first minimum when it has none), with the counts a walk by groups would use; the
// loop does not branch on the data.
namespace
{
using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));

Floats Select(Ints mask, Floats yes, Floats no)
{
    return reinterpret_cast<Floats>((reinterpret_cast<Ints>(yes) & mask) |
                                    (reinterpret_cast<Ints>(no) & ~mask));
}

Floats Broadcast(float value)
{
    return Floats{value, value, value, value};
}

Ints Broadcast(int32_t value)
{
    return Ints{value, value, value, value};
}

template <typename Vector, typename T>
Vector Load(const T* values)
{
    Vector vector;
    std::memcpy(&vector, values, sizeof vector);
    return vector;
}

// Sums over the lanes up to each lane, that lane included.
Ints InclusiveSums(Ints values)
{
    const Ints zero = Broadcast(0);
    values += __builtin_shufflevector(values, zero, 4, 0, 1, 2);
    values += __builtin_shufflevector(values, zero, 4, 5, 0, 1);
    return values;
}

Ints LastLane(Ints values)
{
    return __builtin_shufflevector(values, values, 3, 3, 3, 3);
}
} // namespace

// FindBestSplit's sweep over one object's two events per axis, spelt out: a minimum then a
// maximum are two groups (left 0, right 1 at the minimum; left 1, right 0 at the maximum);
// an object of no width is one group, costed at its maximum with both counts 0. The axes
// are taken in order and a later one wins only by a smaller cost or, at an equal cost, a
// smaller position, as FindBestSplit combines them.
//
// The six planes are costed at once, one to a lane (x's two, y's two, then z's two), each
// lane with the arithmetic of SurfaceArea and SplitCost in their order; the choice among
// them is then made in the order just given.
[[gnu::always_inline]] inline CKdTree::Split CKdTree::FindSingleSplit(const SingleObject& single,
                                                                      const NodeBounds& bounds)
{
    Split best;
    best.Cost = FLT_MAX;
    const float d[3] = {bounds.Max.x - bounds.Min.x, bounds.Max.y - bounds.Min.y,
                        bounds.Max.z - bounds.Min.z};
    const float halfArea = d[0] * d[1] + d[1] * d[2] + d[2] * d[0];
    if (!(halfArea > 0.0f) || !std::isfinite(halfArea))
    {
        return best;
    }
    const float inverseArea = 1.0f / (2.0f * halfArea);
    // Lanes x first, x second, y first, y second; then z first, z second and two unused.
    const float* first = single.First;
    const float* second = single.Second;
    const Floats positionsXY = {first[0], second[0], first[1], second[1]};
    const Floats positionsZ = {first[2], second[2], first[2], second[2]};
    const Floats loXY = {bounds.Min.x, bounds.Min.x, bounds.Min.y, bounds.Min.y};
    const Floats hiXY = {bounds.Max.x, bounds.Max.x, bounds.Max.y, bounds.Max.y};
    const Ints onX = {-1, -1, 0, 0};
    // The sizes of the boxes below and above each plane: the node's, with the plane's axis
    // cut at the plane.
    const Floats belowXY = positionsXY - loXY;
    const Floats aboveXY = hiXY - positionsXY;
    const Floats belowZ = positionsZ - Broadcast(bounds.Min.z);
    const Floats aboveZ = Broadcast(bounds.Max.z) - positionsZ;
    const Floats dx = Broadcast(d[0]), dy = Broadcast(d[1]), dz = Broadcast(d[2]);
    const Floats areas[4] = {
        SurfaceArea(Select(onX, belowXY, dx), Select(onX, dy, belowXY), dz),
        SurfaceArea(Select(onX, aboveXY, dx), Select(onX, dy, aboveXY), dz),
        SurfaceArea(dx, dy, belowZ),
        SurfaceArea(dx, dy, aboveZ),
    };
    // An object of no width on an axis has one plane there, its first, with no counts.
    const Ints flatXY = {first[0] == second[0] ? -1 : 0, first[0] == second[0] ? -1 : 0,
                         first[1] == second[1] ? -1 : 0, first[1] == second[1] ? -1 : 0};
    const int32_t flatZ = first[2] == second[2] ? -1 : 0;
    const Ints flats[2] = {flatXY, Ints{flatZ, flatZ, -1, -1}};
    const Ints secondLane = {0, -1, 0, -1};
    const Floats inverse = Broadcast(inverseArea);
    const Floats tenth = Broadcast(0.1f);
    const Floats one = Broadcast(1.0f);
    const Floats none = Broadcast(0.0f);
    alignas(16) float cost[8];
    for (int half = 0; half < 2; ++half)
    {
        const Floats lowerArea = inverse * areas[2 * half];
        const Floats upperArea = inverse * areas[2 * half + 1];
        const Ints flat = flats[half];
        const Floats left = Select(secondLane, one, none);
        const Floats right = Select(secondLane | flat, none, one);
        const Ints wide = ~((lowerArea < tenth) | (upperArea < tenth));
        // Every lane has a count of 0: lambda is 0.8 throughout.
        const Floats value = 0.8f * (1.5f * (lowerArea * left + upperArea * right) + 0.2f);
        // Costs of no number or past FLT_MAX are never taken, as in the scalar choice.
        const Floats costed = Select(wide & ~(flat & secondLane) & (value < Broadcast(FLT_MAX)),
                                     value, Broadcast(FLT_MAX));
        std::memcpy(cost + 4 * half, &costed, sizeof costed);
    }
    // The choice in plain numbers (not in the record, which would go through memory), as
    // selects rather than branches: which plane wins follows the data. The costs are never
    // NaN (those were made FLT_MAX), and a cost below FLT_MAX always beats no choice yet.
    int bestAxis = -1;
    float bestPosition = 0.0f, bestCost = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int a = 2 * axis;
        // Within the axis: the first plane unless the second costs less.
        const bool takeSecond = cost[a + 1] < cost[a];
        const float axisCost = takeSecond ? cost[a + 1] : cost[a];
        const float axisPosition = takeSecond ? second[axis] : first[axis];
        const bool better = (axisCost < bestCost) | ((bestAxis >= 0) & (axisCost == bestCost) &
                                                     (axisPosition < bestPosition));
        bestAxis = better ? axis : bestAxis;
        bestPosition = better ? axisPosition : bestPosition;
        bestCost = better ? axisCost : bestCost;
    }
    return {bestAxis, bestPosition, bestCost};
}

template <int Axis>
[[gnu::always_inline]] inline CKdTree::Split
CKdTree::SweepAxis(const AxisEvents& events, uint32_t recordCount, const NodeBounds& bounds,
                   float inverseArea)
{
    const uint32_t eventCount = 2 * recordCount;
    const Vector3 d = bounds.Max - bounds.Min;
    // The sizes of the two boxes across the axis, and their product, as SurfaceArea forms
    // them: with dx, dy, dz the box's sizes, x the one along the axis,
    // 2 (dx dy + dy dz + dz dx).
    const float lo = bounds.Min[Axis];
    const float hi = bounds.Max[Axis];
    const Floats inverse = Broadcast(inverseArea);
    const Ints ones = Broadcast(1);
    const Floats tenth = Broadcast(0.1f);
    const Floats zero = Broadcast(0.0f);
    // Counts before the block: minima passed (left) and maxima passed (right's loss).
    Ints minimaBefore = Broadcast(0);
    Ints maximaBefore = Broadcast(0);
    const Ints count = Broadcast(static_cast<int32_t>(recordCount));
    Floats bestCost = Broadcast(FLT_MAX);
    Ints bestIndex = Broadcast(-1);
    const Ints lanes = {0, 1, 2, 3};
    for (uint32_t i = 0; i < eventCount; i += 4)
    {
        const Floats position = Load<Floats>(events.Positions + i);
        const Floats before = Load<Floats>(events.Positions + i - 1);
        const Floats after = Load<Floats>(events.Positions + i + 1);
        const Ints minimum = Load<Ints>(events.Tags + i) & ones;
        const Ints nextMinimum = Load<Ints>(events.Tags + i + 1) & ones;
        const Ints isMinimum = minimum == ones;
        const Ints afterSame = before == position; // NaN padding: false at the ends
        const Ints nextMaximum = (after == position) & (nextMinimum != ones);
        const Ints costed = (isMinimum & ~afterSame) | (~isMinimum & ~nextMaximum);
        // Left: the minima before this event; right: the objects not ended by the maxima
        // up to it, this one included.
        const Ints minima = InclusiveSums(minimum);
        const Ints maxima = InclusiveSums(ones - minimum);
        const Floats left = __builtin_convertvector(minimaBefore + minima - minimum, Floats);
        const Floats right = __builtin_convertvector(count - (maximaBefore + maxima), Floats);
        minimaBefore += LastLane(minima);
        maximaBefore += LastLane(maxima);

        // The lower box ends at the plane, the upper one starts there.
        Floats lowerArea, upperArea;
        if constexpr (Axis == 0)
        {
            lowerArea = SurfaceArea(position - lo, Broadcast(d.y), Broadcast(d.z));
            upperArea = SurfaceArea(hi - position, Broadcast(d.y), Broadcast(d.z));
        }
        else if constexpr (Axis == 1)
        {
            lowerArea = SurfaceArea(Broadcast(d.x), position - lo, Broadcast(d.z));
            upperArea = SurfaceArea(Broadcast(d.x), hi - position, Broadcast(d.z));
        }
        else
        {
            lowerArea = SurfaceArea(Broadcast(d.x), Broadcast(d.y), position - lo);
            upperArea = SurfaceArea(Broadcast(d.x), Broadcast(d.y), hi - position);
        }
        const Floats lower = inverse * lowerArea;
        const Floats upper = inverse * upperArea;
        // SplitCost: planes that cut off less than a tenth of the surface never win.
        const Ints wide = ~((lower < tenth) | (upper < tenth));
        const Floats lambda =
            Select((left != zero) & (right != zero), Broadcast(1.0f), Broadcast(0.8f));
        const Floats cost = lambda * (1.5f * (lower * left + upper * right) + 0.2f);
        // Past the last event the padding's NaN positions make every comparison fail.
        const Ints better = costed & wide & (cost < bestCost);
        bestCost = Select(better, cost, bestCost);
        const Ints index = Broadcast(static_cast<int32_t>(i)) + lanes;
        bestIndex = (index & better) | (bestIndex & ~better);
    }
    // Each lane kept the first of its least costs; of the lanes' the least, the first.
    Split best;
    int32_t first = -1;
    float cost = FLT_MAX;
    // As selects: which lane wins follows the data.
    for (int lane = 0; lane < 4; ++lane)
    {
        const int32_t index = bestIndex[lane];
        const float laneCost = bestCost[lane];
        const bool better = (index >= 0) & ((first < 0) | (laneCost < cost) |
                                            ((laneCost == cost) & (index < first)));
        first = better ? index : first;
        cost = better ? laneCost : cost;
    }
    if (first >= 0)
    {
        // The group's first event gives the position (equal positions may differ in the
        // sign of a zero).
        const float at = events.Positions[first];
        while (first > 0 && events.Positions[first - 1] == at)
        {
            --first;
        }
        best.Axis = Axis;
        best.Position = events.Positions[first];
        best.Cost = cost;
    }
    return best;
}

float CKdTree::SplitCost(float lower, float upper, uint32_t left, uint32_t right)
{
    // Planes that cut off less than a tenth of the surface are never taken.
    if (lower < 0.1f || upper < 0.1f)
    {
        return FLT_MAX;
    }
    const float lambda = (left == 0 || right == 0) ? 0.8f : 1.0f;
    return lambda *
           (1.5f * (lower * static_cast<float>(left) + upper * static_cast<float>(right)) + 0.2f);
}

// An object's events in a node lie at its faces clipped to the node: a face beyond the
// node's bounds was moved onto them when the object was divided at the plane there. So each
// object's side follows from its built faces and the node's bounds, without its events: at
// or past the plane by its clipped minimum, the upper child; else at or before it by its
// clipped maximum, the lower child; else both. (An object of no width on the plane goes up,
// as the later of its two events, its minimum, would send it.) Exact against the stored
// plane: with a tolerance, an object reaching across the plane by less than it (near 0,
// where the axis bits make the plane a denormal) would sit in one child only and be missed
// from the other side.
CKdTree::SideCounts CKdTree::ClassifyObjects(const NodeInput& input, const NodeBounds& bounds,
                                             int axis, float plane, BuildScratch& scratch)
{
    uint8_t* sides = scratch.Sides.data();
    const float* maxima = scratch.Faces[axis][0];
    const float* minima = scratch.Faces[axis][1];
    const float lo = axis == 0 ? bounds.Min.x : axis == 1 ? bounds.Min.y : bounds.Min.z;
    const float hi = axis == 0 ? bounds.Max.x : axis == 1 ? bounds.Max.y : bounds.Max.z;
    SideCounts counts;
    for (uint32_t i = 0; i < input.RecordCount; ++i)
    {
        const uint32_t record = input.Records[i];
        const float minimum = minima[record] < lo ? lo : minima[record];
        const float maximum = maxima[record] > hi ? hi : maxima[record];
        const bool right = !(minimum < plane);
        const bool left = !(maximum > plane);
        const uint8_t side = right  ? uint8_t{SIDE_RIGHT}
                             : left ? uint8_t{SIDE_LEFT}
                                    : uint8_t{SIDE_BOTH};
        sides[record] = side;
        counts.Left += side == SIDE_LEFT;
        counts.Right += side == SIDE_RIGHT;
    }
    return counts;
}

// Divides the node's records and events between its children. Straddlers carry their
// clipped extent: the lower child keeps their minimum and ends them at the plane, the upper
// child starts them at the plane and keeps their maximum. Each list stays sorted as one
// sort of the children's own events would leave it: every event of the lower child lies at
// or before the plane, so the new maxima go last; those of the upper child lie at or past
// it, so the new minima go after the events exactly on the plane.
void CKdTree::DivideNode(const NodeInput& input, int axis, float plane, int depth,
                         BuildScratch& scratch, NodeInput& lower, NodeInput& upper)
{
    if (scratch.Levels.size() <= static_cast<size_t>(depth))
    {
        scratch.Levels.resize(static_cast<size_t>(depth) + 1);
    }
    BuildScratch::Level& level = scratch.Levels[static_cast<size_t>(depth)];
    const uint8_t* sides = scratch.Sides.data();

    if (level.Lower.Records.size() < input.RecordCount)
    {
        const size_t grown = std::max<size_t>(input.RecordCount, 2 * level.Lower.Records.size());
        level.Lower.Records.resize(grown);
        level.Upper.Records.resize(grown);
    }
    uint32_t* lowerRecords = level.Lower.Records.data();
    uint32_t* upperRecords = level.Upper.Records.data();
    uint32_t lowerCount = 0, upperCount = 0;
    for (uint32_t i = 0; i < input.RecordCount; ++i)
    {
        const uint32_t record = input.Records[i];
        const uint8_t side = sides[record];
        lowerRecords[lowerCount] = record;
        lowerCount += side & SIDE_LEFT;
        upperRecords[upperCount] = record;
        upperCount += side >> 1;
    }
    lower.Records = lowerRecords;
    lower.RecordCount = lowerCount;
    upper.Records = upperRecords;
    upper.RecordCount = upperCount;

    const uint32_t eventCount = 2 * input.RecordCount;
    for (int a = 0; a < 3; ++a)
    {
        AxisBuffer& lowerBuffer = level.Lower.Axes[a];
        AxisBuffer& upperBuffer = level.Upper.Axes[a];
        lowerBuffer.Reserve(eventCount);
        upperBuffer.Reserve(eventCount);
        const float* positions = input.Events[a].Positions;
        const uint32_t* tags = input.Events[a].Tags;
        float* lowerPositions = lowerBuffer.Positions();
        uint32_t* lowerTags = lowerBuffer.Tags();
        float* upperPositions = upperBuffer.Positions();
        uint32_t* upperTags = upperBuffer.Tags();
        uint32_t l = 0, u = 0;
        if (a != axis)
        {
            for (uint32_t i = 0; i < eventCount; ++i)
            {
                const float position = positions[i];
                const uint32_t tag = tags[i];
                const uint8_t side = sides[ObjectOf(tag)];
                lowerPositions[l] = position;
                lowerTags[l] = tag;
                l += side & SIDE_LEFT;
                upperPositions[u] = position;
                upperTags[u] = tag;
                u += side >> 1;
            }
        }
        else
        {
            scratch.Straddlers.clear();
            bool straddlersPlaced = false;
            auto placeStraddlers = [&]
            {
                for (uint32_t object : scratch.Straddlers)
                {
                    upperPositions[u] = plane;
                    upperTags[u] = object * 2 + kMinimum;
                    ++u;
                }
                straddlersPlaced = true;
            };
            for (uint32_t i = 0; i < eventCount; ++i)
            {
                const float position = positions[i];
                const uint32_t tag = tags[i];
                const uint8_t side = sides[ObjectOf(tag)];
                if (!straddlersPlaced && position > plane)
                {
                    placeStraddlers(); // every straddler's minimum lies before the plane
                }
                if (side == SIDE_LEFT)
                {
                    lowerPositions[l] = position;
                    lowerTags[l++] = tag;
                }
                else if (side == SIDE_RIGHT)
                {
                    upperPositions[u] = position;
                    upperTags[u++] = tag;
                }
                else if (KindOf(tag) == kMinimum)
                {
                    lowerPositions[l] = position;
                    lowerTags[l++] = tag;
                    scratch.Straddlers.push_back(ObjectOf(tag));
                }
                else
                {
                    // Past the plane: every event of the lower child is already written.
                    upperPositions[u] = position;
                    upperTags[u++] = tag;
                    lowerPositions[l] = plane;
                    lowerTags[l++] = tag;
                }
            }
            if (!straddlersPlaced)
            {
                placeStraddlers();
            }
        }
        ClosePadding(lowerPositions, lowerTags, l);
        ClosePadding(upperPositions, upperTags, u);
        lower.Events[a] = {lowerPositions, lowerTags};
        upper.Events[a] = {upperPositions, upperTags};
    }
}

void CKdTree::MakeLeaf(uint32_t node, const NodeInput& input)
{
    Nodes_[node].Value = static_cast<uint32_t>(LeafStarts_.size()) * 4u + 3u;
    LeafStarts_.push_back(static_cast<uint32_t>(LeafObjects_.size()));
    LeafObjects_.insert(LeafObjects_.end(), input.Records, input.Records + input.RecordCount);
}

// ---- Queries -----------------------------------------------------------------------------

bool CKdTree::NeedsRebuild(const IColliderLookup& lookup) const
{
    Collider collider;
    for (uint32_t id : Ids_)
    {
        if (!lookup.FindCollider(id, collider))
        {
            return true;
        }
    }
    return false;
}

bool CKdTree::QueryFirstHit(const Collider& swept, CollisionData& out,
                            const IColliderLookup& lookup)
{
    if (IsEmpty() || !swept.shapes || swept.shapes->GetKind() != Physics_::ShapeSet::KIND_SINGLE ||
        swept.shapes->GetShape()->GetType() != Physics_::SHAPE_SEGMENT)
    {
        return false;
    }
    const LineSegment& segment = static_cast<const LineSegment&>(*swept.shapes->GetShape());
    const Vector3 min = TreeBounds_.GetMin();
    const Vector3 max = TreeBounds_.GetMax();
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float entry, exit;
    if (!SegmentTouches(segment.GetStart(), segment.GetDelta(), lo, hi, entry, exit))
    {
        return false;
    }
    const Vector3 delta = segment.GetDelta();
    const Vector3 inverse(1.0f / delta.x, 1.0f / delta.y, 1.0f / delta.z);
    const float tmin = std::max(entry, 0.0f);
    const float tmax = std::min(exit, 1.0f);
    if (++Query_ == 0)
    {
        std::fill(Visited_.begin(), Visited_.end(), 0);
        Query_ = 1;
    }
    HaveBest_ = false;
    if (!IsEmptyNode(0))
    {
        TraverseSegment(0, swept, segment, inverse, tmin, tmax, lookup);
    }
    if (!HaveBest_)
    {
        return false;
    }
    out = Best_;
    return true;
}

bool CKdTree::TraverseSegment(uint32_t node, const Collider& swept, const LineSegment& segment,
                              const Vector3& inverse, float tmin, float tmax,
                              const IColliderLookup& lookup)
{
    const uint32_t value = Nodes_[node].Value;
    if (IsLeaf(value))
    {
        return TestLeafSegment(value >> 2, swept, segment, tmax, lookup);
    }
    const int axis = static_cast<int>(value & 3u);
    const float plane = std::bit_cast<float>(value);
    const uint32_t lower = Nodes_[node].Children;
    const uint32_t upper = lower + 1;
    // An empty child holds nothing to hit: it is never entered.
    auto visit = [&](uint32_t child, float from, float to)
    {
        return !IsEmptyNode(child) &&
               TraverseSegment(child, swept, segment, inverse, from, to, lookup);
    };
    const float start = segment.GetStart()[axis];
    if (!std::isfinite(inverse[axis]))
    {
        // The segment runs parallel to the plane (t would be NaN or infinite): the side
        // that holds it, or both when it lies in the plane.
        if (start < plane)
        {
            return visit(lower, tmin, tmax);
        }
        if (start > plane)
        {
            return visit(upper, tmin, tmax);
        }
        const bool hitLower = visit(lower, tmin, tmax);
        const bool hitUpper = visit(upper, tmin, tmax);
        return hitLower || hitUpper;
    }
    const float t = inverse[axis] * (plane - start);
    const uint32_t nearChild = inverse[axis] < 0.0f ? upper : lower;
    const uint32_t farChild = nearChild == lower ? upper : lower;
    if (tmax < t)
    {
        return visit(nearChild, tmin, tmax);
    }
    // A segment that starts or ends exactly on the plane visits both sides, so that what
    // touches the plane is found whichever child holds it.
    if (t >= tmin && visit(nearChild, tmin, t))
    {
        return true;
    }
    return visit(farChild, std::max(tmin, t), tmax);
}

bool CKdTree::TestLeafSegment(uint32_t leaf, const Collider& swept, const LineSegment& segment,
                              float tmax, const IColliderLookup& lookup)
{
    Collider collider;
    for (uint32_t i = LeafStarts_[leaf]; i < LeafStarts_[leaf + 1]; ++i)
    {
        const uint32_t object = LeafObjects_[i];
        if (Visited_[object] == Query_)
        {
            continue;
        }
        Visited_[object] = Query_;
        if (Ids_[object] == swept.id)
        {
            continue;
        }
        const Bounds& bounds = Boxes_[object];
        float entry, exit;
        if (!SegmentTouches(segment.GetStart(), segment.GetDelta(), bounds.Lo, bounds.Hi, entry,
                            exit) ||
            !lookup.FindCollider(Ids_[object], collider) ||
            !swept.CollidesWithType(collider.collisionType))
        {
            continue;
        }
        CollisionData record;
        if (Physics_::FindNearestContact(swept, collider, record) &&
            (!HaveBest_ || record.timeOfImpact < Best_.timeOfImpact))
        {
            Best_ = record;
            HaveBest_ = true;
        }
    }
    // Every leaf not visited yet lies beyond tmax along the segment, so a hit up to there
    // (from this leaf or an earlier one; objects in several leaves are tested once) is
    // final.
    return HaveBest_ && Best_.timeOfImpact < tmax + kWindowSlack;
}

bool CKdTree::QueryOverlaps(const Collider& moving, std::vector<CollisionData>& out,
                            const IColliderLookup& lookup, QueryHint* hint)
{
    const AxisAlignedBox* box = moving.GetBox();
    if (IsEmpty() || !box)
    {
        return false;
    }
    VolumeQuery query;
    const Vector3 centre = box->GetCenter();
    const float centres[3] = {centre.x, centre.y, centre.z};
    query.HoldsCentre = true;
    bool apart = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The box's extent as GetMin and GetMax form it.
        query.Centre[axis] = centres[axis];
        query.Half[axis] = box->GetHalfExtent(axis, true);
        query.Min[axis] = centres[axis] - query.Half[axis];
        query.Max[axis] = centres[axis] + query.Half[axis];
        query.HoldsCentre = query.HoldsCentre && query.Min[axis] <= centres[axis] &&
                            centres[axis] <= query.Max[axis];
        // AxisAlignedBoxVsAxisAlignedBox against the tree's box, test only.
        apart = apart || std::fabs(query.Centre[axis] - TreeCentre_[axis]) >
                             query.Half[axis] + TreeHalf_[axis];
    }
    if (apart)
    {
        return false;
    }
    if (++Query_ == 0)
    {
        std::fill(Visited_.begin(), Visited_.end(), 0);
        Query_ = 1;
    }
    const size_t first = out.size();
    const bool found = TraverseVolume(moving, query, out, lookup, hint);
    if (out.size() - first >= 2)
    {
        const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
        if (out.size() - first <= kInsertionSortLimit)
        {
            // A box meets a few statics: a stable insertion sort in place, where
            // std::stable_sort would take a buffer from the heap every query.
            for (auto it = begin + 1; it != out.end(); ++it)
            {
                if (!CollisionData::PairLess(*it, *(it - 1)))
                {
                    continue;
                }
                CollisionData held = *it;
                auto hole = it;
                do
                {
                    *hole = *(hole - 1);
                    --hole;
                } while (hole != begin && CollisionData::PairLess(held, *(hole - 1)));
                *hole = held;
            }
        }
        else
        {
            std::stable_sort(begin, out.end(), CollisionData::PairLess);
        }
        out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                              CollisionData::PairEqual),
                  out.end());
    }
    return found;
}

// Depth first with the near child first, on a stack of the far children still to visit.
// The box reaches across a plane when it holds its centre moved onto the plane (and onto
// the planes above it that it reached across): only the split axis can fail. Empty children
// are never entered. What is found does not depend on the order of the leaves: each object
// is tested once, and the caller sorts the contacts by pair.
//
// With a hint, the walk starts at the hint's node when the box lies strictly inside its
// region, and the hint becomes the node where this walk first branches or ends.
bool CKdTree::TraverseVolume(const Collider& moving, const VolumeQuery& query,
                             std::vector<CollisionData>& out, const IColliderLookup& lookup,
                             QueryHint* hint)
{
    const Node* nodes = Nodes_.data();
    uint32_t node = 0;
    // The region of the node the walk is at while it has not branched yet (strict bounds).
    float lo[3] = {-INFINITY, -INFINITY, -INFINITY};
    float hi[3] = {INFINITY, INFINITY, INFINITY};
    if (hint && hint->Tree == Builds_ && query.HoldsCentre)
    {
        bool inside = true;
        for (int axis = 0; axis < 3; ++axis)
        {
            inside = inside && hint->Lo[axis] < query.Min[axis] && query.Max[axis] < hint->Hi[axis];
        }
        if (inside)
        {
            node = hint->Node;
            for (int axis = 0; axis < 3; ++axis)
            {
                lo[axis] = hint->Lo[axis];
                hi[axis] = hint->Hi[axis];
            }
        }
    }
    bool branched = !hint || !query.HoldsCentre;
    auto settle = [&]
    {
        if (!branched)
        {
            branched = true;
            hint->Tree = Builds_;
            hint->Node = node;
            for (int axis = 0; axis < 3; ++axis)
            {
                hint->Lo[axis] = lo[axis];
                hint->Hi[axis] = hi[axis];
            }
        }
    };
    uint32_t stack[kMaxDepth + 2];
    uint32_t pending = 0;
    bool found = false;
    for (;;)
    {
        const uint32_t value = nodes[node].Value;
        if (IsLeaf(value))
        {
            settle();
            found = TestLeafVolume(value >> 2, moving, query, out, lookup) || found;
        }
        else
        {
            const uint32_t axis = value & 3u;
            const float plane = std::bit_cast<float>(value);
            const uint32_t lower = nodes[node].Children;
            // Chosen by arithmetic: which side is near follows the data, not a pattern a
            // branch would learn.
            const uint32_t upperNear = static_cast<uint32_t>(plane < query.Centre[axis]);
            const uint32_t nearChild = lower + upperNear;
            const uint32_t farChild = lower + (upperNear ^ 1u);
            if (query.HoldsCentre & (query.Min[axis] <= plane) & (plane <= query.Max[axis]))
            {
                settle();
                if (nodes[farChild].Value != kEmpty)
                {
                    stack[pending++] = farChild;
                }
            }
            if (nodes[nearChild].Value != kEmpty)
            {
                if (!branched)
                {
                    // Down without reaching across: the box lies on the near side.
                    (upperNear ? lo : hi)[axis] = plane;
                }
                node = nearChild;
                continue;
            }
            settle();
        }
        if (pending == 0)
        {
            return found;
        }
        node = stack[--pending];
    }
}

bool CKdTree::TestLeafVolume(uint32_t leaf, const Collider& moving, const VolumeQuery& query,
                             std::vector<CollisionData>& out, const IColliderLookup& lookup)
{
    bool found = false;
    Collider collider;
    const uint32_t end = LeafStarts_[leaf + 1];
    const LeafBox* boxes = LeafBoxes_.data();
    for (uint32_t i = LeafStarts_[leaf]; i < end; ++i)
    {
        // AxisAlignedBoxVsAxisAlignedBox, test only: touching boxes pass. Tested before the
        // stamp: an object that fails here fails in every leaf that holds it. The three axes
        // are tested together (one branch, not three).
        const LeafBox& bounds = boxes[i];
        const bool apart =
            (int(std::fabs(query.Centre[0] - bounds.Centre[0]) > query.Half[0] + bounds.Half[0]) |
             int(std::fabs(query.Centre[1] - bounds.Centre[1]) > query.Half[1] + bounds.Half[1]) |
             int(std::fabs(query.Centre[2] - bounds.Centre[2]) > query.Half[2] + bounds.Half[2])) !=
            0;
        if (apart)
        {
            continue;
        }
        const uint32_t object = LeafObjects_[i];
        if (Visited_[object] == Query_)
        {
            continue;
        }
        Visited_[object] = Query_;
        if (Ids_[object] == moving.id || !lookup.FindCollider(Ids_[object], collider) ||
            !moving.CollidesWithType(collider.collisionType))
        {
            continue;
        }
        CollisionData record;
        if (Physics_::FindDeepestContact(moving, collider, record))
        {
            out.push_back(record);
            found = true;
        }
    }
    return found;
}

int CKdTree::GetDepth() const
{
    return IsEmpty() ? 0 : NodeDepth(0);
}

int CKdTree::NodeDepth(uint32_t node) const
{
    const uint32_t value = Nodes_[node].Value;
    if (value == kEmpty || IsLeaf(value))
    {
        return 1;
    }
    const uint32_t children = Nodes_[node].Children;
    return 1 + std::max(NodeDepth(children), NodeDepth(children + 1));
}

void CKdTree::VisitPreorder(const std::function<void(const NodeView&)>& visit) const
{
    if (IsEmpty())
    {
        return;
    }
    std::vector<uint32_t> stack{0};
    NodeView view;
    while (!stack.empty())
    {
        const uint32_t node = stack.back();
        stack.pop_back();
        const uint32_t value = Nodes_[node].Value;
        view.Ids.clear();
        view.Value = value;
        if (value == kEmpty)
        {
            view.Kind = NodeView::EMPTY;
        }
        else if (IsLeaf(value))
        {
            view.Kind = NodeView::LEAF;
            const uint32_t leaf = value >> 2;
            for (uint32_t i = LeafStarts_[leaf]; i < LeafStarts_[leaf + 1]; ++i)
            {
                view.Ids.push_back(Ids_[LeafObjects_[i]]);
            }
        }
        else
        {
            view.Kind = NodeView::INNER;
            stack.push_back(Nodes_[node].Children + 1);
            stack.push_back(Nodes_[node].Children);
        }
        visit(view);
    }
}
