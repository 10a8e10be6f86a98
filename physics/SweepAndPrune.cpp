// CSweepAndPrune (SweepAndPrune.h).

#include "physics/SweepAndPrune.h"

#include "physics/ContactQueries.h"
#include "physics/LineSegment.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Physics_
{
namespace
{
constexpr uint64_t kEmptyKey = ~uint64_t(0);
constexpr size_t kNoEntry = ~size_t(0);
// A hit may lie this far past the segment's end.
constexpr float kBestStart = 1.0f + 1e-6f;

int32_t Contribution(uint32_t id)
{
    return (id & 1u) ? -1 : 1;
}
} // namespace

uint32_t CSweepAndPrune::AddObject(const Collider& collider)
{
    const AxisAlignedBox* box = collider.GetBox();
    if (!box)
    {
        return InvalidSlot;
    }
    return AddBox(collider.id, box->GetMin(), box->GetMax());
}

uint32_t CSweepAndPrune::AddBox(uint32_t id, const NMath::Vector3& min, const NMath::Vector3& max)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::isnan(min[axis]) || std::isnan(max[axis]))
        {
            return InvalidSlot; // no place in a sorted list
        }
    }
    if (id == 0)
    {
        return InvalidSlot; // 0 marks a free slot
    }
    uint32_t slot;
    if (!m_FreeSlots.empty())
    {
        slot = m_FreeSlots.front();
        m_FreeSlots.pop_front();
    }
    else
    {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.push_back(0);
        m_Positions.resize(6 * m_Slots.size());
        m_Inside.resize(m_Slots.size(), 0);
    }
    m_Slots[slot] = id;
    ++m_ObjectCount;
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        std::vector<Endpoint>& list = m_Lists[axis];
        const Endpoint low{min[axis], EndpointId(slot, axis, 0)};
        const Endpoint high{max[axis], EndpointId(slot, axis, 1)};
        // A new minimum goes after maxima of equal value, a new maximum before everything of
        // equal value.
        auto lowPlace = std::partition_point(
            list.begin(), list.end(), [&](const Endpoint& e) { return OrderedBefore(e, low); });
        const size_t lowIndex = static_cast<size_t>(lowPlace - list.begin());
        list.insert(lowPlace, low);
        auto highPlace = std::partition_point(
            list.begin(), list.end(), [&](const Endpoint& e) { return OrderedBefore(e, high); });
        const size_t highIndex = static_cast<size_t>(highPlace - list.begin());
        list.insert(highPlace, high);
        Renumber(axis, static_cast<uint32_t>(std::min(lowIndex, highIndex)));
    }
    std::vector<uint32_t> overlaps;
    FindOverlaps(slot, overlaps);
    for (uint32_t other : overlaps)
    {
        AddPair(other, slot);
    }
    return slot;
}

void CSweepAndPrune::RemoveObject(uint32_t slot)
{
    if (slot >= m_Slots.size() || m_Slots[slot] == 0)
    {
        return;
    }
    for (size_t i = m_Pairs.size(); i-- > 0;)
    {
        if (m_Pairs[i].lowSlot == slot || m_Pairs[i].highSlot == slot)
        {
            RemovePair(m_Pairs[i].lowSlot, m_Pairs[i].highSlot);
        }
    }
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        std::vector<Endpoint>& list = m_Lists[axis];
        const uint32_t low = Position(slot, axis, 0);
        const uint32_t high = Position(slot, axis, 1);
        list.erase(list.begin() + std::max(low, high));
        list.erase(list.begin() + std::min(low, high));
        Renumber(axis, std::min(low, high));
    }
    m_Slots[slot] = 0;
    m_FreeSlots.push_back(slot);
    --m_ObjectCount;
    m_Active.erase(std::remove(m_Active.begin(), m_Active.end(), slot), m_Active.end());
}

