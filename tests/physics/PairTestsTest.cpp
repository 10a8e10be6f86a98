// The pair tests behind Collide: the worked hits and misses, the boundary rules (touching,
// parallel, zero direction) and the corner cases (spheres behind a ray, contact points of
// two boxes, coincident sphere centres).

#include "core/NMath.h"
#include "physics/CollisionTests.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace Physics_;
using KovTest::ExpectNear;
using NMath::Vector3;

namespace
{
const AxisAlignedBox kUnitBox({0, 0, 0}, {1, 1, 1}, 0.0f, 0);
} // namespace

TEST(PairTests, RayAgainstBoxWorkedValues)
{
    CollisionData record;
    ASSERT_TRUE(Ray({-5, 0, 0}, {1, 0, 0}).Collide(kUnitBox, record, false));
    EXPECT_FLOAT_EQ(record.timeOfImpact, 4.0f);
    EXPECT_FLOAT_EQ(record.exitTime, 6.0f);
    EXPECT_EQ(record.pointA, Vector3(-1, 0, 0));
    EXPECT_EQ(record.pointB, Vector3(-1, 0, 0));
    EXPECT_EQ(record.normal, Vector3(-1, 0, 0));
    EXPECT_EQ(record.timedHit, 1);
    EXPECT_EQ(record.boundingIdA, 21);
    EXPECT_EQ(record.boundingIdB, 0);

    CollisionData quick;
    ASSERT_TRUE(Ray({-5, 0, 0}, {1, 0, 0}).Collide(kUnitBox, quick, true));
    EXPECT_EQ(quick.normal, Vector3(1, 0, 0)); // the axis, sign not corrected
    EXPECT_EQ(quick.pointA, Vector3());
    EXPECT_FLOAT_EQ(quick.timeOfImpact, 4.0f);
}

TEST(PairTests, RayAgainstBoxBoundaries)
{
    struct Case
    {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float timeOfImpact;
    } cases[] = {
        {"origin inside: entry behind", {0.5f, 0, 0}, {1, 0, 0}, true, -1.5f},
        {"parallel on the face", {-5, 1, 0}, {1, 0, 0}, false, 0},
        {"parallel just inside", {-5, 0.999f, 0}, {1, 0, 0}, true, 4},
        {"zero direction inside", {0, 0, 0}, {0, 0, 0}, false, 0},
        {"box behind", {5, 0, 0}, {1, 0, 0}, false, 0},
        {"grazing a corner", {-5, -5, 0}, {1, 1, 0}, true, 4},
        {"diagonal miss", {-5, -2.5f, 0}, {1, 1, 0}, false, 0},
    };
    for (const Case& c : cases)
    {
        CollisionData record;
        EXPECT_EQ(Ray(c.origin, c.direction).Collide(kUnitBox, record, false), c.hit) << c.name;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(record.timeOfImpact, c.timeOfImpact) << c.name;
        }
    }
}

TEST(PairTests, RayAgainstOrientedBoxCorrectsTheNormal)
{
    const float quarter = 3.14159265f / 4;
    const OrientedBox box({0, 0, 0}, 0, 0, quarter, {1, 1, 1}, 0.0f, 2);
    CollisionData record;
    ASSERT_TRUE(Ray({-5, 0, 0}, {1, 0, 0}).Collide(box, record, false));
    EXPECT_NEAR(record.timeOfImpact, 5.0f - std::sqrt(2.0f), 1e-5f);
    ExpectNear(record.pointA, {-std::sqrt(2.0f), 0, 0});
    EXPECT_LT(record.normal.x, 0.0f); // turned to face the ray
    EXPECT_NEAR(NMath::Length(record.normal), 1.0f, 1e-5f);
}

TEST(PairTests, SegmentsStopAtTheirEnd)
{
    CollisionData record;
    EXPECT_FALSE(LineSegment({-5, 0, 0}, {3, 0, 0}).Collide(kUnitBox, record, false));
    EXPECT_EQ(record.timedHit, 0); // a miss leaves the record alone
    // Short of the face by less than the tolerance: the time of impact is 1 + 4e-6.
    const float length = 4.0f / (1.0f + 4e-6f);
    EXPECT_TRUE(LineSegment({-5, 0, 0}, {length, 0, 0}).Collide(kUnitBox, record, false));
    const float shorter = 4.0f / (1.0f + 2e-5f);
    CollisionData miss;
    EXPECT_FALSE(LineSegment({-5, 0, 0}, {shorter, 0, 0}).Collide(kUnitBox, miss, false));

    const Sphere sphere({0, 0, 0}, 1.0f);
    EXPECT_FALSE(LineSegment({-5, 0, 0}, {3, 0, 0}).Collide(sphere, miss, false));
    CollisionData hit;
    ASSERT_TRUE(LineSegment({-5, 0, 0}, {8, 0, 0}).Collide(sphere, hit, false));
    EXPECT_FLOAT_EQ(hit.timeOfImpact, 0.5f);
    // The test-only answer has no time to check, so a short segment still answers yes.
    CollisionData quick;
    EXPECT_TRUE(LineSegment({-5, 0, 0}, {3, 0, 0}).Collide(sphere, quick, true));
}

