// The static kd-tree: its bad-split limit, degenerate input, the worked query cases, and
// randomised first-hit and overlap queries against a brute force over every object. The
// scenes sit on an integer grid so that planes often fall exactly on box faces and on the
// segments themselves.

#include "physics/KdTree.h"
#include "physics/CollisionTests.h"
#include "physics/ContactQueries.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace Physics_;
using NMath::Vector3;
using PhysicsTest::TestWorld;

namespace
{
// What the tree must answer: the smallest time of impact over every object that the
// segment's box test admits.
bool BruteFirstHit(const TestWorld& world, const Collider& swept, CollisionData& out)
{
    const LineSegment& segment = static_cast<const LineSegment&>(*swept.shapes->GetShape());
    bool found = false;
    for (const auto& [id, entry] : world.Entries())
    {
        const Collider& c = entry.collider;
        CollisionData test;
        if (c.id == swept.id || !c.GetBox() || !swept.CollidesWithType(c.collisionType) ||
            !SegmentVsAxisAlignedBox(segment, *c.GetBox(), test, true))
        {
            continue;
        }
        CollisionData record;
        if (FindNearestContact(swept, c, record) &&
            (!found || record.timeOfImpact < out.timeOfImpact))
        {
            out = record;
            found = true;
        }
    }
    return found;
}

std::set<uint32_t> BruteOverlaps(const TestWorld& world, const Collider& moving)
{
    std::set<uint32_t> ids;
    for (const auto& [id, entry] : world.Entries())
    {
        const Collider& c = entry.collider;
        CollisionData test, record;
        if (c.id != moving.id && c.GetBox() && moving.CollidesWithType(c.collisionType) &&
            AxisAlignedBoxVsAxisAlignedBox(*moving.GetBox(), *c.GetBox(), test, true) &&
            FindDeepestContact(moving, c, record))
        {
            ids.insert(c.id);
        }
    }
    return ids;
}

struct Grid
{
    std::mt19937 dice;
    explicit Grid(uint32_t seed) : dice(seed) {}
    int Int(int lo, int hi)
    {
        return lo + static_cast<int>(dice() % static_cast<uint32_t>(hi - lo + 1));
    }
    float Coordinate(int range) { return static_cast<float>(Int(-range, range)) * 0.5f; }
};
} // namespace

TEST(KdTree, BadSplitLimit)
{
    EXPECT_EQ(CKdTree::BadSplitLimit(33), 0);
    EXPECT_EQ(CKdTree::BadSplitLimit(34), 1);
    EXPECT_EQ(CKdTree::BadSplitLimit(100), 2); // 0.03f x 100 in float would round to 3
    EXPECT_EQ(CKdTree::BadSplitLimit(200), 5);
    EXPECT_EQ(CKdTree::BadSplitLimit(5000), 5);
}

TEST(KdTree, DegenerateBoundsMakeALeafInsteadOfRecursingForever)
{
    // A single static of zero size and margin 0, then several coincident ones: zero-area
    // bounds, every split cost NaN.
    for (int count : {1, 40, 300})
    {
        TestWorld world;
        for (int i = 0; i < count; ++i)
        {
            world.AddBox(static_cast<uint32_t>(i + 1), {3, 4, 5}, {3, 4, 5});
        }
        CKdTree tree;
        tree.Build(world.Colliders());
        EXPECT_EQ(tree.GetLeafCount(), 1u) << count;
        // Collinear zero-size statics.
        TestWorld line;
        for (int i = 0; i < count; ++i)
        {
            line.AddBox(static_cast<uint32_t>(i + 1), {static_cast<float>(i), 0, 0},
                        {static_cast<float>(i), 0, 0});
        }
        tree.Build(line.Colliders());
        EXPECT_GE(tree.GetLeafCount(), 1u);
        EXPECT_LE(tree.GetDepth(), 66);
    }
}

TEST(KdTree, SingleObjectAnswersAsADirectTest)
{
    TestWorld world;
    world.AddBox(1, {-1, -1, -1}, {1, 1, 1});
    CKdTree tree;
    tree.Build(world.Colliders());
    const Collider& swept = world.AddSegment(100, {-5, 0, 0}, {10, 0, 0});
    CollisionData hit, direct;
    ASSERT_TRUE(tree.QueryFirstHit(swept, hit, world));
    ASSERT_TRUE(BruteFirstHit(world, swept, direct));
    EXPECT_EQ(hit.timeOfImpact, direct.timeOfImpact);
    EXPECT_FLOAT_EQ(hit.timeOfImpact, 0.4f);
    EXPECT_EQ(hit.objectIdA, 100u);
    EXPECT_EQ(hit.objectIdB, 1u);
    EXPECT_EQ(hit.collisionTypeA, 2);

    const Collider& mover = world.AddBox(50, {0.5f, 0.5f, 0.5f}, {2, 2, 2}, 1, 0x7F, true);
    std::vector<CollisionData> contacts;
    ASSERT_TRUE(tree.QueryOverlaps(mover, contacts, world));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].objectIdA, 50u);
    EXPECT_EQ(contacts[0].objectIdB, 1u);
}