void CSweepAndPrune::RemoveDeadObjects(const IColliderLookup& lookup)
{
    Collider collider;
    for (uint32_t slot = 0; slot < m_Slots.size(); ++slot)
    {
        if (m_Slots[slot] != 0 && !lookup.FindCollider(m_Slots[slot], collider))
        {
            RemoveObject(slot);
        }
    }
}

void CSweepAndPrune::CollectActiveObjects(const IColliderLookup& lookup)
{
    m_Active.clear();
    Collider collider;
    for (uint32_t slot = 0; slot < m_Slots.size(); ++slot)
    {
        if (m_Slots[slot] != 0 && lookup.FindCollider(m_Slots[slot], collider) && collider.moving)
        {
            m_Active.push_back(slot);
        }
    }
}

void CSweepAndPrune::UpdateObject(uint32_t slot, const IColliderLookup& lookup)
{
    Collider collider;
    if (slot >= m_Slots.size() || m_Slots[slot] == 0 ||
        !lookup.FindCollider(m_Slots[slot], collider) || !collider.moving)
    {
        return;
    }
    if (const AxisAlignedBox* box = collider.GetBox())
    {
        MoveBox(slot, box->GetMin(), box->GetMax());
    }
}

void CSweepAndPrune::UpdateActiveObjects(const IColliderLookup& lookup)
{
    for (uint32_t slot : m_Active)
    {
        UpdateObject(slot, lookup);
    }
}

void CSweepAndPrune::UpdateActiveObjects(const IColliderLookup& lookup,
                                         const std::vector<uint8_t>& unmoved)
{
    for (uint32_t slot : m_Active)
    {
        if (slot >= unmoved.size() || unmoved[slot] == 0)
        {
            UpdateObject(slot, lookup);
        }
    }
}

void CSweepAndPrune::MoveBox(uint32_t slot, const NMath::Vector3& min, const NMath::Vector3& max)
{
    if (slot >= m_Slots.size() || m_Slots[slot] == 0)
    {
        return;
    }
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        if (std::isnan(min[axis]) || std::isnan(max[axis]))
        {
            continue; // keep the old interval rather than break the order
        }
        std::vector<Endpoint>& list = m_Lists[axis];
        const uint32_t lowPlace = Position(slot, axis, 0);
        const uint32_t highPlace = Position(slot, axis, 1);
        Endpoint& low = list[lowPlace];
        Endpoint& high = list[highPlace];
        const bool lowDown = min[axis] < low.value;
        const bool lowUp = min[axis] > low.value;
        const bool highDown = max[axis] < high.value;
        const bool highUp = max[axis] > high.value;
        low.value = min[axis];
        high.value = max[axis];
        // The leading endpoint first (the minimum when moving down, the maximum when moving
        // up), so that a box moving past its own width does not cross itself.
        // Each step is called only when the endpoint really passes its neighbour (the
        // loops' own first test), which most endpoints of a step do not.
        const size_t size = list.size();
        if (lowDown && lowPlace > 0 && min[axis] < list[lowPlace - 1].value)
        {
            SortMinDown(axis, lowPlace);
        }
        if (highUp)
        {
            const uint32_t place = Position(slot, axis, 1);
            if (place + 1 < size && list[place + 1].value < max[axis])
            {
                SortMaxUp(axis, place);
            }
        }
        if (lowUp)
        {
            const uint32_t place = Position(slot, axis, 0);
            if (place + 1 < size &&
                (list[place + 1].value < min[axis] ||
                 (list[place + 1].value == min[axis] && IsMax(list[place + 1].id))))
            {
                SortMinUp(axis, place);
            }
        }
        if (highDown)
        {
            const uint32_t place = Position(slot, axis, 1);
            if (place > 0 && (max[axis] < list[place - 1].value ||
                              (max[axis] == list[place - 1].value && !IsMax(list[place - 1].id))))
            {
                SortMaxDown(axis, place);
            }
        }
        if (!(min[axis] < max[axis]))
        {
            // A box of zero width keeps its maximum before its minimum; then one endpoint
            // can stop at the other before that one has moved. A last pass settles both.
            for (uint32_t isMax = 0; isMax < 2; ++isMax)
            {
                SortDown(axis, Position(slot, axis, isMax));
                SortUp(axis, Position(slot, axis, isMax));
            }
        }
    }
}

