// CKdTree (KdTree.h).

#include "physics/KdTree.h"

#include "framework/NMathTolerance.h"
#include "physics/CollisionTests.h"
#include "physics/ContactQueries.h"
#include "physics/LineSegment.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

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

bool IsLeaf(uint32_t value)
{
    return (value & 3u) == 3u && value < 0xFFFFFFFCu;
}

// Twice the surface area of a box of these sizes, summed in this order (the split costs
// compare these numbers exactly, so the order of the sums is part of the tree).
float SurfaceArea(float dx, float dy, float dz)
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
    m_Nodes.clear();
    m_LeafObjects.clear();
    m_LeafStarts.clear();
    m_Ids.clear();
    m_Boxes.clear();
    m_Visited.clear();
    m_Bounds = AxisAlignedBox();
}

uint32_t CKdTree::AllocatePair()
{
    const uint32_t index = static_cast<uint32_t>(m_Nodes.size());
    m_Nodes.emplace_back();
    m_Nodes.emplace_back();
    return index;
}

// ---- Build -------------------------------------------------------------------------------

// Each depth of the build keeps the two children's records and events until both subtrees
// below it are built; the buffers are reused from node to node, so a build allocates a few
// times per depth rather than a few times per node.
struct CKdTree::BuildScratch
{
    struct Child
    {
        std::vector<uint32_t> records;
        std::vector<Event> events[3];
    };
    struct Level
    {
        Child lower, upper;
    };
    std::vector<Level> levels;
    std::vector<uint8_t> sides;
    // The straddling objects met on the split axis, in event order.
    std::vector<uint32_t> straddlers;
};

void CKdTree::Build(const std::vector<Collider>& statics)
{
    Clear();
    Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    std::vector<Event> events[3];
    for (std::vector<Event>& list : events)
    {
        list.reserve(statics.size() * 2);
    }
    m_Ids.reserve(statics.size());
    m_Boxes.reserve(statics.size());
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
        const uint32_t object = static_cast<uint32_t>(m_Ids.size());
        m_Ids.push_back(collider.id);
        Bounds bounds;
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds.centre[axis] = box->GetCenter()[axis];
            bounds.half[axis] = box->GetHalfExtent(axis, true);
            bounds.lo[axis] = bounds.centre[axis] - bounds.half[axis];
            bounds.hi[axis] = bounds.centre[axis] + bounds.half[axis];
        }
        m_Boxes.push_back(bounds);
        for (int axis = 0; axis < 3; ++axis)
        {
            min[axis] = std::min(min[axis], boxMin[axis]);
            max[axis] = std::max(max[axis], boxMax[axis]);
            events[axis].push_back({boxMin[axis], object * 2 + kMinimum});
            events[axis].push_back({boxMax[axis], object * 2});
        }
    }
    if (m_Ids.empty())
    {
        return;
    }
    m_Bounds = AxisAlignedBox::FromMinMax(min, max);
    // By position, and at the same place maxima before minima; equal events keep their
    // order (object order, so a box's own two events stay minimum first).
    for (std::vector<Event>& list : events)
    {
        std::stable_sort(list.begin(), list.end(),
                         [](const Event& a, const Event& b) {
                             return a.position < b.position ||
                                    (a.position == b.position && KindOf(a.tag) < KindOf(b.tag));
                         });
    }

    const uint32_t count = static_cast<uint32_t>(m_Ids.size());
    m_Visited.assign(count, 0);
    m_Query = 0;
    std::vector<uint32_t> records(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        records[i] = i;
    }
    BuildScratch scratch;
    scratch.sides.assign(count, SIDE_BOTH);
    NodeInput input{records.data(), count, {}, {}};
    for (int axis = 0; axis < 3; ++axis)
    {
        input.events[axis] = events[axis].data();
        input.eventCount[axis] = static_cast<uint32_t>(events[axis].size());
    }
    // About 20 nodes per object in the level-like scenes measured.
    m_Nodes.reserve(static_cast<size_t>(count) * 24);
    m_Nodes.emplace_back(); // the root
    BuildNode(0, input, {min, max}, FLT_MAX, BadSplitLimit(count), 0, 0, scratch);
    m_LeafStarts.push_back(static_cast<uint32_t>(m_LeafObjects.size()));
    m_Nodes.shrink_to_fit();
}