TEST(PairTests, RayAgainstSphere)
{
    const Sphere sphere({0, 0, 0}, 2.0f, 12);
    CollisionData record;
    ASSERT_TRUE(Ray({-5, 0, 0}, {1, 0, 0}).Collide(sphere, record, false));
    EXPECT_FLOAT_EQ(record.timeOfImpact, 3.0f);
    EXPECT_FLOAT_EQ(record.exitTime, 7.0f);
    ExpectNear(record.normal, {-1, 0, 0});
    EXPECT_EQ(record.boundingIdB, 12);

    // Containing the origin: a hit that began behind it.
    CollisionData inside;
    ASSERT_TRUE(Ray({1, 0, 0}, {1, 0, 0}).Collide(sphere, inside, false));
    EXPECT_FLOAT_EQ(inside.timeOfImpact, -3.0f);
    EXPECT_FLOAT_EQ(inside.exitTime, 1.0f);

    // Grazing (disc = 0) hits.
    CollisionData graze;
    EXPECT_TRUE(Ray({-5, 2, 0}, {1, 0, 0}).Collide(sphere, graze, false));
}

TEST(PairTests, SphereWhollyBehindTheRayIsNoHit)
{
    // A projectile that bounced off a sphere sits on it and moves away: no hit, or the
    // swept pass would put it on the far side of the sphere.
    const Sphere sphere({0, 0, 0}, 1.0f);
    CollisionData record;
    EXPECT_FALSE(Ray({5, 0, 0}, {1, 0, 0}).Collide(sphere, record, false));
    EXPECT_FALSE(Ray({5, 0, 0}, {1, 0, 0}).Collide(sphere, record, true));
    // Starting on the surface and leaving: exit time 0.
    EXPECT_FALSE(LineSegment({1.0f, 0, 0}, {0.5f, 0, 0}).Collide(sphere, record, false));
    EXPECT_FALSE(LineSegment({1.5f, 0, 0}, {0.5f, 0, 0}).Collide(sphere, record, false));
    EXPECT_EQ(record.timedHit, 0);
}

TEST(PairTests, ZeroDirectionRayNeverHitsASphere)
{
    const Sphere sphere({0, 0, 0}, 1.0f);
    CollisionData record;
    EXPECT_FALSE(Ray({0, 0, 0}, {0, 0, 0}).Collide(sphere, record, false));
    EXPECT_FALSE(LineSegment({3, 0, 0}, {0, 0, 0}).Collide(sphere, record, false));
    EXPECT_EQ(record.timeOfImpact, FLT_MAX);
}

TEST(PairTests, TwoAxisAlignedBoxes)
{
    CollisionData touching;
    ASSERT_TRUE(AxisAlignedBox({2, 0, 0}, {1, 1, 1}).Collide(kUnitBox, touching, false));
    EXPECT_EQ(touching.depth, 0.0f);

    // Overlapping 0.2 on x and 0.5 on y: the normal is +x, depth 0.2.
    const AxisAlignedBox a({1.8f, 1.5f, 0}, {1, 1, 1});
    CollisionData record;
    ASSERT_TRUE(a.Collide(kUnitBox, record, false));
    ExpectNear(record.normal, {1, 0, 0});
    EXPECT_NEAR(record.depth, 0.2f, 1e-6f);
    EXPECT_EQ(record.timedHit, 0);
    // The points lie on each box's contact face at the middle of the overlap, not at the
    // world origin.
    ExpectNear(record.pointA, {0.8f, 0.75f, 0});
    ExpectNear(record.pointB, {1.0f, 0.75f, 0});
    ExpectNear(record.pointA - record.pointB, record.normal * -record.depth);

    // A on the negative side: -x.
    CollisionData left;
    ASSERT_TRUE(AxisAlignedBox({-1.8f, 0, 0}, {1, 1, 1}).Collide(kUnitBox, left, false));
    ExpectNear(left.normal, {-1, 0, 0});
    ExpectNear(left.pointA - left.pointB, left.normal * -left.depth);

    CollisionData quick;
    ASSERT_TRUE(a.Collide(kUnitBox, quick, true));
    EXPECT_EQ(quick.depth, 1.0f);
    EXPECT_FALSE(AxisAlignedBox({2.01f, 0, 0}, {1, 1, 1}).Collide(kUnitBox, quick, true));
    // Margins count.
    EXPECT_TRUE(AxisAlignedBox({2.01f, 0, 0}, {1, 1, 1}, 0.01f).Collide(kUnitBox, quick, true));
}