void CSweepAndPrune::SortDown(uint32_t axis, uint32_t place)
{
    if (IsMax(m_Lists[axis][place].id))
    {
        SortMaxDown(axis, place);
    }
    else
    {
        SortMinDown(axis, place);
    }
}

void CSweepAndPrune::SortUp(uint32_t axis, uint32_t place)
{
    if (IsMax(m_Lists[axis][place].id))
    {
        SortMaxUp(axis, place);
    }
    else
    {
        SortMinUp(axis, place);
    }
}

// Each loop shifts the endpoints it passes by one place and drops the moving one in at the
// end; the axis's overlap counts are left to be counted again when next read.

namespace
{
// The moving slot's places on the two other axes, read once per sort: sorting one axis
// never moves the endpoints of the others.
struct OwnPlaces
{
    uint32_t first, second; // offsets of the other two axes in a slot's position entries
    uint32_t firstMin, firstMax, secondMin, secondMax;

    OwnPlaces(const uint32_t* own, uint32_t axis)
        : first(2 * ((1u << axis) & 3u)), second(2 * ((1u << (first / 2)) & 3u)),
          firstMin(own[first]), firstMax(own[first + 1]), secondMin(own[second]),
          secondMax(own[second + 1])
    {
    }
    // The other slot's intervals interleave with the moving slot's on both other axes.
    // Evaluated without branches; the loops ask it only where an endpoint passes one of the
    // other kind (a minimum passing minima, as in a crowd standing on one floor, changes
    // no pair and reads nothing of the others).
    bool Overlap(const uint32_t* other) const
    {
        return (firstMin < other[first + 1]) & (other[first] < firstMax) &
               (secondMin < other[second + 1]) & (other[second] < secondMax);
    }
};
} // namespace

void CSweepAndPrune::SortMinDown(uint32_t axis, uint32_t place)
{
    Endpoint* list = m_Lists[axis].data();
    OverlapCountsStale_[axis] = true;
    uint32_t* positions = m_Positions.data();
    const Endpoint moving = list[place];
    const uint32_t slot = SlotOf(moving.id);
    const OwnPlaces own(positions + 6 * slot, axis);
    uint32_t ownMax = positions[6 * slot + 2 * axis + 1];
    while (place > 0 && moving.value < list[place - 1].value)
    {
        const Endpoint previous = list[place - 1];
        if (IsMax(previous.id))
        {
            const uint32_t other = SlotOf(previous.id);
            const uint32_t* places = positions + 6 * other;
            const bool self = other == slot;
            // The minimum passes in front of the other's maximum: they begin to overlap on
            // this axis (unless the other lies wholly above, which a zero-width box can).
            if (!self & own.Overlap(places) & (places[2 * axis] < ownMax))
            {
                AddPair(other, slot);
            }
            ownMax = self ? place : ownMax; // a zero-width box passing its own maximum
        }
        list[place] = previous;
        positions[previous.id >> 1] = place;
        --place;
    }
    list[place] = moving;
    positions[moving.id >> 1] = place;
}

