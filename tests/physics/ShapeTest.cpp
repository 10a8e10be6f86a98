// Bounding shapes, shape sets, the relative comparisons and the box inertia: the worked
// values and the boundary rules (which faces are inside, which side a zero component takes).

#include "core/NMath.h"
#include "core/NMathTolerance.h"
#include "physics/AxisAlignedBox.h"
#include "physics/LineSegment.h"
#include "physics/OrientedBox.h"
#include "physics/PhysicsEngine.h"
#include "physics/Ray.h"
#include "physics/ShapeSet.h"
#include "physics/Sphere.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Physics_;
using KovTest::ExpectNear;
using NMath::Vector3;

namespace
{
constexpr float kPi = 3.14159265358979f;

// Stands in for the renderer: it keeps the calls in the order they arrive, so a test can check
// counts, end points and world matrices without drawing anything.
struct RecordingDrawer : NGraphics::IDebugDrawer
{
    struct Line
    {
        Vector3 a, b;
        uint32_t colour;
    };
    struct Mesh
    {
        NGraphics::DebugMesh kind;
        NMath::Matrix world;
        uint32_t colour;
        bool flag;
    };
    std::vector<Line> lines;
    std::vector<Mesh> meshes;

    void AddDebugLine(const Vector3& a, const Vector3& b, uint32_t colour) override
    {
        lines.push_back({a, b, colour});
    }
    void AddDebugMesh(NGraphics::DebugMesh kind, const NMath::Matrix& world, uint32_t colour,
                      bool flag) override
    {
        meshes.push_back({kind, world, colour, flag});
    }
};
} // namespace