void CKdTree::BuildNode(uint32_t node, const NodeInput& input, const NodeBounds& bounds,
                        float incomingCost, int limit, int badCount, int depth,
                        BuildScratch& scratch)
{
    if (input.recordCount == 0)
    {
        m_Nodes[node].value = kEmpty;
        return;
    }
    const Split split = FindBestSplit(input, bounds);
    if (split.axis < 0 || depth >= kMaxDepth)
    {
        // No plane has a finite cost (zero-area bounds, or planes that all cut off too
        // little): splitting would hand every record to both children for ever.
        MakeLeaf(node, input);
        return;
    }
    const float n = static_cast<float>(input.recordCount);
    if (1.5f * n < split.cost || incomingCost / split.cost < 1.05f)
    {
        if (++badCount >= limit)
        {
            MakeLeaf(node, input);
            return;
        }
    }

    // The stored plane is the chosen float with the axis in its two low bits; the records
    // are divided by that stored value, so the traversals see the same plane.
    const uint32_t bits =
        (std::bit_cast<uint32_t>(split.position) & ~3u) | static_cast<uint32_t>(split.axis);
    const float plane = std::bit_cast<float>(bits);
    const int axis = split.axis;
    const uint32_t children = AllocatePair();
    m_Nodes[node].value = bits;
    m_Nodes[node].children = children;

    ClassifyObjects(input, axis, plane, scratch);
    NodeInput lower, upper;
    DivideNode(input, axis, plane, depth, scratch, lower, upper);

    NodeBounds lowerBounds = bounds;
    lowerBounds.max[axis] = plane;
    NodeBounds upperBounds = bounds;
    upperBounds.min[axis] = plane;
    BuildNode(children, lower, lowerBounds, split.cost, limit, badCount, depth + 1, scratch);
    BuildNode(children + 1, upper, upperBounds, split.cost, limit, badCount, depth + 1, scratch);
}

CKdTree::Split CKdTree::FindBestSplit(const NodeInput& input, const NodeBounds& bounds) const
{
    Split best;
    best.cost = FLT_MAX;
    const Vector3 d = bounds.max - bounds.min;
    const float halfArea = d.x * d.y + d.y * d.z + d.z * d.x;
    if (!(halfArea > 0.0f) || !std::isfinite(halfArea))
    {
        return best; // no axis: 1/0 would make every cost NaN
    }
    const float inverseArea = 1.0f / (2.0f * halfArea);
    // Each axis on its own; of equally good planes the first in the order of all events
    // (by position, then axis) wins, as one walk over every axis's events would choose.
    Split axisBest[3];
    SweepAxis<0>(input.events[0], input.eventCount[0], input.recordCount, bounds, inverseArea,
                 axisBest[0]);
    SweepAxis<1>(input.events[1], input.eventCount[1], input.recordCount, bounds, inverseArea,
                 axisBest[1]);
    SweepAxis<2>(input.events[2], input.eventCount[2], input.recordCount, bounds, inverseArea,
                 axisBest[2]);
    for (const Split& candidate : axisBest)
    {
        if (candidate.axis >= 0 &&
            (best.axis < 0 || candidate.cost < best.cost ||
             (candidate.cost == best.cost && candidate.position < best.position)))
        {
            best = candidate;
        }
    }
    return best;
}

// The cost sweep of one axis: its events in order, in groups of one position: the maxima
// at the front of a group end objects (they leave the right side before the plane is
// costed), the minima after them start objects (they join the left side after it). So an
// object that ends exactly on a plane counts only on its left and one that starts on it only
// on its right; the first of equally good planes wins.
template <int Axis>
void CKdTree::SweepAxis(const Event* events, uint32_t eventCount, uint32_t count,
                        const NodeBounds& bounds, float inverseArea, Split& best)
{
    best.axis = -1;
    best.cost = FLT_MAX;
    const Vector3 d = bounds.max - bounds.min;
    const float lo = bounds.min[Axis];
    const float hi = bounds.max[Axis];
    uint32_t left = 0;
    uint32_t right = count;
    const Event* event = events;
    const Event* const end = events + eventCount;
    while (event < end)
    {
        const float position = event->position;
        uint32_t ending = 0;
        while (event < end && event->position == position && KindOf(event->tag) != kMinimum)
        {
            ++ending;
            ++event;
        }
        uint32_t starting = 0;
        while (event < end && event->position == position && KindOf(event->tag) == kMinimum)
        {
            ++starting;
            ++event;
        }
        right -= ending;
        // The lower box ends at the plane, the upper one starts there.
        float lowerArea, upperArea;
        if constexpr (Axis == 0)
        {
            lowerArea = SurfaceArea(position - lo, d.y, d.z);
            upperArea = SurfaceArea(hi - position, d.y, d.z);
        }
        else if constexpr (Axis == 1)
        {
            lowerArea = SurfaceArea(d.x, position - lo, d.z);
            upperArea = SurfaceArea(d.x, hi - position, d.z);
        }
        else
        {
            lowerArea = SurfaceArea(d.x, d.y, position - lo);
            upperArea = SurfaceArea(d.x, d.y, hi - position);
        }
        const float cost = SplitCost(inverseArea * lowerArea, inverseArea * upperArea, left, right);
        if (cost < best.cost)
        {
            best.axis = Axis;
            best.position = position;
            best.cost = cost;
        }
        left += starting;
    }
}

