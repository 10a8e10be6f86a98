#pragma once
// The broad phase of the moving colliders: per axis a sorted list of the interval
// endpoints of every registered box, kept sorted from step to step by insertion-sort swaps,
// and the set of slot pairs whose boxes overlap on all three axes. Intervals that only
// touch do not overlap: at equal values maxima sort before minima.
//
// The pair set is exactly the pairs whose endpoints interleave on every axis (by list
// position). A swap of a maximum and a minimum of two slots is the only event that changes
// that, so pairs are entered and removed there and nowhere else.

#include "core/NMathTypes.h"
#include "physics/Collider.h"
#include "physics/CollisionData.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Physics_
{
class CSweepAndPrune
{
public:
    static constexpr uint32_t InvalidSlot = 0xFFFFFFFFu;

    struct Endpoint
    {
        float value;
        // (6 x slot + 2 x axis + m) x 2 + m, m = 1 for a maximum: the low bit tells maximum
        // from minimum, id / 2 indexes the position table, id / 12 is the slot.
        uint32_t id;
    };

    struct Pair
    {
        uint32_t lowSlot;
        uint32_t highSlot;
        // The object ids in the order the pair was made (the contact pass reads them so).
        uint32_t firstId;
        uint32_t secondId;
    };

    // Registers the collider with the box of its world set; InvalidSlot when it has none.
    uint32_t AddObject(const Collider& collider);
    // Registers a box for an object id (margin included); the slot it took.
    uint32_t AddBox(uint32_t id, const NMath::Vector3& min, const NMath::Vector3& max);
    // Removes the slot's pairs and endpoints and frees the slot for reuse.
    void RemoveObject(uint32_t slot);
    void RemoveDeadObjects(const IColliderLookup& lookup);
    // The active list becomes the used slots, in slot order, whose object moves.
    void CollectActiveObjects(const IColliderLookup& lookup);
    // Moves the slot's endpoints to its object's current box when the object moves.
    void UpdateObject(uint32_t slot, const IColliderLookup& lookup);
    // UpdateObject for every slot of the active list, in order.
    void UpdateActiveObjects(const IColliderLookup& lookup);
    // The same, passing over the slots marked in unmoved (by slot): the caller knows their
    // boxes are those the lists hold, and none is empty on an axis, so their endpoints
    // would stay where they are.
    void UpdateActiveObjects(const IColliderLookup& lookup, const std::vector<uint8_t>& unmoved);
    // Moves the slot's six endpoints into place for a new box.
    void MoveBox(uint32_t slot, const NMath::Vector3& min, const NMath::Vector3& max);
    // The slots whose boxes overlap the slot's on all three axes.
    void FindOverlaps(uint32_t slot, std::vector<uint32_t>& out) const;
    // The earliest hit of the swept collider's segment with a registered object.
    bool RayCast(CollisionData& out, const Collider& swept, const IColliderLookup& lookup);

    const std::vector<Pair>& GetPairs() const { return m_Pairs; }
    bool HasPair(uint32_t slotA, uint32_t slotB) const;
    // The object id in a slot; 0 for a free slot.
    uint32_t GetObjectId(uint32_t slot) const { return slot < m_Slots.size() ? m_Slots[slot] : 0; }
    uint32_t GetObjectCount() const { return m_ObjectCount; }
    // Slots in use and free ones: every slot is below this.
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }
    const std::vector<uint32_t>& GetActiveSlots() const { return m_Active; }
    const std::vector<Endpoint>& GetEndpoints(int axis) const { return m_Lists[axis]; }
    // Checks the positions and the lists' order; for tests.
    bool CheckConsistency() const;

private:
    static uint32_t EndpointId(uint32_t slot, uint32_t axis, uint32_t isMax)
    {
        return (6 * slot + 2 * axis + isMax) * 2 + isMax;
    }
    static bool IsMax(uint32_t id) { return (id & 1u) != 0; }
    static uint32_t SlotOf(uint32_t id) { return id / 12; }
    static bool OrderedBefore(const Endpoint& a, const Endpoint& b)
    {
        return a.value < b.value || (a.value == b.value && IsMax(a.id) && !IsMax(b.id));
    }
    uint32_t Position(uint32_t slot, uint32_t axis, uint32_t isMax) const
    {
        return m_Positions[6 * slot + 2 * axis + isMax];
    }
    // The two slots' intervals interleave on every axis.
    bool OverlapsByPosition(uint32_t a, uint32_t b) const;

    // Insertion-sort steps of one endpoint, each specialised to the kind of endpoint it
    // moves: only a minimum and a maximum of two slots passing each other change a pair.
    void SortMinDown(uint32_t axis, uint32_t place);
    void SortMinUp(uint32_t axis, uint32_t place);
    void SortMaxDown(uint32_t axis, uint32_t place);
    void SortMaxUp(uint32_t axis, uint32_t place);
    void SortDown(uint32_t axis, uint32_t place);
    void SortUp(uint32_t axis, uint32_t place);
    void Renumber(uint32_t axis, uint32_t from);

    void AddPair(uint32_t firstSlot, uint32_t secondSlot);
    void RemovePair(uint32_t slotA, uint32_t slotB);

    // Open-addressing index of the pair list, keyed by (low slot, high slot).
    static uint64_t PairKey(uint32_t a, uint32_t b);
    size_t HomeOf(uint64_t key) const;
    size_t FindEntry(uint64_t key) const;
    void GrowTable();

    std::vector<Endpoint> m_Lists[3];
    // The overlap count of every place: the intervals open just before it (counting from
    // the start of the list, +1 after every minimum, -1 after every maximum). Only adding a
    // box and the ray walk read it, far less often than the endpoints move, so it is
    // counted afresh when read after a move rather than kept at every swap.
    const std::vector<int32_t>& OverlapCounts(uint32_t axis) const;
    mutable std::vector<int32_t> OverlapCounts_[3];
    mutable bool OverlapCountsStale_[3] = {true, true, true};
    std::vector<uint32_t> m_Positions;
    std::vector<uint32_t> m_Slots;
    std::deque<uint32_t> m_FreeSlots;
    std::vector<uint32_t> m_Active;
    uint32_t m_ObjectCount = 0;

    std::vector<Pair> m_Pairs;
    std::vector<uint64_t> m_TableKeys;
    std::vector<uint32_t> m_TableIndex;

    // The steps of RayCast (SweepAndPrune.cpp describes the walk).
    struct RayWalk;
    void StartRayWalk(RayWalk& walk, const NMath::Vector3& delta) const;
    bool HoldsStart(const RayWalk& walk, uint32_t slot, uint32_t axis) const;
    void TestStartHolders(RayWalk& walk);
    uint8_t& RayBits(const RayWalk& walk, uint32_t slot);
    void TestRaySlot(RayWalk& walk, uint32_t slot) const;
    float NextCrossing(const RayWalk& walk, uint32_t axis) const;
    bool InRun(uint32_t axis, int64_t place, float value) const;
    void WalkCrossings(RayWalk& walk);

    // Ray-walk scratch: per slot, one bit for each axis whose interval holds the walk, and
    // a bit for bits known in this walk.
    std::vector<uint8_t> m_Inside;
    std::vector<uint32_t> m_Touched;
};
} // namespace Physics_