void CSweepAndPrune::SortMinUp(uint32_t axis, uint32_t place)
{
    Endpoint* list = m_Lists[axis].data();
    OverlapCountsStale_[axis] = true;
    uint32_t* positions = m_Positions.data();
    const size_t size = m_Lists[axis].size();
    const Endpoint moving = list[place];
    const uint32_t slot = SlotOf(moving.id);
    const OwnPlaces own(positions + 6 * slot, axis);
    while (place + 1 < size &&
           (list[place + 1].value < moving.value ||
            (list[place + 1].value == moving.value && IsMax(list[place + 1].id))))
    {
        const Endpoint next = list[place + 1];
        if (IsMax(next.id))
        {
            const uint32_t other = SlotOf(next.id);
            // The intervals stop overlapping. A pair exists only where they overlap on the
            // other two axes as well; that test is cheaper than the pair-set lookup.
            if (int(other != slot) & int(own.Overlap(positions + 6 * other)))
            {
                RemovePair(slot, other);
            }
        }
        list[place] = next;
        positions[next.id >> 1] = place;
        ++place;
    }
    list[place] = moving;
    positions[moving.id >> 1] = place;
}

void CSweepAndPrune::SortMaxDown(uint32_t axis, uint32_t place)
{
    Endpoint* list = m_Lists[axis].data();
    OverlapCountsStale_[axis] = true;
    uint32_t* positions = m_Positions.data();
    const Endpoint moving = list[place];
    const uint32_t slot = SlotOf(moving.id);
    const OwnPlaces own(positions + 6 * slot, axis);
    while (place > 0 && (moving.value < list[place - 1].value ||
                         (moving.value == list[place - 1].value && !IsMax(list[place - 1].id))))
    {
        const Endpoint previous = list[place - 1];
        if (!IsMax(previous.id))
        {
            const uint32_t other = SlotOf(previous.id);
            if (int(other != slot) & int(own.Overlap(positions + 6 * other)))
            {
                RemovePair(other, slot); // the intervals stop overlapping
            }
        }
        list[place] = previous;
        positions[previous.id >> 1] = place;
        --place;
    }
    list[place] = moving;
    positions[moving.id >> 1] = place;
}

void CSweepAndPrune::SortMaxUp(uint32_t axis, uint32_t place)
{
    Endpoint* list = m_Lists[axis].data();
    OverlapCountsStale_[axis] = true;
    uint32_t* positions = m_Positions.data();
    const size_t size = m_Lists[axis].size();
    const Endpoint moving = list[place];
    const uint32_t slot = SlotOf(moving.id);
    const OwnPlaces own(positions + 6 * slot, axis);
    uint32_t ownMin = positions[6 * slot + 2 * axis];
    while (place + 1 < size && list[place + 1].value < moving.value)
    {
        const Endpoint next = list[place + 1];
        if (!IsMax(next.id))
        {
            const uint32_t other = SlotOf(next.id);
            const uint32_t* places = positions + 6 * other;
            const bool self = other == slot;
            // The other's minimum passes in front of this maximum: they begin to overlap.
            if (!self & own.Overlap(places) & (places[2 * axis + 1] > ownMin))
            {
                AddPair(slot, other);
            }
            ownMin = self ? place : ownMin; // a zero-width box passing its own minimum
        }
        list[place] = next;
        positions[next.id >> 1] = place;
        ++place;
    }
    list[place] = moving;
    positions[moving.id >> 1] = place;
}

void CSweepAndPrune::Renumber(uint32_t axis, uint32_t from)
{
    const std::vector<Endpoint>& list = m_Lists[axis];
    for (size_t i = from; i < list.size(); ++i)
    {
        m_Positions[list[i].id >> 1] = static_cast<uint32_t>(i);
    }
    OverlapCountsStale_[axis] = true;
}

const std::vector<int32_t>& CSweepAndPrune::OverlapCounts(uint32_t axis) const
{
    std::vector<int32_t>& counts = OverlapCounts_[axis];
    if (OverlapCountsStale_[axis])
    {
        const std::vector<Endpoint>& list = m_Lists[axis];
        counts.resize(list.size());
        int32_t open = 0;
        for (size_t i = 0; i < list.size(); ++i)
        {
            counts[i] = open;
            open += Contribution(list[i].id);
        }
        OverlapCountsStale_[axis] = false;
    }
    return counts;
}

