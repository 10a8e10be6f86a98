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

bool EventLess(const auto& a, const auto& b)
{
    if (a.position != b.position)
    {
        return a.position < b.position;
    }
    if (a.axis != b.axis)
    {
        return a.axis < b.axis;
    }
    // At the same place, maxima (0) before minima (1).
    return a.kind < b.kind;
}

float SurfaceArea(const Vector3& min, const Vector3& max)
{
    const Vector3 d = max - min;
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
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
    m_Leaves.clear();
    m_Ids.clear();
    m_Boxes.clear();
    m_Sides.clear();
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

void CKdTree::Build(const std::vector<Collider>& statics)
{
    Clear();
    Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    std::vector<Event> events;
    events.reserve(statics.size() * 6);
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
        for (uint32_t axis = 0; axis < 3; ++axis)
        {
            min[axis] = std::min(min[axis], boxMin[axis]);
            max[axis] = std::max(max[axis], boxMax[axis]);
            events.push_back({1, object, axis, boxMin[axis]});
            events.push_back({0, object, axis, boxMax[axis]});
        }
    }
    if (m_Ids.empty())
    {
        return;
    }
    m_Bounds = AxisAlignedBox::FromMinMax(min, max);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return EventLess(a, b); });

    const size_t count = m_Ids.size();
    m_Sides.assign(count, SIDE_BOTH);
    m_Visited.assign(count, 0);
    m_Query = 0;
    std::vector<uint32_t> records(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        records[i] = i;
    }
    m_Nodes.emplace_back(); // the root
    BuildNode(0, records, events, min, max, FLT_MAX, BadSplitLimit(count), 0, 0);
    m_Sides.clear();
}