TEST(KdTree, WorkedQueryCases)
{
    TestWorld world;
    // Walls along x at 10, 20, ... 390 and enough other statics to make a real tree.
    uint32_t id = 1;
    for (int i = 1; i < 40; ++i)
    {
        world.AddBox(id++, {i * 10.0f, 0, -5}, {i * 10.0f + 1, 10, 5});
    }
    CKdTree tree;
    tree.Build(world.Colliders());
    EXPECT_GT(tree.GetLeafCount(), 1u);

    // Through two walls: the nearer one.
    CollisionData hit;
    ASSERT_TRUE(tree.QueryFirstHit(world.AddSegment(1000, {105, 5, 0}, {30, 0, 0}), hit, world));
    EXPECT_EQ(hit.objectIdB, 11u);
    ASSERT_TRUE(tree.QueryFirstHit(world.AddSegment(1001, {135, 5, 0}, {-30, 0, 0}), hit, world));
    EXPECT_EQ(hit.objectIdB, 13u);
    // Starting inside the tree box, ending outside it.
    ASSERT_TRUE(tree.QueryFirstHit(world.AddSegment(1002, {385, 5, 0}, {100, 0, 0}), hit, world));
    EXPECT_EQ(hit.objectIdB, 39u);
    EXPECT_FLOAT_EQ(hit.timeOfImpact, 0.05f);
    // Starting inside a wall: found, with a negative time.
    ASSERT_TRUE(tree.QueryFirstHit(world.AddSegment(1003, {200.5f, 5, 0}, {5, 0, 0}), hit, world));
    EXPECT_EQ(hit.objectIdB, 20u);
    EXPECT_LT(hit.timeOfImpact, 0.0f);
    // Collision types the swept body does not collide with are skipped.
    EXPECT_FALSE(
        tree.QueryFirstHit(world.AddSegment(1004, {105, 5, 0}, {30, 0, 0}, 2, 0x7E), hit, world));

    // A box across many walls: one contact each, no duplicates.
    const Collider& mover = world.AddBox(2000, {95, 2, -1}, {125, 4, 1}, 1, 0x7F, true);
    std::vector<CollisionData> contacts;
    ASSERT_TRUE(tree.QueryOverlaps(mover, contacts, world));
    std::vector<uint32_t> ids;
    for (const CollisionData& c : contacts)
    {
        ids.push_back(c.objectIdB);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{10, 11, 12}));

    EXPECT_FALSE(tree.NeedsRebuild(world));
    world.Remove(7);
    EXPECT_TRUE(tree.NeedsRebuild(world));
}

