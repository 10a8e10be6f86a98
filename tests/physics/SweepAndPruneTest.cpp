// The sweep and prune: the worked cases (touching is no pair, slots are reused, the ray
// walk), then long random runs of moves, adds and removes in which the pair set must equal
// a brute force and the overlap counts a recount after every update. Coordinates sit on a
// coarse grid so that endpoints often meet exactly, boxes jump past their own width, and
// some boxes have no width at all.

#include "physics/SweepAndPrune.h"
#include "physics/CollisionTests.h"
#include "physics/ContactQueries.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

using namespace Physics_;
using NMath::Vector3;
using PhysicsTest::TestWorld;

namespace
{
struct Box
{
    Vector3 min, max;
};

bool Overlap(const Box& a, const Box& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(a.min[i] < b.max[i] && b.min[i] < a.max[i]))
        {
            return false;
        }
    }
    return true;
}

std::set<std::pair<uint32_t, uint32_t>> PairsOf(const CSweepAndPrune& sap)
{
    std::set<std::pair<uint32_t, uint32_t>> pairs;
    for (const CSweepAndPrune::Pair& pair : sap.GetPairs())
    {
        EXPECT_TRUE(pairs.insert({pair.lowSlot, pair.highSlot}).second) << "duplicate pair";
    }
    return pairs;
}

std::set<std::pair<uint32_t, uint32_t>> BrutePairs(const std::map<uint32_t, Box>& boxes)
{
    std::set<std::pair<uint32_t, uint32_t>> pairs;
    for (auto a = boxes.begin(); a != boxes.end(); ++a)
    {
        for (auto b = std::next(a); b != boxes.end(); ++b)
        {
            if (Overlap(a->second, b->second))
            {
                pairs.insert({a->first, b->first});
            }
        }
    }
    return pairs;
}

struct Random
{
    std::mt19937 dice;
    explicit Random(uint32_t seed) : dice(seed) {}
    int Int(int lo, int hi)
    {
        return lo + static_cast<int>(dice() % static_cast<uint32_t>(hi - lo + 1));
    }
    Box GridBox(int range, int maxSize)
    {
        const Vector3 min(static_cast<float>(Int(-range, range)),
                          static_cast<float>(Int(-range, range)),
                          static_cast<float>(Int(-range, range)));
        Vector3 size(static_cast<float>(Int(0, maxSize)), static_cast<float>(Int(0, maxSize)),
                     static_cast<float>(Int(0, maxSize)));
        return {min, min + size};
    }
};
} // namespace

TEST(SweepAndPrune, TouchingIsNoPairAndASmallMoveMakesOne)
{
    CSweepAndPrune sap;
    const uint32_t a = sap.AddBox(1, {0, 0, 0}, {1, 1, 1});
    const uint32_t b = sap.AddBox(2, {1, 0, 0}, {2, 1, 1}); // touching on x
    EXPECT_TRUE(sap.GetPairs().empty());
    sap.MoveBox(b, {0.99f, 0, 0}, {1.99f, 1, 1});
    ASSERT_EQ(sap.GetPairs().size(), 1u);
    EXPECT_TRUE(sap.HasPair(a, b));
    // Back to touching: gone again.
    sap.MoveBox(b, {1, 0, 0}, {2, 1, 1});
    EXPECT_TRUE(sap.GetPairs().empty());
    EXPECT_TRUE(sap.CheckConsistency());
}

TEST(SweepAndPrune, LeavingOnOneAxisEndsThePair)
{
    CSweepAndPrune sap;
    const uint32_t a = sap.AddBox(1, {0, 0, 0}, {2, 2, 2});
    const uint32_t b = sap.AddBox(2, {1, 1, 1}, {3, 3, 3});
    ASSERT_TRUE(sap.HasPair(a, b));
    // The new object is second.
    EXPECT_EQ(sap.GetPairs()[0].firstId, 1u);
    EXPECT_EQ(sap.GetPairs()[0].secondId, 2u);
    sap.MoveBox(b, {1, 2.5f, 1}, {3, 4.5f, 3}); // still overlapping on x and z
    EXPECT_FALSE(sap.HasPair(a, b));
}