bool CSweepAndPrune::OverlapsByPosition(uint32_t a, uint32_t b) const
{
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        if (!(Position(a, axis, 0) < Position(b, axis, 1) &&
              Position(b, axis, 0) < Position(a, axis, 1)))
        {
            return false;
        }
    }
    return true;
}

void CSweepAndPrune::FindOverlaps(uint32_t slot, std::vector<uint32_t>& out) const
{
    out.clear();
    if (slot >= m_Slots.size() || m_Slots[slot] == 0)
    {
        return;
    }
    // Candidates from one axis, each confirmed on all three.
    const std::vector<Endpoint>& list = m_Lists[0];
    const uint32_t low = Position(slot, 0, 0);
    const uint32_t high = Position(slot, 0, 1);
    // (a) The minima between the slot's own minimum and maximum.
    for (uint32_t q = low + 1; q < high; ++q)
    {
        const uint32_t other = SlotOf(list[q].id);
        if (!IsMax(list[q].id) && other != slot && OverlapsByPosition(slot, other))
        {
            out.push_back(other);
        }
    }
    // (b) The intervals open at the slot's minimum, found walking left. The place's count
    // misses one for every zero-width box (stored maximum first) whose two endpoints lie on
    // either side of the place; they all have the minimum's value.
    int32_t open = OverlapCounts(0)[low];
    const float value = list[low].value;
    for (uint32_t q = low; q-- > 0 && list[q].value == value;)
    {
        if (IsMax(list[q].id) && Position(SlotOf(list[q].id), 0, 0) >= low)
        {
            ++open;
        }
    }
    int32_t found = 0;
    for (uint32_t q = low; q-- > 0 && found < open;)
    {
        if (IsMax(list[q].id))
        {
            continue;
        }
        const uint32_t other = SlotOf(list[q].id);
        if (Position(other, 0, 1) > low)
        {
            ++found;
            if (OverlapsByPosition(slot, other))
            {
                out.push_back(other);
            }
        }
    }
}

// ---- Ray walk ------------------------------------------------------------------------------
//
// The segment's first hit among the registered boxes: walk the three lists from the start's
// place in the order the segment crosses their endpoints, keeping per slot one bit for each
// axis whose interval holds the walk's point, and test a slot when all three do. The slots
// that hold the start on all three axes are tested first, in the order of their minima on
// z walking left from the start. A slot's bits are taken from its places when the walk
// first meets one of its endpoints (until then they are the start's), so that an axis on
// which nearly every interval holds the start (a crowd on one floor, along y) costs nothing
// until the walk gets there.

namespace
{
// A slot's bits are known (taken from its places) for this walk.
constexpr uint8_t kKnown = 8;
constexpr uint8_t kAllAxes = 7;
} // namespace

struct CSweepAndPrune::RayWalk
{
    const Collider* Swept;
    const IColliderLookup* Lookup;
    CollisionData* Out;
    NMath::Vector3 Start;
    // Per axis: the first place beyond the start, where the walk goes next, which way, and
    // whether the segment moves along it at all.
    uint32_t StartPlace[3];
    int64_t Next[3];
    bool Forward[3];
    bool Moves[3];
    float Inverse[3];
    float Time[3];
    float Best = kBestStart;
    bool Found = false;
};

bool CSweepAndPrune::RayCast(CollisionData& out, const Collider& swept,
                             const IColliderLookup& lookup)
{
    if (!swept.shapes || swept.shapes->GetKind() != ShapeSet::KIND_SINGLE ||
        swept.shapes->GetShape()->GetType() != SHAPE_SEGMENT || m_ObjectCount == 0)
    {
        return false;
    }
    const LineSegment& segment = static_cast<const LineSegment&>(*swept.shapes->GetShape());
    RayWalk walk;
    walk.Swept = &swept;
    walk.Lookup = &lookup;
    walk.Out = &out;
    walk.Start = segment.GetStart();
    StartRayWalk(walk, segment.GetDelta());
    TestStartHolders(walk);
    WalkCrossings(walk);
    for (uint32_t slot : m_Touched)
    {
        m_Inside[slot] = 0;
    }
    m_Touched.clear();
    return walk.Found;
}

