// GJK and the sampled penetration depth: the worked cases, then distances of random
// separated pairs against an exact brute force (vertex-face and edge-edge in double) and
// against Bullet's GJK as an independent oracle.

#include "physics/Gjk.h"
#include "core/NMath.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionData.h"
#include "physics/OrientedBox.h"
#include "physics/Sphere.h"
#include "support/MathExpect.h"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

using namespace Physics_;
using KovTest::ExpectNear;
using NMath::Vector3;

namespace
{
const AxisAlignedBox kUnitBox({0, 0, 0}, {1, 1, 1}, 0.0f);

// ---- Exact distances in double --------------------------------------------------------------
struct D3
{
    double x, y, z;
};
D3 operator-(D3 a, D3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator+(D3 a, D3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator*(D3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(D3 a, D3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 ToD(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// A box core as centre, axes and half extents.
struct Core
{
    D3 centre;
    D3 axes[3];
    double half[3];
};

Core CoreOf(const IBox& box)
{
    Core core;
    core.centre = ToD(box.GetCenter());
    for (int i = 0; i < 3; ++i)
    {
        core.axes[i] = ToD(box.GetAxis(i));
        core.half[i] = box.GetHalfExtent(i, false);
    }
    return core;
}

double PointBoxDistance(D3 p, const Core& box)
{
    double sq = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double q = Dot(p - box.centre, box.axes[i]);
        const double excess = std::max(0.0, std::fabs(q) - box.half[i]);
        sq += excess * excess;
    }
    return std::sqrt(sq);
}

// Closest distance between segments p1-q1 and p2-q2 (the published clamped routine).
double SegmentDistance(D3 p1, D3 q1, D3 p2, D3 q2)
{
    const D3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s, t;
    const double c = Dot(d1, r), b = Dot(d1, d2), denom = a * e - b * b;
    s = denom > 1e-18 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
    t = (b * s + f) / e;
    if (t < 0)
    {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
    }
    else if (t > 1)
    {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    const D3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return std::sqrt(Dot(diff, diff));
}

void Corners(const Core& box, D3 out[8])
{
    for (int k = 0; k < 8; ++k)
    {
        D3 p = box.centre;
        for (int i = 0; i < 3; ++i)
        {
            p = p + box.axes[i] * (((k >> i) & 1) ? box.half[i] : -box.half[i]);
        }
        out[k] = p;
    }
}

D3 Cross(D3 a, D3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Separating-axis test: the 15 axes of two boxes.
bool Separated(const Core& a, const Core& b)
{
    D3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i)
    {
        axes[n++] = a.axes[i];
        axes[n++] = b.axes[i];
        for (int j = 0; j < 3; ++j)
        {
            axes[n++] = Cross(a.axes[i], b.axes[j]);
        }
    }
    const D3 offset = b.centre - a.centre;
    for (const D3& axis : axes)
    {
        if (Dot(axis, axis) < 1e-12)
        {
            continue;
        }
        double ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i)
        {
            ra += a.half[i] * std::fabs(Dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(Dot(b.axes[i], axis));
        }
        if (std::fabs(Dot(offset, axis)) > ra + rb)
        {
            return true;
        }
    }
    return false;
}

// Distance of two separated box cores: a closest pair is vertex-face or edge-edge.
double BoxBoxDistance(const Core& a, const Core& b)
{
    D3 ca[8], cb[8];
    Corners(a, ca);
    Corners(b, cb);
    double best = 1e300;
    for (int k = 0; k < 8; ++k)
    {
        best = std::min({best, PointBoxDistance(ca[k], b), PointBoxDistance(cb[k], a)});
    }
    for (int i = 0; i < 8; ++i)
    {
        for (int bit = 0; bit < 3; ++bit)
        {
            if (i & (1 << bit))
            {
                continue;
            }
            const int ia = i | (1 << bit);
            for (int j = 0; j < 8; ++j)
            {
                for (int bit2 = 0; bit2 < 3; ++bit2)
                {
                    if (j & (1 << bit2))
                    {
                        continue;
                    }
                    best =
                        std::min(best, SegmentDistance(ca[i], ca[ia], cb[j], cb[j | (1 << bit2)]));
                }
            }
        }
    }
    return best;
}

// ---- Bullet as an oracle --------------------------------------------------------------------
btTransform BulletPose(const Core& box)
{
    const btMatrix3x3 basis(
        static_cast<btScalar>(box.axes[0].x), static_cast<btScalar>(box.axes[1].x),
        static_cast<btScalar>(box.axes[2].x), static_cast<btScalar>(box.axes[0].y),
        static_cast<btScalar>(box.axes[1].y), static_cast<btScalar>(box.axes[2].y),
        static_cast<btScalar>(box.axes[0].z), static_cast<btScalar>(box.axes[1].z),
        static_cast<btScalar>(box.axes[2].z));
    return btTransform(basis, btVector3(static_cast<btScalar>(box.centre.x),
                                        static_cast<btScalar>(box.centre.y),
                                        static_cast<btScalar>(box.centre.z)));
}

std::unique_ptr<btConvexShape> BulletBox(const Core& box)
{
    auto shape = std::make_unique<btBoxShape>(btVector3(static_cast<btScalar>(box.half[0]),
                                                        static_cast<btScalar>(box.half[1]),
                                                        static_cast<btScalar>(box.half[2])));
    shape->setMargin(0); // the core itself
    return shape;
}

// Distance between the two cores by Bullet's GJK pair detector (its classic Voronoi
// simplex solver), or a negative value when it finds none.
double BulletCoreDistance(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                          const btTransform& poseB)
{
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector detector(&a, &b, &simplex, nullptr);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector output;
    detector.getClosestPoints(input, output, nullptr);
    if (!output.m_hasResult)
    {
        return -1.0;
    }
    // The detector subtracts the shapes' margins (a sphere's radius); put them back.
    return output.m_distance + a.getMargin() + b.getMargin();
}

struct RandomShapes
{
    std::mt19937 dice{20240603u};

    float Uniform(float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float>(dice() >> 8) / 16777216.0f;
    }
    OrientedBox Box(float spread)
    {
        return OrientedBox(
            {Uniform(-spread, spread), Uniform(-spread, spread), Uniform(-spread, spread)},
            Uniform(-3.2f, 3.2f), Uniform(-3.2f, 3.2f), Uniform(-3.2f, 3.2f),
            {Uniform(0.2f, 3), Uniform(0.2f, 3), Uniform(0.2f, 3)}, Uniform(0, 0.5f), 0);
    }
};
} // namespace

TEST(Gjk, SeparatedBoxesDoNotHit)
{
    CollisionData record;
    EXPECT_FALSE(GjkCollide(AxisAlignedBox({2.5f, 0, 0}, {1, 1, 1}), kUnitBox, record));
    GjkResult result;
    ASSERT_TRUE(GjkClosestPoints(AxisAlignedBox({2.5f, 0, 0}, {1, 1, 1}), kUnitBox, {1, 0, 0}, true,
                                 result));
    EXPECT_NEAR(result.distance, 0.5f, 1e-6f);
    ExpectNear(result.normal, {1, 0, 0});
    EXPECT_FALSE(result.hit);
}

TEST(Gjk, OverlappingCoresFallBackToSampledDepth)
{
    // The cores overlap by 0.1 along x: the sampled direction is A's first face normal,
    // the moved copy only touches B, and the depth is under-reported as 0.85 x 0.1.
    CollisionData record;
    ASSERT_TRUE(GjkCollide(AxisAlignedBox({1.9f, 0, 0}, {1, 1, 1}), kUnitBox, record));
    ExpectNear(record.normal, {1, 0, 0});
    EXPECT_NEAR(record.depth, 0.85f * 0.1f, 1e-5f);
    // The points stay at the contact, not at the world origin.
    EXPECT_NEAR(record.pointB.x, 1.0f, 1e-5f);
    EXPECT_NEAR(record.pointA.x, 1.0f, 1e-5f);
}

TEST(Gjk, SphereAgainstBoxFace)
{
    // Centre 0.5 outside the face: the cores are 0.5 apart, the radius makes it -0.5.
    const Sphere sphere({0, 1.5f, 0}, 1.0f);
    GjkResult result;
    ASSERT_TRUE(GjkClosestPoints(sphere, kUnitBox, sphere.GetCenter(), true, result));
    EXPECT_NEAR(result.distance, -0.5f, 1e-5f);
    EXPECT_TRUE(result.hit);
    ExpectNear(result.normal, {0, 1, 0});
    CollisionData record;
    ASSERT_TRUE(GjkCollide(sphere, kUnitBox, record));
    EXPECT_NEAR(record.depth, 0.5f, 1e-5f);
    ExpectNear(record.pointA, {0, 0.5f, 0});
    ExpectNear(record.pointB, {0, 1, 0});
}

TEST(Gjk, SphereCentreInsideTheBoxCore)
{
    // The deepest way out is +x: 0.2 of core and 0.5 of radius. GJK on the moved copy
    // converges exactly onto the face (gap 0), which counts as degenerate, so the depth is
    // the under-reported 0.85 x 0.7.
    const Sphere sphere({0.8f, 0.1f, 0}, 0.5f);
    CollisionData record;
    ASSERT_TRUE(GjkCollide(sphere, kUnitBox, record));
    ExpectNear(record.normal, {1, 0, 0});
    EXPECT_NEAR(record.depth, 0.85f * 0.7f, 1e-5f);
}

TEST(Gjk, SampleDirectionsAreUnitSpiral)
{
    const auto& directions = SampleDirections();
    EXPECT_NEAR(directions[0].z, 41.0f / 42.0f, 1e-6f);
    EXPECT_NEAR(directions[41].z, -41.0f / 42.0f, 1e-6f);
    for (const Vector3& d : directions)
    {
        EXPECT_NEAR(NMath::Length(d), 1.0f, 1e-5f);
    }
}

TEST(Gjk, SimplexGrowsToATetrahedronAroundTheOrigin)
{
    // Each new vertex is needed by the closest point: a solver that dropped the vertex it
    // just added would never reach four.
    CSimplexSolver solver;
    solver.Reset();
    const Vector3 w[4] = {{1, 1, -1}, {-1, 1, -1}, {0, -1, -1}, {0, 0, 2}};
    for (int i = 0; i < 4; ++i)
    {
        solver.AddVertex(w[i], w[i], {});
        ASSERT_TRUE(solver.UpdateClosestVectorAndPoints());
        EXPECT_EQ(solver.GetVertexCount(), i + 1);
    }
    EXPECT_LT(NMath::Length(solver.GetClosestVector()), 1e-6f);
    EXPECT_EQ(solver.GetUsedMask(), 15u);

    // A flat tetrahedron is degenerate.
    solver.Reset();
    const Vector3 flat[4] = {{1, 1, 1}, {-1, 1, 1}, {0, -1, 1}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
    {
        solver.AddVertex(flat[i], flat[i], {});
        solver.UpdateClosestVectorAndPoints();
    }
    solver.AddVertex(flat[3], flat[3], {});
    EXPECT_FALSE(solver.UpdateClosestVectorAndPoints());
    EXPECT_TRUE(solver.IsDegenerate());
}

TEST(Gjk, DistancesMatchBruteForceAndBullet)
{
    RandomShapes dice;
    int separated = 0;
    int worstAgainstBullet = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        const OrientedBox a = dice.Box(6.0f);
        const bool sphereB = trial % 3 == 0;
        const OrientedBox boxB = dice.Box(6.0f);
        const Sphere sphere({dice.Uniform(-6, 6), dice.Uniform(-6, 6), dice.Uniform(-6, 6)},
                            dice.Uniform(0.1f, 2.0f));
        const IConvexBounding& b = sphereB ? static_cast<const IConvexBounding&>(sphere)
                                           : static_cast<const IConvexBounding&>(boxB);
        const Core coreA = CoreOf(a);
        if (!sphereB && !Separated(coreA, CoreOf(boxB)))
        {
            continue;
        }
        const double exact = sphereB ? PointBoxDistance(ToD(sphere.GetCenter()), coreA)
                                     : BoxBoxDistance(coreA, CoreOf(boxB));
        if (exact < 0.05)
        {
            continue; // cores touching or overlapping: not a distance query
        }
        ++separated;
        GjkResult result;
        GjkClosestPoints(a, b, a.GetCenter() - b.GetCenter(), false, result);
        ASSERT_TRUE(result.valid) << trial << " exact " << exact << " sphere " << sphereB
                                  << " degenerate " << int(result.degenerate);
        const double ours = result.distance + a.GetMargin() + b.GetMargin();
        const double scale = std::max(1.0, exact);
        EXPECT_NEAR(ours, exact, 1e-5 * scale) << "trial " << trial;
        // The closest points are that far apart along the normal.
        EXPECT_NEAR(NMath::Length(result.pointA - result.pointB), std::fabs(result.distance),
                    2e-5f * static_cast<float>(scale));

        const auto bulletA = BulletBox(coreA);
        std::unique_ptr<btConvexShape> bulletB;
        btTransform poseB;
        if (sphereB)
        {
            bulletB = std::make_unique<btSphereShape>(sphere.GetRadius());
            poseB = btTransform(
                btMatrix3x3::getIdentity(),
                btVector3(sphere.GetCenter().x, sphere.GetCenter().y, sphere.GetCenter().z));
        }
        else
        {
            const Core coreB = CoreOf(boxB);
            bulletB = BulletBox(coreB);
            poseB = BulletPose(coreB);
        }
        const double bullet = BulletCoreDistance(*bulletA, BulletPose(coreA), *bulletB, poseB);
        EXPECT_NEAR(ours, bullet, 1e-5 * std::max(1.0, std::fabs(bullet))) << "trial " << trial;
        if (std::fabs(ours - bullet) > 1e-5 * std::max(1.0, std::fabs(bullet)))
        {
            ++worstAgainstBullet;
        }
    }
    EXPECT_GT(separated, 1000);
    EXPECT_EQ(worstAgainstBullet, 0);
}

TEST(Gjk, PenetratingBoxesReportAHitWithAPlausibleNormal)
{
    // Boxes overlapping along one axis by a known amount: the contact normal is that axis
    // and the depth is close to the overlap (the sampled fallback may under-report 15%).
    RandomShapes dice;
    for (int trial = 0; trial < 200; ++trial)
    {
        const float overlap = dice.Uniform(0.05f, 0.5f);
        const Vector3 half(dice.Uniform(1, 3), dice.Uniform(1, 3), dice.Uniform(1, 3));
        const AxisAlignedBox b({0, 0, 0}, half);
        const AxisAlignedBox a({0, 0, half.z * 2 - overlap}, half);
        CollisionData record;
        ASSERT_TRUE(GjkCollide(a, b, record)) << trial;
        EXPECT_NEAR(record.normal.z, 1.0f, 1e-4f) << trial;
        EXPECT_LE(record.depth, overlap * 1.0001f + 1e-5f);
        EXPECT_GE(record.depth, overlap * 0.85f - 1e-5f);
    }
}