TEST(SweepAndPrune, RemovedSlotsAreReused)
{
    CSweepAndPrune sap;
    sap.AddBox(1, {0, 0, 0}, {1, 1, 1});
    const uint32_t second = sap.AddBox(2, {0.5f, 0, 0}, {1.5f, 1, 1});
    sap.AddBox(3, {5, 5, 5}, {6, 6, 6});
    sap.RemoveObject(second);
    EXPECT_TRUE(sap.GetPairs().empty());
    EXPECT_EQ(sap.GetObjectId(second), 0u);
    EXPECT_EQ(sap.AddBox(4, {5.5f, 5.5f, 5.5f}, {7, 7, 7}), second);
    EXPECT_EQ(sap.GetObjectCount(), 3u);
    EXPECT_EQ(sap.GetPairs().size(), 1u);
    EXPECT_EQ(sap.GetPairs()[0].firstId, 3u);
    EXPECT_TRUE(sap.CheckConsistency());
    sap.RemoveObject(second); // twice: nothing more happens
    sap.RemoveObject(second);
    EXPECT_EQ(sap.GetObjectCount(), 2u);
    EXPECT_EQ(sap.AddBox(0, {0, 0, 0}, {1, 1, 1}), CSweepAndPrune::InvalidSlot);
}

TEST(SweepAndPrune, AddingInsideOthersFindsEveryContainingBox)
{
    // A box added inside several nested boxes is found by the walk to the left, bounded by
    // the overlap count; a zero-width box added there too.
    CSweepAndPrune sap;
    for (uint32_t i = 0; i < 6; ++i)
    {
        const float r = 10.0f - static_cast<float>(i);
        sap.AddBox(i + 1, {-r, -r, -r}, {r, r, r});
    }
    sap.AddBox(50, {20, 20, 20}, {21, 21, 21});
    const uint32_t inner = sap.AddBox(7, {0, 0, 0}, {1, 1, 1});
    const uint32_t point = sap.AddBox(8, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f});
    std::vector<uint32_t> found;
    sap.FindOverlaps(inner, found);
    EXPECT_EQ(found.size(), 7u); // six shells and the point box
    sap.FindOverlaps(point, found);
    EXPECT_EQ(found.size(), 7u); // six shells and the unit box
    EXPECT_TRUE(sap.CheckConsistency());
}

TEST(SweepAndPrune, BoxJumpingPastItsOwnWidthKeepsTheCounts)
{
    CSweepAndPrune sap;
    const uint32_t mover = sap.AddBox(1, {0, 0, 0}, {1, 1, 1});
    for (uint32_t i = 0; i < 10; ++i)
    {
        const float x = 2.0f + 3.0f * static_cast<float>(i);
        sap.AddBox(i + 2, {x, 0, 0}, {x + 2, 1, 1});
    }
    const float jumps[] = {25.5f, 2.5f, 40, -10, 15.5f, 15.5f, 3};
    for (float x : jumps)
    {
        sap.MoveBox(mover, {x, 0, 0}, {x + 1, 1, 1});
        ASSERT_TRUE(sap.CheckConsistency()) << x;
        std::vector<uint32_t> found;
        sap.FindOverlaps(mover, found);
        size_t expected = 0;
        for (uint32_t i = 0; i < 10; ++i)
        {
            const float left = 2.0f + 3.0f * static_cast<float>(i);
            expected += (x < left + 2 && left < x + 1) ? 1 : 0;
        }
        EXPECT_EQ(found.size(), expected) << x;
        EXPECT_EQ(sap.GetPairs().size(), expected) << x;
    }
}