void CSweepAndPrune::StartRayWalk(RayWalk& walk, const NMath::Vector3& delta) const
{
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        const std::vector<Endpoint>& list = m_Lists[axis];
        const float c = walk.Start[axis];
        walk.StartPlace[axis] = static_cast<uint32_t>(
            std::partition_point(list.begin(), list.end(),
                                 [&](const Endpoint& e) { return !(e.value > c); }) -
            list.begin());
        walk.Inverse[axis] = 1.0f / delta[axis];
        walk.Moves[axis] = delta[axis] != 0.0f && std::isfinite(walk.Inverse[axis]);
        walk.Forward[axis] = walk.Inverse[axis] >= 0.0f;
        walk.Next[axis] = walk.Forward[axis] ? static_cast<int64_t>(walk.StartPlace[axis])
                                             : static_cast<int64_t>(walk.StartPlace[axis]) - 1;
    }
}

bool CSweepAndPrune::HoldsStart(const RayWalk& walk, uint32_t slot, uint32_t axis) const
{
    return Position(slot, axis, 0) < walk.StartPlace[axis] &&
           Position(slot, axis, 1) >= walk.StartPlace[axis];
}

void CSweepAndPrune::TestStartHolders(RayWalk& walk)
{
    // The intervals open at z's start place, found walking left until the place's count of
    // open intervals is used up; those that hold the start on x and y as well are tested.
    constexpr uint32_t kZ = 2;
    const std::vector<Endpoint>& list = m_Lists[kZ];
    const uint32_t place = walk.StartPlace[kZ];
    const int32_t open = place < list.size() ? OverlapCounts(kZ)[place] : 0;
    int32_t taken = 0;
    for (uint32_t q = place; q-- > 0 && taken < open;)
    {
        const uint32_t slot = SlotOf(list[q].id);
        if (IsMax(list[q].id) || Position(slot, kZ, 1) < place)
        {
            continue;
        }
        ++taken;
        if (HoldsStart(walk, slot, 0) && HoldsStart(walk, slot, 1))
        {
            m_Inside[slot] = kKnown | kAllAxes;
            m_Touched.push_back(slot);
            TestRaySlot(walk, slot);
        }
    }
}

uint8_t& CSweepAndPrune::RayBits(const RayWalk& walk, uint32_t slot)
{
    uint8_t& bits = m_Inside[slot];
    if (!(bits & kKnown))
    {
        bits = static_cast<uint8_t>(kKnown | (HoldsStart(walk, slot, 0) ? 1u : 0u) |
                                    (HoldsStart(walk, slot, 1) ? 2u : 0u) |
                                    (HoldsStart(walk, slot, 2) ? 4u : 0u));
        m_Touched.push_back(slot);
    }
    return bits;
}

void CSweepAndPrune::TestRaySlot(RayWalk& walk, uint32_t slot) const
{
    Collider collider;
    CollisionData record;
    if (walk.Lookup->FindCollider(m_Slots[slot], collider) &&
        walk.Swept->CollidesWithType(collider.collisionType) &&
        FindNearestContact(*walk.Swept, collider, record) && record.timeOfImpact < walk.Best)
    {
        *walk.Out = record;
        walk.Best = record.timeOfImpact;
        walk.Found = true;
    }
}

float CSweepAndPrune::NextCrossing(const RayWalk& walk, uint32_t axis) const
{
    const std::vector<Endpoint>& list = m_Lists[axis];
    if (!walk.Moves[axis] || walk.Next[axis] < 0 ||
        walk.Next[axis] >= static_cast<int64_t>(list.size()))
    {
        return FLT_MAX;
    }
    return walk.Inverse[axis] *
           (list[static_cast<size_t>(walk.Next[axis])].value - walk.Start[axis]);
}