void CKdTree::BuildNode(uint32_t node, const std::vector<uint32_t>& records,
                        const std::vector<Event>& events, const Vector3& min, const Vector3& max,
                        float incomingCost, int limit, int badCount, int depth)
{
    if (records.empty())
    {
        m_Nodes[node].value = kEmpty;
        return;
    }
    const Split split = FindBestSplit(records.size(), events, min, max);
    if (split.axis < 0 || depth >= kMaxDepth)
    {
        // No plane has a finite cost (zero-area bounds, or planes that all cut off too
        // little): splitting would hand every record to both children for ever.
        MakeLeaf(node, records);
        return;
    }
    const float n = static_cast<float>(records.size());
    if (1.5f * n < split.cost || incomingCost / split.cost < 1.05f)
    {
        if (++badCount >= limit)
        {
            MakeLeaf(node, records);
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

    ClassifyObjects(records, events, axis, plane);

    // Straddlers carry their clipped extent: the left child keeps their minimum and ends
    // them at the plane, the right child starts them at the plane and keeps their maximum.
    std::vector<Event> left, right, leftNew, rightNew;
    left.reserve(events.size());
    right.reserve(events.size());
    for (const Event& event : events)
    {
        const uint8_t side = m_Sides[event.object];
        if (side == SIDE_LEFT)
        {
            left.push_back(event);
        }
        else if (side == SIDE_RIGHT)
        {
            right.push_back(event);
        }
        else if (event.axis != static_cast<uint32_t>(axis))
        {
            left.push_back(event);
            right.push_back(event);
        }
        else if (event.kind == 1)
        {
            left.push_back(event);
            rightNew.push_back({1, event.object, event.axis, plane});
        }
        else
        {
            right.push_back(event);
            leftNew.push_back({0, event.object, event.axis, plane});
        }
    }
    auto less = [](const Event& a, const Event& b) { return EventLess(a, b); };
    std::vector<Event> leftEvents, rightEvents;
    leftEvents.reserve(left.size() + leftNew.size());
    rightEvents.reserve(right.size() + rightNew.size());
    std::merge(left.begin(), left.end(), leftNew.begin(), leftNew.end(),
               std::back_inserter(leftEvents), less);
    std::merge(right.begin(), right.end(), rightNew.begin(), rightNew.end(),
               std::back_inserter(rightEvents), less);
    left.clear();
    right.clear();

    std::vector<uint32_t> leftRecords, rightRecords;
    for (uint32_t record : records)
    {
        if (m_Sides[record] != SIDE_RIGHT)
        {
            leftRecords.push_back(record);
        }
        if (m_Sides[record] != SIDE_LEFT)
        {
            rightRecords.push_back(record);
        }
    }
    Vector3 lowerMax = max;
    lowerMax[axis] = plane;
    Vector3 upperMin = min;
    upperMin[axis] = plane;
    BuildNode(children, leftRecords, leftEvents, min, lowerMax, split.cost, limit, badCount,
              depth + 1);
    BuildNode(children + 1, rightRecords, rightEvents, upperMin, max, split.cost, limit, badCount,
              depth + 1);
}

CKdTree::Split CKdTree::FindBestSplit(size_t count, const std::vector<Event>& events,
                                      const Vector3& min, const Vector3& max) const
{
    Split best;
    best.cost = FLT_MAX;
    const Vector3 d = max - min;
    const float halfArea = d.x * d.y + d.y * d.z + d.z * d.x;
    if (!(halfArea > 0.0f) || !std::isfinite(halfArea))
    {
        return best; // no axis: 1/0 would make every cost NaN
    }
    const float inverseArea = 1.0f / (2.0f * halfArea);
    uint32_t left[3] = {0, 0, 0};
    uint32_t right[3] = {static_cast<uint32_t>(count), static_cast<uint32_t>(count),
                         static_cast<uint32_t>(count)};
    size_t i = 0;
    while (i < events.size())
    {
        const uint32_t axis = events[i].axis;
        const float position = events[i].position;
        auto sameGroup = [&](size_t j)
        { return j < events.size() && events[j].axis == axis && events[j].position == position; };
        uint32_t ending = 0;
        uint32_t starting = 0;
        size_t j = i;
        while (sameGroup(j) && events[j].kind == 0)
        {
            ++ending;
            ++j;
        }
        while (sameGroup(j) && events[j].kind == 1)
        {
            ++starting;
            ++j;
        }
        right[axis] -= ending;
        const float cost = SplitCost(min, max, static_cast<int>(axis), position, left[axis],
                                     right[axis], inverseArea);
        if (cost < best.cost)
        {
            best.axis = static_cast<int>(axis);
            best.position = position;
            best.cost = cost;
        }
        left[axis] += starting;
        i = j;
    }
    return best;
}

float CKdTree::SplitCost(const Vector3& min, const Vector3& max, int axis, float position,
                         uint32_t left, uint32_t right, float inverseArea)
{
    Vector3 lowerMax = max;
    lowerMax[axis] = position;
    Vector3 upperMin = min;
    upperMin[axis] = position;
    const float lower = inverseArea * SurfaceArea(min, lowerMax);
    const float upper = inverseArea * SurfaceArea(upperMin, max);
    if (lower < 0.1f || upper < 0.1f)
    {
        return FLT_MAX;
    }
    const float lambda = (left == 0 || right == 0) ? 0.8f : 1.0f;
    return lambda *
           (1.5f * (lower * static_cast<float>(left) + upper * static_cast<float>(right)) + 0.2f);
}

void CKdTree::ClassifyObjects(const std::vector<uint32_t>& records,
                              const std::vector<Event>& events, int axis, float split)
{
    for (uint32_t record : records)
    {
        m_Sides[record] = SIDE_BOTH;
    }
    for (const Event& event : events)
    {
        if (event.axis != static_cast<uint32_t>(axis))
        {
            continue;
        }
        // Exact against the stored plane: with a tolerance, an object reaching across the
        // plane by less than it (near 0, where the axis bits make the plane a denormal) would
        // sit in one child only and be missed from the other side.
        if (event.kind == 0 && !(event.position > split))
        {
            m_Sides[event.object] = SIDE_LEFT;
        }
        else if (event.kind == 1 && !(event.position < split))
        {
            m_Sides[event.object] = SIDE_RIGHT;
        }
    }
}

void CKdTree::MakeLeaf(uint32_t node, const std::vector<uint32_t>& records)
{
    m_Nodes[node].value = static_cast<uint32_t>(m_Leaves.size()) * 4u + 3u;
    m_Leaves.push_back(records);
}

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
    TraverseSegment(0, swept, segment, inverse, tmin, tmax, lookup);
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
    if (value == kEmpty)
    {
        return false;
    }
    if (IsLeaf(value))
    {
        return TestLeafSegment(value >> 2, swept, segment, tmax, lookup);
    }
    const int axis = static_cast<int>(value & 3u);
    const float plane = std::bit_cast<float>(value);
    const uint32_t lower = m_Nodes[node].children;
    const uint32_t upper = lower + 1;
    const float start = segment.GetStart()[axis];
    if (!std::isfinite(inverse[axis]))
    {
        // The segment runs parallel to the plane (t would be NaN or infinite): the side
        // that holds it, or both when it lies in the plane.
        if (start < plane)
        {
            return TraverseSegment(lower, swept, segment, inverse, tmin, tmax, lookup);
        }
        if (start > plane)
        {
            return TraverseSegment(upper, swept, segment, inverse, tmin, tmax, lookup);
        }
        const bool hitLower = TraverseSegment(lower, swept, segment, inverse, tmin, tmax, lookup);
        const bool hitUpper = TraverseSegment(upper, swept, segment, inverse, tmin, tmax, lookup);
        return hitLower || hitUpper;
    }
    const float t = inverse[axis] * (plane - start);
    const uint32_t nearChild = inverse[axis] < 0.0f ? upper : lower;
    const uint32_t farChild = nearChild == lower ? upper : lower;
    if (tmax < t)
    {
        return TraverseSegment(nearChild, swept, segment, inverse, tmin, tmax, lookup);
    }
    // A segment that starts or ends exactly on the plane visits both sides, so that what
    // touches the plane is found whichever child holds it.
    if (t >= tmin && TraverseSegment(nearChild, swept, segment, inverse, tmin, t, lookup))
    {
        return true;
    }
    return TraverseSegment(farChild, swept, segment, inverse, std::max(tmin, t), tmax, lookup);
}

bool CKdTree::TestLeafSegment(uint32_t leaf, const Collider& swept, const LineSegment& segment,
                              float tmax, const IColliderLookup& lookup)
{
    Collider collider;
    for (uint32_t object : m_Leaves[leaf])
    {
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
    VolumeReach reach;
    reach.min = box->GetMin();
    reach.max = box->GetMax();
    const Vector3 centre = box->GetCenter();
    reach.holdsCentre = reach.min.x <= centre.x && centre.x <= reach.max.x &&
                        reach.min.y <= centre.y && centre.y <= reach.max.y &&
                        reach.min.z <= centre.z && centre.z <= reach.max.z;
    const size_t first = out.size();
    const bool found = TraverseVolume(0, moving, *box, reach, out, lookup);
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

bool CKdTree::TraverseVolume(uint32_t node, const Collider& moving, const AxisAlignedBox& box,
                             const VolumeReach& reach, std::vector<CollisionData>& out,
                             const IColliderLookup& lookup)
{
    const uint32_t value = m_Nodes[node].value;
    if (value == kEmpty)
    {
        return false;
    }
    if (IsLeaf(value))
    {
        return TestLeafVolume(value >> 2, moving, box, out, lookup);
    }
    const int axis = static_cast<int>(value & 3u);
    const float plane = std::bit_cast<float>(value);
    const uint32_t lower = m_Nodes[node].children;
    const uint32_t upper = lower + 1;
    const bool upperNear = plane < box.GetCenter()[axis];
    bool found = TraverseVolume(upperNear ? upper : lower, moving, box, reach, out, lookup);
    // The box reaches across the plane when it holds its centre moved onto the plane (and
    // onto the planes above this node it reached across): only the split axis can fail.
    if (reach.holdsCentre && reach.min[axis] <= plane && plane <= reach.max[axis])
    {
        found = TraverseVolume(upperNear ? lower : upper, moving, box, reach, out, lookup) || found;
    }
    return found;
}

bool CKdTree::TestLeafVolume(uint32_t leaf, const Collider& moving, const AxisAlignedBox& box,
                             std::vector<CollisionData>& out, const IColliderLookup& lookup)
{
    bool found = false;
    Collider collider;
    for (uint32_t object : m_Leaves[leaf])
    {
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
        bool apart = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            apart = apart || std::fabs(box.GetCenter()[axis] - bounds.centre[axis]) >
                                 box.GetHalfExtent(axis, true) + bounds.half[axis];
        }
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
            for (uint32_t object : m_Leaves[value >> 2])
            {
                view.ids.push_back(m_Ids[object]);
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