TEST(SweepAndPrune, RandomMovesAddsAndRemovesMatchBruteForce)
{
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        Random dice(seed);
        CSweepAndPrune sap;
        std::map<uint32_t, Box> boxes; // by slot
        uint32_t nextId = 1;
        for (int i = 0; i < 60; ++i)
        {
            const Box box = dice.GridBox(12, 6);
            boxes[sap.AddBox(nextId++, box.min, box.max)] = box;
        }
        ASSERT_EQ(PairsOf(sap), BrutePairs(boxes));
        for (int step = 0; step < 3000; ++step)
        {
            const int action = dice.Int(0, 19);
            if (action == 0 && boxes.size() > 5)
            {
                auto victim = boxes.begin();
                std::advance(victim, dice.Int(0, static_cast<int>(boxes.size()) - 1));
                sap.RemoveObject(victim->first);
                boxes.erase(victim);
            }
            else if (action == 1)
            {
                const Box box = dice.GridBox(12, 6);
                const uint32_t slot = sap.AddBox(nextId++, box.min, box.max);
                ASSERT_EQ(boxes.count(slot), 0u);
                boxes[slot] = box;
            }
            else
            {
                auto moved = boxes.begin();
                std::advance(moved, dice.Int(0, static_cast<int>(boxes.size()) - 1));
                Box& box = moved->second;
                if (dice.Int(0, 9) == 0)
                {
                    box = dice.GridBox(12, 6); // a jump anywhere, any size
                }
                else
                {
                    const Vector3 shift(static_cast<float>(dice.Int(-2, 2)),
                                        static_cast<float>(dice.Int(-2, 2)),
                                        static_cast<float>(dice.Int(-2, 2)));
                    box.min += shift;
                    box.max += shift;
                }
                sap.MoveBox(moved->first, box.min, box.max);
            }
            ASSERT_TRUE(sap.CheckConsistency()) << "seed " << seed << " step " << step;
            ASSERT_EQ(PairsOf(sap), BrutePairs(boxes)) << "seed " << seed << " step " << step;
            if (step % 50 == 0)
            {
                for (const auto& [slot, box] : boxes)
                {
                    std::vector<uint32_t> found;
                    sap.FindOverlaps(slot, found);
                    size_t expected = 0;
                    for (const auto& [other, otherBox] : boxes)
                    {
                        expected += (other != slot && Overlap(box, otherBox)) ? 1 : 0;
                    }
                    ASSERT_EQ(found.size(), expected) << "seed " << seed << " step " << step;
                }
            }
        }
    }
}

TEST(SweepAndPrune, RayCastWorkedCases)
{
    TestWorld world;
    CSweepAndPrune sap;
    sap.AddObject(world.AddBox(1, {-1, -1, -1}, {1, 1, 1}, 3));
    sap.AddObject(world.AddBox(2, {-11, -1, -1}, {-9, 1, 1}, 3));
    sap.AddObject(world.AddBox(3, {-21, -1, -1}, {-19, 1, 1}, 3));
    sap.AddObject(world.AddBox(4, {9, -1, -1}, {11, 1, 1}, 3));

    CollisionData hit;
    // Along -x from the middle box: the start is inside box 1, which is tested first.
    ASSERT_TRUE(sap.RayCast(hit, world.AddSegment(100, {0, 0, 0}, {-30, 0, 0}), world));
    EXPECT_EQ(hit.objectIdB, 1u);
    EXPECT_LT(hit.timeOfImpact, 0.0f);
    // From outside: the nearest box along -x.
    ASSERT_TRUE(sap.RayCast(hit, world.AddSegment(101, {-5, 0, 0}, {-30, 0, 0}), world));
    EXPECT_EQ(hit.objectIdB, 2u);
    EXPECT_NEAR(hit.timeOfImpact, 4.0f / 30.0f, 1e-6f);
    // A zero-length segment tests only the boxes holding its start.
    EXPECT_FALSE(sap.RayCast(hit, world.AddSegment(102, {-5, 0, 0}, {0, 0, 0}), world));
    // The collision types the swept body ignores.
    EXPECT_FALSE(sap.RayCast(hit, world.AddSegment(103, {-5, 0, 0}, {-30, 0, 0}, 2, 0x77), world));
    // Too short to reach.
    EXPECT_FALSE(sap.RayCast(hit, world.AddSegment(104, {-5, 0, 0}, {-3, 0, 0}), world));
}

TEST(SweepAndPrune, ARayThroughAnEdgeEntersOneSlabAsItLeavesTheOther)
{
    // The segment touches box 1's edge at t = 0.775, where it enters the box's y slab (at
    // y = -9) as it leaves its z slab (at z = -14). Box 2 ends at y = -9 too, so the y list
    // holds box 2's exit before box 1's entry there: every entry at that time must come
    // before any exit, whichever list holds it (the random walk below found this under
    // another compiler's order of draws).
    TestWorld world;
    CSweepAndPrune sap;
    sap.AddObject(world.AddBox(1, {13, -9, -15}, {18, -8, -14}, 3));
    sap.AddObject(world.AddBox(2, {0, -20, 0}, {1, -9, 1}, 3));
    const Collider& swept = world.AddSegment(100, {20.25f, -16.75f, -21.75f}, {-7, 10, 10});
    CollisionData brute;
    ASSERT_TRUE(FindNearestContact(swept, world.Get(1), brute));
    CollisionData hit;
    ASSERT_TRUE(sap.RayCast(hit, swept, world));
    EXPECT_EQ(hit.objectIdB, 1u);
    EXPECT_EQ(hit.timeOfImpact, brute.timeOfImpact);
}