// Whether the endpoint at place in the axis's list stands at value: the run of endpoints
// the segment crosses at one time.
bool CSweepAndPrune::InRun(uint32_t axis, int64_t place, float value) const
{
    const std::vector<Endpoint>& list = m_Lists[axis];
    return place >= 0 && place < static_cast<int64_t>(list.size()) &&
           list[static_cast<size_t>(place)].value == value;
}

void CSweepAndPrune::WalkCrossings(RayWalk& walk)
{
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        walk.Time[axis] = NextCrossing(walk, axis);
    }
    for (;;)
    {
        const float now = std::min(walk.Time[0], std::min(walk.Time[1], walk.Time[2]));
        if (!(now < walk.Best))
        {
            return;
        }
        // Every entry at this time, on every axis, before any exit: a segment through an edge
        // enters one slab as it leaves the other, and the exits of other boxes may stand
        // before the entry in its list. Then z before y before x.
        float value[3] = {};
        for (uint32_t axis = 3; axis-- > 0;)
        {
            if (walk.Time[axis] != now)
            {
                continue;
            }
            const std::vector<Endpoint>& list = m_Lists[axis];
            value[axis] = list[static_cast<size_t>(walk.Next[axis])].value;
            const int64_t step = walk.Forward[axis] ? 1 : -1;
            for (int64_t place = walk.Next[axis]; InRun(axis, place, value[axis]); place += step)
            {
                const Endpoint& endpoint = list[static_cast<size_t>(place)];
                if (walk.Forward[axis] != IsMax(endpoint.id))
                {
                    const uint32_t slot = SlotOf(endpoint.id);
                    uint8_t& bits = RayBits(walk, slot);
                    const uint8_t before = bits;
                    bits = static_cast<uint8_t>(bits | (1u << axis));
                    if ((bits & kAllAxes) == kAllAxes && (before & kAllAxes) != kAllAxes)
                    {
                        TestRaySlot(walk, slot);
                    }
                }
            }
        }
        // Then the exits, which end the axis's run. A zero-width interval is entered and left
        // at the same time, so it is tested where the segment passes it.
        for (uint32_t axis = 3; axis-- > 0;)
        {
            if (walk.Time[axis] != now)
            {
                continue;
            }
            const std::vector<Endpoint>& list = m_Lists[axis];
            const int64_t step = walk.Forward[axis] ? 1 : -1;
            for (; InRun(axis, walk.Next[axis], value[axis]); walk.Next[axis] += step)
            {
                const Endpoint& endpoint = list[static_cast<size_t>(walk.Next[axis])];
                if (walk.Forward[axis] == IsMax(endpoint.id))
                {
                    uint8_t& bits = RayBits(walk, SlotOf(endpoint.id));
                    bits = static_cast<uint8_t>(bits & ~(1u << axis));
                }
            }
            walk.Time[axis] = NextCrossing(walk, axis);
        }
    }
}

bool CSweepAndPrune::CheckConsistency() const
{
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        const std::vector<Endpoint>& list = m_Lists[axis];
        if (list.size() != 2 * static_cast<size_t>(m_ObjectCount))
        {
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (m_Positions[list[i].id >> 1] != i || m_Slots[SlotOf(list[i].id)] == 0)
            {
                return false;
            }
            if (i + 1 < list.size() && OrderedBefore(list[i + 1], list[i]))
            {
                return false;
            }
        }
    }
    return true;
}

// ---- Pair set ------------------------------------------------------------------------------

uint64_t CSweepAndPrune::PairKey(uint32_t a, uint32_t b)
{
    const uint32_t low = std::min(a, b);
    const uint32_t high = std::max(a, b);
    return (static_cast<uint64_t>(low) << 32) | high;
}

