// Known values of the maths library: row vectors (v x M), left-handed projection and
// look-at, zero-safe normalisation, quaternion products as "first, then", shortest slerp.

#include "core/NMath.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NMath;

using KovTest::ExpectNear;

namespace
{
// Checks the maths functions against values worked out by hand and, where those would be clumsy,
// against a second route to the same result, such as a quaternion product against the product of
// the two matrices. Most checks send a point through a matrix, so a wrong layout or multiplication
// order shows as a wrong point. Quaternions are often compared by the size of their dot product,
// which ignores the sign that makes no difference to the rotation.
constexpr float kTolerance = 1e-5f;

// Rotation of q applied to a point, through the quaternion's matrix.
Vector3 Rotate(const Quaternion& q, const Vector3& v)
{
    return TransformCoord(v, RotationQuaternion(q));
}
} // namespace

TEST(NMath, RowVectorTransformAppliesLeftMatrixFirst)
{
    const Matrix translate = Translation(10, 0, 0);
    const Matrix rotate = RotationZ(Pi / 2);
    // Translate, then rotate by 90 degrees about z: (1,0,0) -> (11,0,0) -> (0,11,0).
    ExpectNear(TransformCoord({1, 0, 0}, translate * rotate), {0, 11, 0});
    // Rotate, then translate: (1,0,0) -> (0,1,0) -> (10,1,0).
    ExpectNear(TransformCoord({1, 0, 0}, rotate * translate), {10, 1, 0});
}

struct AxisRotationCase
{
    const char* name;
    Matrix rotation;
    Vector3 input, expected;
};