TEST(SweepAndPrune, RandomRayCastsMatchBruteForce)
{
    Random dice(99);
    TestWorld world;
    CSweepAndPrune sap;
    for (uint32_t id = 1; id <= 150; ++id)
    {
        const Box box = dice.GridBox(20, 5);
        sap.AddObject(world.AddBox(id, box.min, box.max, dice.Int(0, 6), 0x7F, true));
    }
    for (int query = 0; query < 2000; ++query)
    {
        // Starts off the grid, so never on a face (where the narrow test reports a segment
        // that leaves at once); crossings still tie on edges and zero-width boxes.
        const Vector3 start(static_cast<float>(dice.Int(-24, 24)) + 0.25f,
                            static_cast<float>(dice.Int(-24, 24)) + 0.25f,
                            static_cast<float>(dice.Int(-24, 24)) + 0.25f);
        Vector3 delta(static_cast<float>(dice.Int(-30, 30)), static_cast<float>(dice.Int(-30, 30)),
                      static_cast<float>(dice.Int(-30, 30)));
        if (query % 4 == 0)
        {
            delta.y = 0;
        }
        const uint8_t mask = static_cast<uint8_t>(dice.Int(1, 127));
        const Collider& swept = world.AddSegment(9999, start, delta, 2, mask);
        CollisionData ours;
        const bool found = sap.RayCast(ours, swept, world);
        bool bruteFound = false;
        CollisionData brute;
        for (const auto& [id, entry] : world.Entries())
        {
            CollisionData record;
            if (id != 9999 && swept.CollidesWithType(entry.collider.collisionType) &&
                FindNearestContact(swept, entry.collider, record) &&
                record.timeOfImpact < 1.000001f &&
                (!bruteFound || record.timeOfImpact < brute.timeOfImpact))
            {
                brute = record;
                bruteFound = true;
            }
        }
        if (found != bruteFound)
        {
            const auto* b = world.Get(brute.objectIdB).GetBox();
            ADD_FAILURE() << "start " << start.x << " " << start.y << " " << start.z << " delta "
                          << delta.x << " " << delta.y << " " << delta.z << " box " << b->GetMin().x
                          << " " << b->GetMin().y << " " << b->GetMin().z << " / " << b->GetMax().x
                          << " " << b->GetMax().y << " " << b->GetMax().z << " toi "
                          << brute.timeOfImpact << " exit " << brute.exitTime;
        }
        ASSERT_EQ(found, bruteFound) << "query " << query;
        if (found)
        {
            ASSERT_EQ(ours.timeOfImpact, brute.timeOfImpact) << "query " << query;
        }
        world.Remove(9999);
    }
}

TEST(SweepAndPrune, ActiveObjectsFollowTheirColliders)
{
    TestWorld world;
    CSweepAndPrune sap;
    const uint32_t still = sap.AddObject(world.AddBox(1, {0, 0, 0}, {1, 1, 1}));
    const uint32_t moving = sap.AddObject(world.AddBox(2, {3, 0, 0}, {4, 1, 1}, 0, 0x7F, true));
    sap.CollectActiveObjects(world);
    EXPECT_EQ(sap.GetActiveSlots(), std::vector<uint32_t>{moving});
    world.SetBox(2, {0.5f, 0, 0}, {1.5f, 1, 1});
    world.SetBox(1, {50, 0, 0}, {51, 1, 1}); // not moving: its box is not read
    sap.UpdateActiveObjects(world);
    EXPECT_TRUE(sap.HasPair(still, moving));
    world.Remove(2);
    sap.RemoveDeadObjects(world);
    EXPECT_EQ(sap.GetObjectCount(), 1u);
    EXPECT_TRUE(sap.GetPairs().empty());
    EXPECT_TRUE(sap.GetActiveSlots().empty());
}