float CKdTree::SplitCost(float lower, float upper, uint32_t left, uint32_t right)
{
    if (lower < 0.1f || upper < 0.1f)
    {
        return FLT_MAX;
    }
    const float lambda = (left == 0 || right == 0) ? 0.8f : 1.0f;
    return lambda *
           (1.5f * (lower * static_cast<float>(left) + upper * static_cast<float>(right)) + 0.2f);
}

void CKdTree::ClassifyObjects(const NodeInput& input, int axis, float plane, BuildScratch& scratch)
{
    uint8_t* sides = scratch.sides.data();
    for (uint32_t i = 0; i < input.recordCount; ++i)
    {
        sides[input.records[i]] = SIDE_BOTH;
    }
    const Event* events = input.events[axis];
    for (uint32_t i = 0; i < input.eventCount[axis]; ++i)
    {
        // Exact against the stored plane: with a tolerance, an object reaching across the
        // plane by less than it (near 0, where the axis bits make the plane a denormal) would
        // sit in one child only and be missed from the other side.
        const Event& event = events[i];
        if (KindOf(event.tag) != kMinimum && !(event.position > plane))
        {
            sides[ObjectOf(event.tag)] = SIDE_LEFT;
        }
        else if (KindOf(event.tag) == kMinimum && !(event.position < plane))
        {
            sides[ObjectOf(event.tag)] = SIDE_RIGHT;
        }
    }
}

namespace
{
// A buffer of a build level, big enough for the parent's share (no child holds more).
template <typename T>
T* Room(std::vector<T>& buffer, uint32_t size)
{
    if (buffer.size() < size)
    {
        buffer.resize(size);
    }
    return buffer.data();
}
} // namespace

// Divides the node's records and events between its children. Straddlers carry their
// clipped extent: the lower child keeps their minimum and ends them at the plane, the upper
// child starts them at the plane and keeps their maximum. Each list stays sorted as one
// sort of the children's own events would leave it: every event of the lower child lies at
// or before the plane, so the new maxima go last; those of the upper child lie at or past
// it, so the new minima go after the events exactly on the plane.
void CKdTree::DivideNode(const NodeInput& input, int axis, float plane, int depth,
                         BuildScratch& scratch, NodeInput& lower, NodeInput& upper)
{
    if (scratch.levels.size() <= static_cast<size_t>(depth))
    {
        scratch.levels.resize(static_cast<size_t>(depth) + 1);
    }
    BuildScratch::Level& level = scratch.levels[static_cast<size_t>(depth)];
    const uint8_t* sides = scratch.sides.data();

    uint32_t* lowerRecords = Room(level.lower.records, input.recordCount);
    uint32_t* upperRecords = Room(level.upper.records, input.recordCount);
    uint32_t lowerCount = 0, upperCount = 0;
    for (uint32_t i = 0; i < input.recordCount; ++i)
    {
        const uint32_t record = input.records[i];
        const uint8_t side = sides[record];
        lowerRecords[lowerCount] = record;
        lowerCount += side != SIDE_RIGHT ? 1u : 0u;
        upperRecords[upperCount] = record;
        upperCount += side != SIDE_LEFT ? 1u : 0u;
    }
    lower.records = lowerRecords;
    lower.recordCount = lowerCount;
    upper.records = upperRecords;
    upper.recordCount = upperCount;

    for (int a = 0; a < 3; ++a)
    {
        const Event* events = input.events[a];
        const uint32_t eventCount = input.eventCount[a];
        Event* lowerEvents = Room(level.lower.events[a], eventCount);
        Event* upperEvents = Room(level.upper.events[a], eventCount);
        uint32_t l = 0, u = 0;
        if (a != axis)
        {
            for (uint32_t i = 0; i < eventCount; ++i)
            {
                const Event event = events[i];
                const uint8_t side = sides[ObjectOf(event.tag)];
                lowerEvents[l] = event;
                l += side != SIDE_RIGHT ? 1u : 0u;
                upperEvents[u] = event;
                u += side != SIDE_LEFT ? 1u : 0u;
            }
        }
        else
        {
            scratch.straddlers.clear();
            bool straddlersPlaced = false;
            for (uint32_t i = 0; i < eventCount; ++i)
            {
                const Event event = events[i];
                const uint8_t side = sides[ObjectOf(event.tag)];
                if (!straddlersPlaced && event.position > plane)
                {
                    // Every straddler's minimum lies before the plane, so all are known.
                    for (uint32_t object : scratch.straddlers)
                    {
                        upperEvents[u++] = {plane, object * 2 + kMinimum};
                    }
                    straddlersPlaced = true;
                }
                if (side == SIDE_LEFT)
                {
                    lowerEvents[l++] = event;
                }
                else if (side == SIDE_RIGHT)
                {
                    upperEvents[u++] = event;
                }
                else if (KindOf(event.tag) == kMinimum)
                {
                    lowerEvents[l++] = event;
                    scratch.straddlers.push_back(ObjectOf(event.tag));
                }
                else
                {
                    // Past the plane: every event of the lower child is already written.
                    upperEvents[u++] = event;
                    lowerEvents[l++] = {plane, event.tag};
                }
            }
            if (!straddlersPlaced)
            {
                for (uint32_t object : scratch.straddlers)
                {
                    upperEvents[u++] = {plane, object * 2 + kMinimum};
                }
            }
        }
        lower.events[a] = lowerEvents;
        lower.eventCount[a] = l;
        upper.events[a] = upperEvents;
        upper.eventCount[a] = u;
    }
}