TEST(KdTree, RandomQueriesMatchBruteForce)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        Grid grid(seed);
        TestWorld world;
        const int count = grid.Int(1, 400);
        for (int i = 0; i < count; ++i)
        {
            Vector3 min(grid.Coordinate(60), grid.Coordinate(20), grid.Coordinate(60));
            // Some boxes have no extent at all on an axis, some none at all.
            Vector3 size(static_cast<float>(grid.Int(0, 8)), static_cast<float>(grid.Int(0, 4)),
                         static_cast<float>(grid.Int(0, 8)));
            if (i % 17 == 0)
            {
                size = Vector3();
            }
            world.AddBox(static_cast<uint32_t>(i + 1), min, min + size, grid.Int(0, 6));
        }
        CKdTree tree;
        tree.Build(world.Colliders());

        for (int query = 0; query < 400; ++query)
        {
            const Vector3 start(grid.Coordinate(70), grid.Coordinate(25), grid.Coordinate(70));
            Vector3 delta(grid.Coordinate(40), grid.Coordinate(10), grid.Coordinate(40));
            // Mostly axis-parallel paths on grid lines, which the planes meet exactly.
            const int flat = grid.Int(0, 3);
            if (flat == 1)
            {
                delta = Vector3(delta.x, 0, 0);
            }
            else if (flat == 2)
            {
                delta = Vector3(0, 0, delta.z);
            }
            const uint8_t mask = static_cast<uint8_t>(grid.Int(1, 127));
            const Collider& swept = world.AddSegment(100000, start, delta, 2, mask);
            CollisionData ours, brute;
            const bool foundOurs = tree.QueryFirstHit(swept, ours, world);
            const bool foundBrute = BruteFirstHit(world, swept, brute);
            ASSERT_EQ(foundOurs, foundBrute) << "seed " << seed << " query " << query;
            if (foundBrute)
            {
                ASSERT_EQ(ours.timeOfImpact, brute.timeOfImpact)
                    << "seed " << seed << " query " << query;
            }
            world.Remove(100000);

            const Vector3 boxMin(grid.Coordinate(60), grid.Coordinate(20), grid.Coordinate(60));
            const Vector3 boxSize(static_cast<float>(grid.Int(0, 12)),
                                  static_cast<float>(grid.Int(0, 6)),
                                  static_cast<float>(grid.Int(0, 12)));
            const Collider& mover = world.AddBox(200000, boxMin, boxMin + boxSize, 1, mask, true);
            std::vector<CollisionData> contacts;
            const bool any = tree.QueryOverlaps(mover, contacts, world);
            EXPECT_TRUE(std::is_sorted(contacts.begin(), contacts.end(), CollisionData::PairLess))
                << "seed " << seed << " query " << query;
            std::set<uint32_t> ids;
            for (const CollisionData& c : contacts)
            {
                EXPECT_TRUE(ids.insert(c.objectIdB).second) << "duplicate contact";
            }
            if (ids != BruteOverlaps(world, mover))
            {
                for (uint32_t bad : BruteOverlaps(world, mover))
                {
                    const auto* b = world.Get(bad).GetBox();
                    ADD_FAILURE() << "missed " << bad << " box " << b->GetMin().x << " "
                                  << b->GetMin().y << " " << b->GetMin().z << " / " << b->GetMax().x
                                  << " " << b->GetMax().y << " " << b->GetMax().z << " mover "
                                  << boxMin.x << " " << boxMin.y << " " << boxMin.z << " / "
                                  << (boxMin + boxSize).x << " " << (boxMin + boxSize).y << " "
                                  << (boxMin + boxSize).z;
                }
            }
            ASSERT_EQ(ids, BruteOverlaps(world, mover)) << "seed " << seed << " query " << query;
            EXPECT_EQ(any, !ids.empty());
            world.Remove(200000);
        }
    }
}

// A walk hint kept from query to query changes where the walk starts, never what it finds:
// boxes drift in small steps over a grid scene (crossing planes, touching faces, leaving
// the tree's box), each queried with its hint and without, and after a rebuild the old
// hints are not used.
TEST(KdTree, HintedBoxQueriesFindWhatUnhintedOnesFind)
{
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        Grid grid(seed * 7919u);
        TestWorld world;
        const int count = grid.Int(20, 300);
        for (int i = 0; i < count; ++i)
        {
            const Vector3 min(grid.Coordinate(40), grid.Coordinate(10), grid.Coordinate(40));
            const Vector3 size(static_cast<float>(grid.Int(0, 6)),
                               static_cast<float>(grid.Int(0, 3)),
                               static_cast<float>(grid.Int(0, 6)));
            world.AddBox(static_cast<uint32_t>(i + 1), min, min + size, 0);
        }
        CKdTree tree;
        tree.Build(world.Colliders());
        constexpr int kMovers = 24;
        std::vector<Vector3> position(kMovers), velocity(kMovers);
        std::vector<CKdTree::QueryHint> hints(kMovers);
        for (int m = 0; m < kMovers; ++m)
        {
            position[m] = Vector3(grid.Coordinate(40), grid.Coordinate(10), grid.Coordinate(40));
            velocity[m] =
                Vector3(grid.Coordinate(2), grid.Coordinate(1), grid.Coordinate(2)) * 0.5f;
        }
        for (int step = 0; step < 120; ++step)
        {
            if (step == 60)
            {
                tree.Build(world.Colliders()); // the hints now belong to an older tree
            }
            for (int m = 0; m < kMovers; ++m)
            {
                position[m] = position[m] + velocity[m];
                const uint32_t id = static_cast<uint32_t>(100000 + m);
                const Collider& mover =
                    world.AddBox(id, position[m], position[m] + Vector3(2, 3, 2), 1, 0x7F, true);
                std::vector<CollisionData> hinted, plain;
                const bool foundHinted = tree.QueryOverlaps(mover, hinted, world, &hints[m]);
                const bool foundPlain = tree.QueryOverlaps(mover, plain, world);
                ASSERT_EQ(foundHinted, foundPlain) << "seed " << seed << " step " << step;
                ASSERT_EQ(hinted.size(), plain.size()) << "seed " << seed << " step " << step;
                for (size_t i = 0; i < plain.size(); ++i)
                {
                    EXPECT_EQ(hinted[i].objectIdB, plain[i].objectIdB);
                    EXPECT_EQ(hinted[i].depth, plain[i].depth);
                }
                world.Remove(id);
            }
        }
    }
}