size_t CSweepAndPrune::HomeOf(uint64_t key) const
{
    // boost's hash_combine of the two slots (seed 0), spread over the table by a
    // Fibonacci multiply.
    size_t seed = 0;
    seed ^= static_cast<size_t>(key >> 32) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    seed ^= static_cast<size_t>(key & 0xFFFFFFFFu) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    return static_cast<size_t>((seed * 0x9E3779B97F4A7C15ull) >> 20) & (m_TableKeys.size() - 1);
}

size_t CSweepAndPrune::FindEntry(uint64_t key) const
{
    if (m_TableKeys.empty())
    {
        return kNoEntry;
    }
    const size_t mask = m_TableKeys.size() - 1;
    for (size_t i = HomeOf(key);; i = (i + 1) & mask)
    {
        if (m_TableKeys[i] == key)
        {
            return i;
        }
        if (m_TableKeys[i] == kEmptyKey)
        {
            return kNoEntry;
        }
    }
}

void CSweepAndPrune::GrowTable()
{
    const size_t capacity = std::max<size_t>(64, m_TableKeys.size() * 2);
    m_TableKeys.assign(capacity, kEmptyKey);
    m_TableIndex.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t index = 0; index < m_Pairs.size(); ++index)
    {
        const uint64_t key = PairKey(m_Pairs[index].lowSlot, m_Pairs[index].highSlot);
        size_t i = HomeOf(key);
        while (m_TableKeys[i] != kEmptyKey)
        {
            i = (i + 1) & mask;
        }
        m_TableKeys[i] = key;
        m_TableIndex[i] = static_cast<uint32_t>(index);
    }
}

bool CSweepAndPrune::HasPair(uint32_t slotA, uint32_t slotB) const
{
    return FindEntry(PairKey(slotA, slotB)) != kNoEntry;
}

void CSweepAndPrune::AddPair(uint32_t firstSlot, uint32_t secondSlot)
{
    const uint64_t key = PairKey(firstSlot, secondSlot);
    if (FindEntry(key) != kNoEntry)
    {
        return;
    }
    if ((m_Pairs.size() + 1) * 2 > m_TableKeys.size())
    {
        GrowTable();
    }
    const size_t mask = m_TableKeys.size() - 1;
    size_t i = HomeOf(key);
    while (m_TableKeys[i] != kEmptyKey)
    {
        i = (i + 1) & mask;
    }
    m_TableKeys[i] = key;
    m_TableIndex[i] = static_cast<uint32_t>(m_Pairs.size());
    m_Pairs.push_back({std::min(firstSlot, secondSlot), std::max(firstSlot, secondSlot),
                       m_Slots[firstSlot], m_Slots[secondSlot]});
}

void CSweepAndPrune::RemovePair(uint32_t slotA, uint32_t slotB)
{
    size_t hole = FindEntry(PairKey(slotA, slotB));
    if (hole == kNoEntry)
    {
        return;
    }
    const uint32_t index = m_TableIndex[hole];
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const size_t mask = m_TableKeys.size() - 1;
    for (size_t j = (hole + 1) & mask; m_TableKeys[j] != kEmptyKey; j = (j + 1) & mask)
    {
        const size_t home = HomeOf(m_TableKeys[j]);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays)
        {
            m_TableKeys[hole] = m_TableKeys[j];
            m_TableIndex[hole] = m_TableIndex[j];
            hole = j;
        }
    }
    m_TableKeys[hole] = kEmptyKey;

    const uint32_t last = static_cast<uint32_t>(m_Pairs.size() - 1);
    if (index != last)
    {
        m_Pairs[index] = m_Pairs[last];
        m_TableIndex[FindEntry(PairKey(m_Pairs[index].lowSlot, m_Pairs[index].highSlot))] = index;
    }
    m_Pairs.pop_back();
}
} // namespace Physics_