void CKdTree::MakeLeaf(uint32_t node, const NodeInput& input)
{
    m_Nodes[node].value = static_cast<uint32_t>(m_LeafStarts.size()) * 4u + 3u;
    m_LeafStarts.push_back(static_cast<uint32_t>(m_LeafObjects.size()));
    m_LeafObjects.insert(m_LeafObjects.end(), input.records, input.records + input.recordCount);
}

// ---- Queries -----------------------------------------------------------------------------

bool CKdTree::NeedsRebuild(const IColliderLookup& lookup) const
{
    Collider collider;
    for (uint32_t id : m_Ids)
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
    const Vector3 min = m_Bounds.GetMin();
    const Vector3 max = m_Bounds.GetMax();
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
    if (++m_Query == 0)
    {
        std::fill(m_Visited.begin(), m_Visited.end(), 0);
        m_Query = 1;
    }
    m_HaveBest = false;
    if (!IsEmptyNode(0))
    {
        TraverseSegment(0, swept, segment, inverse, tmin, tmax, lookup);
    }
    if (!m_HaveBest)
    {
        return false;
    }
    out = m_Best;
    return true;
}

bool CKdTree::TraverseSegment(uint32_t node, const Collider& swept, const LineSegment& segment,
                              const Vector3& inverse, float tmin, float tmax,
                              const IColliderLookup& lookup)
{
    const uint32_t value = m_Nodes[node].value;
    if (IsLeaf(value))
    {
        return TestLeafSegment(value >> 2, swept, segment, tmax, lookup);
    }
    const int axis = static_cast<int>(value & 3u);
    const float plane = std::bit_cast<float>(value);
    const uint32_t lower = m_Nodes[node].children;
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
    for (uint32_t i = m_LeafStarts[leaf]; i < m_LeafStarts[leaf + 1]; ++i)
    {
        const uint32_t object = m_LeafObjects[i];
        if (m_Visited[object] == m_Query)
        {
            continue;
        }
        m_Visited[object] = m_Query;
        if (m_Ids[object] == swept.id)
        {
            continue;
        }
        const Bounds& bounds = m_Boxes[object];
        float entry, exit;
        if (!SegmentTouches(segment.GetStart(), segment.GetDelta(), bounds.lo, bounds.hi, entry,
                            exit) ||
            !lookup.FindCollider(m_Ids[object], collider) ||
            !swept.CollidesWithType(collider.collisionType))
        {
            continue;
        }
        CollisionData record;
        if (Physics_::FindNearestContact(swept, collider, record) &&
            (!m_HaveBest || record.timeOfImpact < m_Best.timeOfImpact))
        {
            m_Best = record;
            m_HaveBest = true;
        }
    }
    // Every leaf not visited yet lies beyond tmax along the segment, so a hit up to there
    // (from this leaf or an earlier one; objects in several leaves are tested once) is
    // final.
    return m_HaveBest && m_Best.timeOfImpact < tmax + kWindowSlack;
}