TEST(Tolerance, RelativeComparisonsScaleWithTheLargerMagnitude)
{
    // The tolerance 8e-6 is multiplied by the larger magnitude once that exceeds 1. A gap of 0.005
    // at 1000 is therefore within 8e-3, and one of 0.01 is not. bGreater asks whether b exceeds a
    // by more than the tolerance, so in the last row both answers are false: the values differ,
    // but b is the smaller.
    struct Case
    {
        float a, b;
        bool nearlyEqual, bGreater;
    } cases[] = {
        {1.0f, 1.0f + 7e-6f, true, false},
        {1.0f, 1.0f + 9e-6f, false, true},
        {1000.0f, 1000.005f, true, false}, // tolerance 8e-3 at this size
        {1000.0f, 1000.01f, false, true},
        {0.0f, 7e-6f, true, false}, // near zero the tolerance is absolute
        {0.0f, -9e-6f, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(NMath::NearlyEqual(c.a, c.b, 8e-6f), c.nearlyEqual) << c.a << " " << c.b;
        EXPECT_EQ(NMath::IsGreaterWithTolerance(c.a, c.b, 8e-6f), c.bGreater) << c.a << " " << c.b;
    }
    // The gap of 1e-5 in z is more than 8e-6 and passes only because the tolerance grows with the
    // component, to about 2.4e-5 at 3. One component out of tolerance is enough to fail, as y does
    // below.
    EXPECT_TRUE(NMath::ApproxEqual({1, 2, 3}, {1, 2, 3.00001f}, 8e-6f));
    EXPECT_FALSE(NMath::ApproxEqual({1, 2, 3}, {1, 2.001f, 3}, 8e-6f));
}

// The type numbers run from 0 for a ray to 4 for a sphere and are compared as plain numbers, so
// reordering the types fails here. A ray or an axis-aligned box built without a bounding id gets
// 21.
TEST(Shapes, DefaultsAndTypeNumbers)
{
    const Ray ray;
    EXPECT_EQ(ray.GetOrigin(), Vector3());
    EXPECT_EQ(ray.GetDirection(), Vector3());
    EXPECT_EQ(ray.GetBoundingID(), 21);
    EXPECT_EQ(ray.GetType(), 0);
    EXPECT_EQ(LineSegment(5).GetType(), 1);
    EXPECT_EQ(LineSegment(5).GetBoundingID(), 5);
    EXPECT_EQ(AxisAlignedBox().GetType(), 2);
    EXPECT_EQ(AxisAlignedBox().GetBoundingID(), 21);
    EXPECT_EQ(OrientedBox({}, 0, 0, 0, {1, 1, 1}, 0, 0).GetType(), 3);
    EXPECT_EQ(Sphere().GetType(), 4);
}

// The shapes disagree about their own surface: the sphere and the oriented box leave it out, while
// the axis-aligned box and the segment include it. Code that swaps one shape for another changes
// the result for points exactly on the boundary.
TEST(Shapes, ContainmentBoundaries)
{
    const Sphere sphere({0, 0, 0}, 1.0f);
    EXPECT_TRUE(sphere.ContainsPoint({0.5f, 0, 0}));
    EXPECT_FALSE(sphere.ContainsPoint({1, 0, 0})); // the surface is outside

    // The margin widens the box on every side, so the faces lie at 1 + 0.5 = 1.5.
    const AxisAlignedBox box({0, 0, 0}, {1, 1, 1}, 0.5f);
    EXPECT_TRUE(box.ContainsPoint({1.5f, 0, 0}));       // a face, margin included
    EXPECT_TRUE(box.ContainsPoint({1.5f, 1.5f, 1.5f})); // a corner
    EXPECT_FALSE(box.ContainsPoint({1.5001f, 0, 0}));

    const OrientedBox obb({0, 0, 0}, 0, 0, 0, {1, 1, 1}, 0.0f, 0);
    EXPECT_TRUE(obb.ContainsPoint({0.99f, 0, 0}));
    EXPECT_FALSE(obb.ContainsPoint({1, 0, 0})); // faces are outside

    // The second argument is the offset from start to end, not the end point, which is why an
    // empty one makes a segment of a single point.
    const LineSegment segment({0, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(segment.ContainsPoint({1, 0, 0}));
    EXPECT_TRUE(segment.ContainsPoint({2, 0, 0}));
    EXPECT_FALSE(segment.ContainsPoint({2.1f, 0, 0}));
    EXPECT_FALSE(segment.ContainsPoint({1, 0.01f, 0}));
    EXPECT_TRUE(LineSegment({1, 1, 1}, {}).ContainsPoint({1, 1, 1})); // a point segment
}

// Support returns the point of the shape that lies farthest along a direction; the flag says
// whether the margin counts.
TEST(Shapes, SupportMapping)
{
    const AxisAlignedBox box({1, 2, 3}, {1, 2, 3}, 0.5f);
    // A zero component takes the positive side.
    EXPECT_EQ(box.Support({-1, 0, 0}, false), Vector3(0, 4, 6));
    // Each half extent grows by 0.5 before the side is chosen: 1 - 1.5 = -0.5, 2 + 2.5 = 4.5 and 3
    // + 3.5 = 6.5.
    EXPECT_EQ(box.Support({-1, 0, 0}, true), Vector3(-0.5f, 4.5f, 6.5f));

    // A sphere treats its radius as margin: without it the answer is the centre. The direction is
    // normalised first, so a length of 5 still moves the point by the radius 2, and a zero
    // direction gives the centre instead of a division by zero.
    const Sphere sphere({1, 0, 0}, 2.0f);
    EXPECT_EQ(sphere.Support({0, 5, 0}, false), Vector3(1, 0, 0));
    ExpectNear(sphere.Support({0, 5, 0}, true), {1, 2, 0});
    EXPECT_EQ(sphere.Support({}, true), Vector3(1, 0, 0));

    const LineSegment segment({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(segment.Support({1, 0, 0}, false), Vector3(1, 1, 0));
    EXPECT_EQ(segment.Support({1, -1, 0}, false), Vector3(0, 0, 0)); // a tie gives the start

    // The small y component avoids a tie between two corners. After the 45 degree turn the
    // direction is positive along axis 0 and negative along axis 1, and the corner axis 0 minus
    // axis 1 is (sqrt(2), 0). The zero z takes the positive side, hence 1.
    const OrientedBox obb({0, 0, 0}, 0, 0, kPi / 4, {1, 1, 1}, 0.0f, 0);
    const float r2 = std::sqrt(2.0f);
    ExpectNear(obb.Support({1, 0.001f, 0}, false), {r2, 0, 1}); // corner along +x
}

TEST(Shapes, FaceNormals)
{
    // Normals come in pairs, plus then minus, for axes 0, 1 and 2. The quarter turn sends axis 0
    // to +y and axis 1 to -x. The return value points one past the last normal written, so a
    // caller can append the next shape's normals there.
    const OrientedBox obb({0, 0, 0}, 0, 0, kPi / 2, {1, 2, 3}, 0.0f, 0);
    Vector3 normals[6];
    ASSERT_EQ(obb.GetFaceNormals(normals), normals + 6);
    ExpectNear(normals[0], {0, 1, 0});
    ExpectNear(normals[1], {0, -1, 0});
    ExpectNear(normals[2], {-1, 0, 0});
    ExpectNear(normals[3], {1, 0, 0});
    ExpectNear(normals[4], {0, 0, 1});
    ExpectNear(normals[5], {0, 0, -1});

    // A sphere has no faces: it writes nothing and hands the pointer back unchanged.
    const Sphere sphere({0, 0, 0}, 1);
    Vector3 untouched[1] = {{7, 7, 7}};
    EXPECT_EQ(sphere.GetFaceNormalCount(), 0);
    EXPECT_EQ(sphere.GetFaceNormals(untouched), untouched);
    EXPECT_EQ(untouched[0], Vector3(7, 7, 7));
}

TEST(Shapes, TransformedCopies)
{
    // Vectors multiply from the left, so the rotation applies before the translation: (1, 0, 0)
    // turns to (0, 1, 0) and then moves to (10, 1, 0).
    const NMath::Matrix rotate = NMath::RotationZ(kPi / 2) * NMath::Translation(10, 0, 0);

    const AxisAlignedBox box({1, 0, 0}, {1, 2, 3}, 0.25f);
    // The second argument is the sweep. A box ignores it, so (5, 5, 5) leaves no trace in the
    // centre.
    const auto movedBox = box.TransformedCopy(rotate, {5, 5, 5});
    const auto& aabb = static_cast<const AxisAlignedBox&>(*movedBox);
    ExpectNear(aabb.GetCenter(), {10, 1, 0});
    EXPECT_EQ(aabb.GetHalfExtents(), Vector3(1, 2, 3)); // not turned, not grown
    EXPECT_EQ(aabb.GetMargin(), 0.25f);

    const OrientedBox obb({1, 0, 0}, 0, 0, 0, {1, 2, 3}, 0.0f, 4);
    const auto movedObb = obb.TransformedCopy(rotate, {});
    const auto& oriented = static_cast<const OrientedBox&>(*movedObb);
    ExpectNear(oriented.GetAxis(0), {0, 1, 0});
    ExpectNear(oriented.GetAxis(1), {-1, 0, 0});
    EXPECT_EQ(oriented.GetBoundingID(), 4);

    const LineSegment segment({1, 0, 0}, {0, 0, 9}, 8);
    const auto movedSegment = segment.TransformedCopy(rotate, {2, 0, 0});
    const auto& path = static_cast<const LineSegment&>(*movedSegment);
    ExpectNear(path.GetStart(), {10, 1, 0});
    EXPECT_EQ(path.GetDelta(), Vector3(2, 0, 0)); // replaced by the sweep

    // A ray takes the sweep as its direction, at its full length of 3 and without the rotation.
    const Ray ray({1, 0, 0}, {0, 0, 1});
    const auto movedRay = ray.TransformedCopy(rotate, {0, 3, 0});
    EXPECT_EQ(static_cast<const Ray&>(*movedRay).GetDirection(), Vector3(0, 3, 0));
}

// A shape of another type is refused with false and the target keeps its values. A match copies
// everything, the bounding id included.
TEST(Shapes, CopyFromTakesOnlyItsOwnType)
{
    AxisAlignedBox box({1, 2, 3}, {1, 1, 1}, 0.5f, 7);
    EXPECT_FALSE(box.CopyFrom(Sphere({9, 9, 9}, 2.0f)));
    EXPECT_EQ(box.GetCenter(), Vector3(1, 2, 3));
    EXPECT_TRUE(box.CopyFrom(AxisAlignedBox({4, 5, 6}, {2, 3, 4}, 0.25f, 8)));
    EXPECT_EQ(box.GetCenter(), Vector3(4, 5, 6));
    EXPECT_EQ(box.GetHalfExtents(), Vector3(2, 3, 4));
    EXPECT_EQ(box.GetMargin(), 0.25f);
    EXPECT_EQ(box.GetBoundingID(), 8);
}

// Both setters can be called on these shapes but have no effect, so code that works through the
// common interface must not count on the value it set.
TEST(Shapes, SegmentMarginStaysZero)
{
    LineSegment segment;
    segment.SetMargin(3.0f);
    EXPECT_EQ(segment.GetMargin(), 0.0f);
    AxisAlignedBox box;
    box.SetAxis(0, {0, 1, 0});
    EXPECT_EQ(box.GetAxis(0), Vector3(1, 0, 0)); // the world axes cannot be set
}

TEST(Shapes, DebugDrawing)
{
    RecordingDrawer drawer;
    // The margin is part of the drawing: half extents 1, 2, 3 plus 1 give corners at 2, 3 and 4.
    // In the corner names n is the minimum and x the maximum, in the order x, y, z.
    AxisAlignedBox({0, 0, 0}, {1, 2, 3}, 1.0f).DebugDraw(drawer, 0xFF7171C6u);
    ASSERT_EQ(drawer.lines.size(), 16u);
    EXPECT_EQ(drawer.lines[0].a, Vector3(-2, -3, -4)); // nnn
    EXPECT_EQ(drawer.lines[0].b, Vector3(-2, -3, 4));  // nnx
    EXPECT_EQ(drawer.lines[15].b, Vector3(2, -3, 4));  // xnx
    for (size_t i = 1; i < drawer.lines.size(); ++i)
    {
        EXPECT_EQ(drawer.lines[i].a, drawer.lines[i - 1].b); // one connected path
        EXPECT_EQ(drawer.lines[i].colour, 0xFF7171C6u);
    }

    // A fresh recorder drops the earlier lines, so the count below belongs to the ray alone.
    drawer = RecordingDrawer();
    Ray({1, 0, 0}, {0, 1, 0}).DebugDraw(drawer, 1);
    ASSERT_EQ(drawer.lines.size(), 1u);
    // A ray has no end, so 50 times its direction is drawn: from (1, 0, 0) to (1, 50, 0).
    EXPECT_EQ(drawer.lines[0].b, Vector3(1, 50, 0));

    drawer = RecordingDrawer();
    Sphere({1, 2, 3}, 2.0f).DebugDraw(drawer, 2);
    OrientedBox({5, 0, 0}, 0, 0, kPi / 2, {1, 2, 3}, 0.5f, 0).DebugDraw(drawer, 3);
    ASSERT_EQ(drawer.meshes.size(), 2u);
    EXPECT_EQ(drawer.meshes[0].kind, NGraphics::DebugMesh::Sphere);
    // The mesh is a unit sphere scaled by the radius and moved to the centre, so its +x point
    // lands at 1 + 2 = 3.
    ExpectNear(NMath::TransformCoord({1, 0, 0}, drawer.meshes[0].world), {3, 2, 3});
    // The box mesh includes the margin: half extent 1 + 0.5 = 1.5, along axis 0, which the quarter
    // turn points at +y.
    EXPECT_EQ(drawer.meshes[1].kind, NGraphics::DebugMesh::Box);
    EXPECT_FALSE(drawer.meshes[1].flag);
    // The unit box's +x face centre lands on the box's axis-0 face: full size 2 x 3.
    ExpectNear(NMath::TransformCoord({0.5f, 0, 0}, drawer.meshes[1].world), {5, 1.5f, 0});
}

TEST(ShapeSet, CopyMoveAndClear)
{
    std::vector<std::unique_ptr<IBoundingData>> members;
    members.push_back(std::make_unique<Sphere>(Vector3(0, 0, 0), 1.0f, 3));
    members.push_back(std::make_unique<AxisAlignedBox>(Vector3(3, 0, 0), Vector3(1, 1, 1), 0.5f));
    // The set takes ownership of the bounding box and of the members; the vector is moved from and
    // not used again.
    ShapeSet set = ShapeSet::MakeCompound(std::make_unique<AxisAlignedBox>(), std::move(members));
    EXPECT_EQ(set.GetKind(), ShapeSet::KIND_COMPOUND);

    const ShapeSet copy(set);
    ASSERT_EQ(copy.GetMembers().size(), 2u);
    EXPECT_NE(copy.GetMembers()[0].get(), set.GetMembers()[0].get()); // cloned, not shared
    EXPECT_EQ(copy.GetMembers()[0]->GetBoundingID(), 3);

    ShapeSet target;
    // Moving takes the shapes over and leaves the source empty but usable, with no shape and no
    // members.
    target.MoveFrom(set);
    EXPECT_EQ(target.GetKind(), ShapeSet::KIND_COMPOUND);
    EXPECT_EQ(set.GetKind(), ShapeSet::KIND_EMPTY);
    EXPECT_EQ(set.GetShape(), nullptr);
    EXPECT_TRUE(set.GetMembers().empty());
    target.MoveFrom(target); // the same set: nothing happens
    EXPECT_EQ(target.GetMembers().size(), 2u);

    target.Clear();
    EXPECT_EQ(target.GetKind(), ShapeSet::KIND_EMPTY);
    EXPECT_EQ(ShapeSet().GetKind(), ShapeSet::KIND_EMPTY);
    EXPECT_EQ(ShapeSet(ShapeSet()).GetKind(), ShapeSet::KIND_EMPTY);

    const ShapeSet single = ShapeSet::MakeSingle(std::make_unique<LineSegment>(8));
    EXPECT_EQ(single.GetKind(), ShapeSet::KIND_SINGLE);
    // Only a compound has an enclosing box here; a single shape answers GetBox with null, so check
    // the kind or the pointer before using it.
    EXPECT_EQ(single.GetBox(), nullptr);
    EXPECT_EQ(ShapeSet(single).GetShape()->GetBoundingID(), 8);
}

TEST(ShapeSet, UpdateBoundsEnclosesTheMembersWithMargins)
{
    std::vector<std::unique_ptr<IBoundingData>> members;
    members.push_back(std::make_unique<Sphere>(Vector3(0, 0, 0), 1.0f));
    members.push_back(std::make_unique<AxisAlignedBox>(Vector3(3, 0, 0), Vector3(1, 1, 1), 0.5f));
    // The box starts with half extents 9 and margin 2 to show that UpdateBounds replaces old
    // bounds and does not extend them.
    ShapeSet set = ShapeSet::MakeCompound(
        std::make_unique<AxisAlignedBox>(Vector3(), Vector3(9, 9, 9), 2.0f), std::move(members));
    set.UpdateBounds();
    const AxisAlignedBox& box = *set.GetBox();
    // The sphere reaches from -1 to 1 and the box, with its margin, from 1.5 to 4.5 in x and to
    // 1.5 either way in y and z. The result's own margin is 0, since the members' margins are
    // already inside its extents and would otherwise count twice.
    ExpectNear(box.GetMin(), {-1, -1.5f, -1.5f});
    ExpectNear(box.GetMax(), {4.5f, 1.5f, 1.5f});
    EXPECT_EQ(box.GetMargin(), 0.0f);
}

TEST(PhysicsEngine, BoxInertia)
{
    NMath::Matrix inertia;
    // Static, so no engine is needed; the result goes into the first argument. The numbers match
    // those of PhysicalProperties for the same box. Along the box's own axes the products of
    // inertia vanish, which leaves zeros off the diagonal.
    CPhysicsEngine::ComputeBoxInertia(inertia, 1, 2, 3, 12);
    EXPECT_NEAR(inertia.m[0][0], 13.0f, 1e-5f);
    EXPECT_NEAR(inertia.m[1][1], 10.0f, 1e-5f);
    EXPECT_NEAR(inertia.m[2][2], 5.0f, 1e-5f);
    EXPECT_EQ(inertia.m[3][3], 1.0f);
    EXPECT_EQ(inertia.m[0][1], 0.0f);
    EXPECT_EQ(inertia.m[3][0], 0.0f);
}