// The axes have lengths 2, 5 and 0.5, so the results are right only if RotationAxis normalises
// them. A zero axis has no direction and must leave the point where it was.
TEST(NMath, AxisRotationsOfAQuarterTurn)
{
    const AxisRotationCase cases[] = {
        {"x", RotationX(Pi / 2), {0, 1, 0}, {0, 0, 1}},
        {"y", RotationY(Pi / 2), {0, 0, 1}, {1, 0, 0}},
        {"z", RotationZ(Pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"axis x", RotationAxis({2, 0, 0}, Pi / 2), {0, 1, 0}, {0, 0, 1}},
        {"axis y", RotationAxis({0, 5, 0}, Pi / 2), {0, 0, 1}, {1, 0, 0}},
        {"axis z", RotationAxis({0, 0, 0.5f}, Pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"zero axis", RotationAxis({0, 0, 0}, 1.0f), {1, 2, 3}, {1, 2, 3}},
    };
    for (const AxisRotationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(TransformCoord(c.input, c.rotation), c.expected);
    }
}

TEST(NMath, TransformNormalIgnoresTranslationAndCoordDividesByW)
{
    const Matrix m = Translation(5, 6, 7);
    ExpectNear(TransformNormal({1, 2, 3}, m), {1, 2, 3});
    Matrix projective = Matrix::Identity();
    // This makes w = 2 for any point, so (2, 4, 6) comes out halved as (1, 2, 3).
    projective.m[3][3] = 2.0f;
    ExpectNear(TransformCoord({2, 4, 6}, projective), {1, 2, 3});
}

TEST(NMath, NormalizeOfZeroIsZero)
{
    EXPECT_EQ(Normalize(Vector3()), Vector3());
    EXPECT_EQ(Normalize(Vector2()), Vector2());
    EXPECT_EQ(Normalize(Plane()), Plane());
    ExpectNear(Normalize(Vector3(3, 0, 4)), {0.6f, 0, 0.8f});
    // A plane is divided as a whole by the length of its normal: (0, 2, 0, 4) becomes (0, 1, 0,
    // 2), so the distance is scaled along with the normal.
    const Plane p = Normalize(Plane(0, 2, 0, 4));
    EXPECT_FLOAT_EQ(p.b, 1.0f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);
}

TEST(NMath, CrossIsLeftHandedBasis)
{
    ExpectNear(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    Vector3 out;
    Cross(out, {0, 1, 0}, {0, 0, 1});
    ExpectNear(out, {1, 0, 0});
}

TEST(NMath, InverseAndSingular)
{
    const Matrix m =
        RotationYawPitchRoll(0.3f, -0.7f, 1.1f) * Translation(4, -2, 9) * Scaling(2, 3, 0.5f);
    Matrix inverse;
    float det = 0;
    ASSERT_TRUE(Inverse(m, inverse, &det));
    // Rotation and translation have determinant 1, so only the scaling counts: 2 x 3 x 0.5 = 3.
    EXPECT_NEAR(det, 3.0f, 1e-4f);
    ExpectNear(m * inverse, Matrix::Identity(), 1e-5f);

    // On a singular matrix Inverse returns false and leaves its output alone, so a caller that
    // ignores the result goes on with the old value. InverseOrIdentity gives the identity instead.
    Matrix untouched = Translation(1, 2, 3);
    EXPECT_FALSE(Inverse(Scaling(1, 0, 1), untouched));
    EXPECT_EQ(untouched, Translation(1, 2, 3));
    EXPECT_EQ(InverseOrIdentity(Matrix::Zero()), Matrix::Identity());
}

TEST(NMath, PerspectiveFovLHMapsNearToZeroAndFarToOne)
{
    const Matrix p = PerspectiveFovLH(Pi / 4, 1.6f, 1.6f, 1350.0f);
    // The angle is the full vertical one, so its half, Pi / 8, gives a y scale of about 2.414;
    // dividing by the aspect ratio 1.6 gives about 1.509 for x.
    const float yScale = 1.0f / std::tan(Pi / 8);
    EXPECT_NEAR(p.m[0][0], yScale / 1.6f, 1e-6f);
    EXPECT_NEAR(p.m[1][1], yScale, 1e-6f);
    // This element copies z into w, which is what makes the later division shrink distant things;
    // the zero below keeps any constant out of w.
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
    EXPECT_NEAR(TransformCoord({0, 0, 1.6f}, p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformCoord({0, 0, 1350.0f}, p).z, 1.0f, 1e-6f);
    // Left-handed: +x stays to the right, +y up, +z into the screen.
    EXPECT_GT(TransformCoord({1, 1, 10}, p).x, 0.0f);
    EXPECT_GT(TransformCoord({1, 1, 10}, p).y, 0.0f);
}

TEST(NMath, OrthoOffCenterMapsTheRectangleToClipSpace)
{
    // Bottom is 600 and top is 0, so y runs down as on a screen: (0, 0) is the top left corner at
    // (-1, 1) and (800, 600) the bottom right at (1, -1).
    const Matrix o = OrthoOffCenterLH(0, 800, 600, 0, 0, 1);
    ExpectNear(TransformCoord({0, 0, 0}, o), {-1, 1, 0});
    ExpectNear(TransformCoord({800, 600, 1}, o), {1, -1, 1});
}

TEST(NMath, LookAtLHPutsTheTargetOnPositiveZ)
{
    const Matrix view = LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(TransformCoord({0, 0, 0}, view), {0, 0, 10});
    ExpectNear(TransformCoord({1, 0, 0}, view), {1, 0, 10});
    // From x = 10 the eye looks along -x. Right is up cross forward, (0, 1, 0) x (-1, 0, 0) = (0,
    // 0, 1), so a point at z = 1 appears one unit to the right.
    const Matrix side = LookAtLH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(TransformCoord({0, 0, 0}, side), {0, 0, 10});
    ExpectNear(TransformCoord({0, 0, 1}, side), {1, 0, 10});
}

// The arguments come as yaw, pitch, roll but are applied the other way round, the leftmost matrix
// first. Three different angles make any swap of the order show.
TEST(NMath, YawPitchRollOrderIsRollPitchYaw)
{
    const float yaw = 0.4f, pitch = -1.2f, roll = 2.2f;
    ExpectNear(RotationYawPitchRoll(yaw, pitch, roll),
               RotationZ(roll) * RotationX(pitch) * RotationY(yaw));
    ExpectNear(RotationQuaternion(QuaternionRotationYawPitchRoll(yaw, pitch, roll)),
               RotationYawPitchRoll(yaw, pitch, roll));
}

TEST(NMath, QuaternionMultiplyIsFirstThenSecond)
{
    const Quaternion q1 = QuaternionRotationAxis({0, 0, 1}, Pi / 2); // x -> y
    const Quaternion q2 = QuaternionRotationAxis({1, 0, 0}, Pi / 2); // y -> z
    // The first turn takes x to y and the second takes y to z. In the opposite order the turn
    // about x would leave the point alone and it would end at y.
    ExpectNear(Rotate(Multiply(q1, q2), {1, 0, 0}), {0, 0, 1});
    ExpectNear(RotationQuaternion(Multiply(q1, q2)),
               RotationQuaternion(q1) * RotationQuaternion(q2));
}

TEST(NMath, QuaternionAndMatrixRoundTrip)
{
    // The half turn and the two nearly half turns have w close to zero and a negative matrix
    // trace, where a conversion that divides by w would lose its accuracy.
    const Quaternion cases[] = {
        QuaternionRotationAxis({1, 2, 3}, 0.7f),
        QuaternionRotationAxis({0, 1, 0}, Pi),
        QuaternionRotationAxis({1, 0, 0}, 3.0f),
        QuaternionRotationAxis({0, 0, 1}, -2.9f),
        QuaternionIdentity(),
    };
    for (const Quaternion& q : cases)
    {
        const Quaternion back = QuaternionRotationMatrix(RotationQuaternion(q));
        // q and -q are one rotation.
        EXPECT_NEAR(std::fabs(Dot(back, q)), 1.0f, 1e-5f);
    }
    ExpectNear(RotationQuaternion(QuaternionRotationAxis({1, 1, 0}, 1.3f)),
               RotationAxis({1, 1, 0}, 1.3f));
}

TEST(NMath, SlerpTakesTheShortestPath)
{
    const Quaternion a = QuaternionIdentity();
    const Quaternion b = QuaternionRotationAxis({0, 1, 0}, Pi / 2);
    const Quaternion mid = Slerp(a, b, 0.5f);
    EXPECT_NEAR(Dot(mid, QuaternionRotationAxis({0, 1, 0}, Pi / 4)), 1.0f, 1e-5f);
    // -b is the same rotation: slerp must still pass through the 45 degree one.
    const Quaternion midNegated = Slerp(a, b * -1.0f, 0.5f);
    // Negating b makes its dot product with a negative, about -0.707, so slerp has to flip one end
    // to avoid the long way round. The result may carry either sign, hence the absolute value.
    EXPECT_NEAR(std::fabs(Dot(midNegated, QuaternionRotationAxis({0, 1, 0}, Pi / 4))), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(Slerp(a, b, 0.0f), a), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(Dot(Slerp(a, b, 1.0f), b)), 1.0f, 1e-6f);
}

TEST(NMath, QuaternionNormalizeAndInverse)
{
    // A zero quaternion has no length to divide by and is returned as it is, not as the identity.
    EXPECT_EQ(Normalize(Quaternion(0, 0, 0, 0)), Quaternion(0, 0, 0, 0));
    const Quaternion q = QuaternionRotationAxis({0, 1, 1}, 0.9f);
    const Quaternion identity = Multiply(q, Inverse(q));
    EXPECT_NEAR(identity.w, 1.0f, 1e-6f);
    EXPECT_NEAR(Length(Normalize(Quaternion(1, 2, 3, 4))), 1.0f, 1e-6f);
}

TEST(NMath, Transformation2DScalesRotatesAndTranslates)
{
    const Vector2 scaling(2, 3), translation(10, 20), centre(1, 1);
    // A null pointer leaves that part out. (1, 1) is scaled to (2, 3) and then moved by (10, 20)
    // to (12, 23); moving first would have scaled the translation too.
    const Matrix m = Transformation2D(nullptr, 0, &scaling, nullptr, 0, &translation);
    const Vector2 p = TransformCoord(Vector2(1, 1), m);
    EXPECT_NEAR(p.x, 12, kTolerance);
    EXPECT_NEAR(p.y, 23, kTolerance);
    // A quarter turn about (1, 1) moves (2, 1) to (1, 2).
    const Matrix r = Transformation2D(nullptr, 0, nullptr, &centre, Pi / 2, nullptr);
    const Vector2 q = TransformCoord(Vector2(2, 1), r);
    EXPECT_NEAR(q.x, 1, kTolerance);
    EXPECT_NEAR(q.y, 2, kTolerance);
}

TEST(NMath, CatmullRomPassesThroughTheInnerPoints)
{
    const Vector3 v0(0, 0, 0), v1(1, 0, 0), v2(2, 1, 0), v3(3, 1, 0);
    ExpectNear(CatmullRom(v0, v1, v2, v3, 0.0f), v1);
    ExpectNear(CatmullRom(v0, v1, v2, v3, 1.0f), v2);
    // Halfway, the weights are (-1, 9, 9, -1) / 16: x = (9 + 18 - 3) / 16 = 1.5 and y = (9 - 1) /
    // 16 = 0.5.
    ExpectNear(CatmullRom(v0, v1, v2, v3, 0.5f), {1.5f, 0.5f, 0.0f});
}

TEST(NMath, PlanesAndDecompose)
{
    // The order of the points sets the side the normal is on: (0, 0, 1) x (1, 0, 0) = (0, 1, 0),
    // so it points up and DotCoord gives a point's height. Swapping the last two points would turn
    // it over.
    const Plane ground = PlaneFromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_NEAR(ground.b, 1.0f, kTolerance);
    EXPECT_NEAR(DotCoord(ground, {5, 3, 5}), 3.0f, kTolerance);
    Vector3 hit;
    ASSERT_TRUE(PlaneIntersectLine(ground, {0, 2, 0}, {0, -2, 0}, hit));
    ExpectNear(hit, {0, 0, 0});
    // Both ends are at y = 1, so the line is parallel to the plane and there is no point to
    // report.
    EXPECT_FALSE(PlaneIntersectLine(ground, {0, 1, 0}, {1, 1, 0}, hit));

    Vector3 scale, translation;
    Quaternion rotation;
    const Quaternion q = QuaternionRotationAxis({0, 1, 0}, 0.5f);
    // The product is built as scale, then rotation, then translation, the order in which Decompose
    // takes it apart.
    ASSERT_TRUE(Decompose(Scaling(2, 2, 2) * RotationQuaternion(q) * Translation(1, 2, 3), scale,
                          rotation, translation));
    ExpectNear(scale, {2, 2, 2});
    ExpectNear(translation, {1, 2, 3});
    EXPECT_NEAR(std::fabs(Dot(rotation, q)), 1.0f, 1e-5f);
}