bool CKdTree::QueryOverlaps(const Collider& moving, std::vector<CollisionData>& out,
                            const IColliderLookup& lookup)
{
    const AxisAlignedBox* box = moving.GetBox();
    CollisionData test;
    if (IsEmpty() || !box || !Physics_::AxisAlignedBoxVsAxisAlignedBox(*box, m_Bounds, test, true))
    {
        return false;
    }
    if (++m_Query == 0)
    {
        std::fill(m_Visited.begin(), m_Visited.end(), 0);
        m_Query = 1;
    }
    VolumeQuery query;
    const Vector3 centre = box->GetCenter();
    const Vector3 min = box->GetMin();
    const Vector3 max = box->GetMax();
    query.holdsCentre = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        query.centre[axis] = centre[axis];
        query.half[axis] = box->GetHalfExtent(axis, true);
        query.min[axis] = min[axis];
        query.max[axis] = max[axis];
        query.holdsCentre =
            query.holdsCentre && min[axis] <= centre[axis] && centre[axis] <= max[axis];
    }
    const size_t first = out.size();
    const bool found = TraverseVolume(moving, query, out, lookup);
    if (out.size() - first >= 2)
    {
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                         CollisionData::PairLess);
        out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                              CollisionData::PairEqual),
                  out.end());
    }
    return found;
}

// Depth first with the near child first, on a stack of the far children still to visit.
// The box reaches across a plane when it holds its centre moved onto the plane (and onto
// the planes above it that it reached across): only the split axis can fail. Empty children
// are never entered. What is found does not depend on the order of the leaves: each object is
// tested once, and the caller sorts the contacts by pair.
bool CKdTree::TraverseVolume(const Collider& moving, const VolumeQuery& query,
                             std::vector<CollisionData>& out, const IColliderLookup& lookup)
{
    const Node* nodes = m_Nodes.data();
    uint32_t stack[kMaxDepth + 2];
    uint32_t pending = 0;
    uint32_t node = 0;
    bool found = false;
    for (;;)
    {
        const uint32_t value = nodes[node].value;
        if (IsLeaf(value))
        {
            found = TestLeafVolume(value >> 2, moving, query, out, lookup) || found;
        }
        else if (value != kEmpty)
        {
            const uint32_t axis = value & 3u;
            const float plane = std::bit_cast<float>(value);
            const uint32_t lower = nodes[node].children;
            const bool upperNear = plane < query.centre[axis];
            const uint32_t nearChild = upperNear ? lower + 1 : lower;
            const uint32_t farChild = upperNear ? lower : lower + 1;
            if (query.holdsCentre && query.min[axis] <= plane && plane <= query.max[axis] &&
                nodes[farChild].value != kEmpty)
            {
                stack[pending++] = farChild;
            }
            if (nodes[nearChild].value != kEmpty)
            {
                node = nearChild;
                continue;
            }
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
    for (uint32_t i = m_LeafStarts[leaf]; i < m_LeafStarts[leaf + 1]; ++i)
    {
        const uint32_t object = m_LeafObjects[i];
        if (m_Visited[object] == m_Query)
        {
            continue;
        }
        m_Visited[object] = m_Query;
        if (m_Ids[object] == moving.id)
        {
            continue;
        }
        // AxisAlignedBoxVsAxisAlignedBox, test only: touching boxes pass.
        const Bounds& bounds = m_Boxes[object];
        const bool apart =
            (std::fabs(query.centre[0] - bounds.centre[0]) > query.half[0] + bounds.half[0]) |
            (std::fabs(query.centre[1] - bounds.centre[1]) > query.half[1] + bounds.half[1]) |
            (std::fabs(query.centre[2] - bounds.centre[2]) > query.half[2] + bounds.half[2]);
        if (apart || !lookup.FindCollider(m_Ids[object], collider) ||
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
    const uint32_t value = m_Nodes[node].value;
    if (value == kEmpty || IsLeaf(value))
    {
        return 1;
    }
    const uint32_t children = m_Nodes[node].children;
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
        const uint32_t value = m_Nodes[node].value;
        view.ids.clear();
        view.value = value;
        if (value == kEmpty)
        {
            view.kind = NodeView::EMPTY;
        }
        else if (IsLeaf(value))
        {
            view.kind = NodeView::LEAF;
            const uint32_t leaf = value >> 2;
            for (uint32_t i = m_LeafStarts[leaf]; i < m_LeafStarts[leaf + 1]; ++i)
            {
                view.ids.push_back(m_Ids[m_LeafObjects[i]]);
            }
        }
        else
        {
            view.kind = NodeView::INNER;
            stack.push_back(m_Nodes[node].children + 1);
            stack.push_back(m_Nodes[node].children);
        }
        visit(view);
    }
}