TEST(PairTests, TwoSpheres)
{
    const Sphere b({0, 0, 0}, 1.0f);
    CollisionData record;
    EXPECT_FALSE(Sphere({2, 0, 0}, 1.0f).Collide(b, record, false)); // touching: no hit
    ASSERT_TRUE(Sphere({0, 1.5f, 0}, 1.0f).Collide(b, record, false));
    ExpectNear(record.normal, {0, 1, 0});
    EXPECT_NEAR(record.depth, 0.5f, 1e-6f);
    ExpectNear(record.pointA, {0, 0.5f, 0});
    ExpectNear(record.pointB, {0, 1, 0});

    CollisionData same;
    ASSERT_TRUE(Sphere({0, 0, 0}, 0.5f).Collide(b, same, false));
    EXPECT_EQ(same.normal, Vector3(0, 1, 0)); // coincident centres: a fixed normal
    EXPECT_FLOAT_EQ(same.depth, 1.5f);
}

TEST(PairTests, ReversedPairsSwapTheRecord)
{
    const Sphere sphere({0, 0, 0}, 2.0f);
    const Ray ray({-5, 0, 0}, {1, 0, 0});
    CollisionData forward, reversed;
    ASSERT_TRUE(ray.Collide(sphere, forward, false));
    ASSERT_TRUE(sphere.Collide(ray, reversed, false));
    EXPECT_EQ(reversed.normal, -forward.normal);
    EXPECT_EQ(reversed.pointA, forward.pointB);
    EXPECT_EQ(reversed.pointB, forward.pointA);
    EXPECT_EQ(reversed.timeOfImpact, forward.timeOfImpact);
    EXPECT_EQ(reversed.boundingIdA, sphere.GetBoundingID());

    // Sphere against box goes through GJK, reversed.
    const AxisAlignedBox box({0, 0, 0}, {1, 1, 1});
    const Sphere near({0, 1.5f, 0}, 1.0f);
    CollisionData boxFirst, sphereFirst;
    ASSERT_TRUE(box.Collide(near, boxFirst, false));
    ASSERT_TRUE(near.Collide(box, sphereFirst, false));
    ExpectNear(sphereFirst.normal, {0, 1, 0});
    ExpectNear(boxFirst.normal, {0, -1, 0});
    EXPECT_NEAR(sphereFirst.depth, 0.5f, 1e-5f);
}

TEST(PairTests, PairsWithoutATestNeverHit)
{
    CollisionData record;
    EXPECT_FALSE(Ray({}, {1, 0, 0}).Collide(Ray({}, {0, 1, 0}), record, false));
    EXPECT_FALSE(LineSegment({}, {1, 0, 0}).Collide(Ray({}, {0, 1, 0}), record, false));
    EXPECT_FALSE(LineSegment({}, {1, 0, 0}).Collide(LineSegment({}, {0, 1, 0}), record, false));
}

TEST(ContactRecord, SetSwapAndPairOrder)
{
    CollisionData record;
    EXPECT_EQ(record.collisionTypeA, 8);
    EXPECT_EQ(record.boundingIdB, 21);
    EXPECT_EQ(record.timeOfImpact, FLT_MAX);
    record.timedHit = 1;
    record.Set({1, 0, 0}, {2, 0, 0}, {0, 1, 0}, -0.5f);
    EXPECT_EQ(record.pointB, Vector3(1, 0, 0));
    EXPECT_EQ(record.pointA, Vector3(2, 0, 0));
    EXPECT_EQ(record.depth, 0.5f);
    EXPECT_EQ(record.timedHit, 0);
    record.Swap();
    EXPECT_EQ(record.normal, Vector3(0, -1, 0));
    EXPECT_EQ(record.pointA, Vector3(1, 0, 0));

    auto pair = [](uint32_t a, uint32_t b)
    {
        CollisionData r;
        r.objectIdA = a;
        r.objectIdB = b;
        return r;
    };
    EXPECT_TRUE(CollisionData::PairEqual(pair(5, 9), pair(9, 5)));
    EXPECT_FALSE(CollisionData::PairLess(pair(5, 9), pair(9, 5)));
    EXPECT_FALSE(CollisionData::PairLess(pair(9, 5), pair(5, 9)));
    // Unsigned: a larger id with the top bit set sorts after every id below 2^31.
    EXPECT_TRUE(CollisionData::PairLess(pair(5, 0x7FFFFFFFu), pair(0x80000000u, 5)));
    EXPECT_TRUE(CollisionData::PairLess(pair(4, 100), pair(5, 6)));
}
