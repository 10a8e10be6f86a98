// Transform components: setters, interpolation snapshots, world matrices and the relative
// transform's conversions against a parent found through the factory.

#include "core/NMath.h"
#include "object/TransformComponent.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NObject;
using KovTest::ExpectNear;
using NMath::Matrix;
using NMath::Quaternion;
using NMath::Vector3;

namespace
{
constexpr float kTolerance = 1e-5f;

// The same rotation (q and -q are one rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b)
{
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so 1 or -1 means they are equal. Both inputs must be normalized.
    EXPECT_NEAR(std::fabs(NMath::Dot(a, b)), 1.0f, 1e-5f);
}

// Row 3 holds the translation. Resetting it lets a matrix be compared with a pure rotation.
Matrix RotationOnly(const Matrix& m)
{
    Matrix r = m;
    r.SetRow(3, {0, 0, 0}, 1);
    return r;
}
} // namespace

TEST(Transform, ScaleAcceptsOnlyPositiveValues)
{
    TransformComponent transform;
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {-2.0f, 1.0f}, {0.5f, 0.5f}};
    for (const auto& [in, stored] : cases)
    {
        // Zero and -2 both read back as 1, while 0.5 is stored unchanged. One transform takes all
        // three in turn, so the valid value also has to work after rejected ones.
        transform.SetScale(in);
        EXPECT_EQ(transform.GetScale(), stored) << in;
    }
}

TEST(Transform, MatrixAndQuaternionStayInStep)
{
    TransformComponent transform;
    transform.SetOrientation(NMath::QuaternionRotationAxis({0, 1, 0}, 0.7f));
    // Each setter has to update the other form too: the quaternion is written and the matrix read
    // here, and the other way round below.
    ExpectNear(transform.GetMatrix(), NMath::RotationY(0.7f));
    transform.SetRotationMatrix(NMath::RotationX(0.3f));
    ExpectSameRotation(transform.GetOrientation(), NMath::QuaternionRotationAxis({1, 0, 0}, 0.3f));
}

TEST(Transform, InterpolateBeforeBeginChangesNothing)
{
    TransformComponent transform;
    transform.SetPosition({1, 2, 3});
    // No start pose has been taken, so there is no span to blend over and the factor is ignored.
    transform.Interpolate(0.5f);
    ExpectNear(transform.GetPosition(), {1, 2, 3});
}

TEST(Transform, InterpolatesBetweenTheLastTwoPosesAndRestoresTheSavedOne)
{
    TransformComponent transform;
    const Vector3 p{0, 0, 0}, q{4, 8, -4};
    transform.SetPosition(p);
    transform.SetOrientation(Quaternion());
    // Takes the current pose, p, as the start of the span. The setters that follow give its end,
    // so this call must come before them.
    transform.BeginInterpolation();
    transform.SetPosition(q);
    transform.SetOrientation(NMath::QuaternionRotationAxis({0, 0, 1}, 1.0f));
    transform.Interpolate(0.25f);
    // A quarter of the way from the origin to (4, 8, -4) is (1, 2, -1), and a quarter of one
    // radian is 0.25.
    ExpectNear(transform.GetPosition(), p + (q - p) * 0.25f);
    ExpectSameRotation(transform.GetOrientation(), NMath::QuaternionRotationAxis({0, 0, 1}, 0.25f));
    // A second interpolation keeps the span; the restore puts the step's pose back.
    transform.Interpolate(0.5f);
    // Gives (2, 4, -2), measured from the original poses. Had the blended pose become the new end,
    // the result would be (0.5, 1, -0.5).
    ExpectNear(transform.GetPosition(), p + (q - p) * 0.5f);
    // Interpolation overwrites the current pose, so without this step the next update would start
    // from a blended position instead of (4, 8, -4).
    transform.RestoreSaved();
    ExpectNear(transform.GetPosition(), q);
    ExpectSameRotation(transform.GetOrientation(), NMath::QuaternionRotationAxis({0, 0, 1}, 1.0f));
}

TEST(Transform, WorldMatrixScalesOnlyTheDiagonal)
{
    TransformComponent transform;
    transform.SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    transform.SetScale(2.0f);
    transform.SetPosition({1, 2, 3});
    const Matrix world = TransformHelpers::GetWorldMatrix(transform);
    // Rotated 90 degrees about y the x and z diagonal elements are 0, so those rows keep
    // length 1; only m22 (1) is scaled.
    EXPECT_NEAR(NMath::Length(world.Row(0)), 1.0f, kTolerance);
    EXPECT_NEAR(NMath::Length(world.Row(2)), 1.0f, kTolerance);
    EXPECT_NEAR(world.m[1][1], 2.0f, kTolerance);
    ExpectNear(world.Translation(), {1, 2, 3});
}

TEST(Transform, EulerAnglesTurnAboutZThenYThenX)
{
    TransformComponent transform;
    TransformHelpers::SetRotationEuler(transform, 0.2f, 0.5f, 0.9f);
    // With the translation in the last row, vectors multiply from the left, so the leftmost factor
    // turns first.
    ExpectNear(transform.GetMatrix(),
               NMath::RotationZ(0.9f) * NMath::RotationY(0.5f) * NMath::RotationX(0.2f));
}

TEST(Transform, AxesAndLookInDirection)
{
    TransformComponent transform;
    transform.SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    // A quarter turn about y carries the z axis onto x.
    ExpectNear(TransformHelpers::GetAxisZ(transform), {1, 0, 0});
    // The direction need not have unit length: (0, 0, -3) gives the axis (0, 0, -1). The y axis
    // stays upright through the half turn.
    TransformHelpers::LookInDirection(transform, {0, 0, -3});
    ExpectNear(TransformHelpers::GetAxisZ(transform), {0, 0, -1});
    ExpectNear(TransformHelpers::GetAxisY(transform), {0, 1, 0});
}

TEST(Transform, SetFromMatrixTakesTranslationRotationAndScale)
{
    TransformComponent transform;
    const Matrix m = NMath::RotationX(0.4f) * NMath::Translation(5, 6, 7);
    // The scale is passed on its own and is not derived from the matrix, which holds just a
    // rotation and a translation here.
    TransformHelpers::SetFromMatrix(m, transform, 3.0f);
    ExpectNear(transform.GetPosition(), {5, 6, 7});
    EXPECT_EQ(transform.GetScale(), 3.0f);
    ExpectNear(RotationOnly(transform.GetMatrix()), NMath::RotationX(0.4f));
}

// ---- Relative transforms ------------------------------------------------------------------

class RelativeTransformTest : public KovTest::FactoryTest
{
protected:
    RelativeTransformTest()
    {
        const TransformComponent transform;
        AddPrototype("parent", {&transform});
        // The parent has to be registered with the factory, because a child stores only its id and
        // looks the object up.
        Parent = Factory.CreateObject("parent");
        // Owned by Parent, so it is valid only until a purge frees that object.
        ParentTransform = Parent->Get<TransformComponent>();
    }

    CGameObject* Parent = nullptr;
    TransformComponent* ParentTransform = nullptr;
};

TEST_F(RelativeTransformTest, AttachingThenSwitchingToPositionModeKeepsTheWorldPosition)
{
    ParentTransform->SetPosition({10, 0, 0});
    RelativeTransformComponent child;
    child.SetPosition({12, 0, 0});
    child.Attach(Parent->GetId());
    // Switching the mode converts the stored position from world to local, 12 - 10 = 2. The parent
    // must be attached first, or the mode would stay at none.
    child.SetMode(RelativeTransformComponent::MODE_POSITION);
    EXPECT_EQ(child.GetMode(), RelativeTransformComponent::MODE_POSITION);
    // The qualified call goes past the override and reads the stored local value. The plain call
    // below adds the parent's 10 again.
    ExpectNear(child.TransformComponent::GetPosition(), {2, 0, 0});
    ExpectNear(child.GetPosition(), {12, 0, 0});
}

TEST_F(RelativeTransformTest, ModeWithoutParentStaysNone)
{
    RelativeTransformComponent child;
    // A relative mode needs a parent to convert against, so the request is ignored without one.
    child.SetMode(RelativeTransformComponent::MODE_BOTH);
    EXPECT_EQ(child.GetMode(), RelativeTransformComponent::MODE_NONE);
    child.Attach(999); // no such object
    // An id that finds no object leaves the child unattached, with 0 as its parent id.
    EXPECT_EQ(child.GetParentId(), 0);
}

TEST_F(RelativeTransformTest, OrientationWritesReadBackUnderATurnedParent)
{
    ParentTransform->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    for (int mode :
         {RelativeTransformComponent::MODE_ORIENTATION, RelativeTransformComponent::MODE_BOTH})
    {
        RelativeTransformComponent child;
        child.Attach(Parent->GetId());
        child.SetMode(mode);
        // The squares of these components add up to 1.02, so it is normalized to be a proper
        // rotation.
        const Quaternion w = NMath::Normalize(Quaternion(0.3f, -0.2f, 0.5f, 0.8f));
        child.SetOrientation(w);
        // Writing converts world to local and reading converts back. The parent's quarter turn
        // does not commute with this rotation, so multiplying in the wrong order on either side
        // would show.
        ExpectSameRotation(child.GetOrientation(), w);
        const Matrix m = NMath::RotationX(0.4f) * NMath::RotationZ(1.1f);
        child.SetRotationMatrix(m);
        ExpectNear(RotationOnly(child.GetMatrix()), m);
    }
}

TEST_F(RelativeTransformTest, AttachingKeepsTheWorldOrientation)
{
    ParentTransform->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    RelativeTransformComponent child;
    child.SetRotationMatrix(NMath::RotationX(0.6f));
    child.Attach(Parent->GetId());
    child.SetMode(RelativeTransformComponent::MODE_BOTH);
    // The child was turned before it was attached, so the mode switch has to take the parent's
    // turn out of the stored rotation.
    ExpectNear(RotationOnly(child.GetMatrix()), NMath::RotationX(0.6f));
}

TEST_F(RelativeTransformTest, LocalAndWorldEulerRotations)
{
    ParentTransform->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    RelativeTransformComponent child;
    child.Attach(Parent->GetId());
    child.SetMode(RelativeTransformComponent::MODE_BOTH);
    // The member sets the local rotation, whatever the mode.
    child.SetRotationEuler(0.5f, 0, 0);
    // The local turn about x comes first and the parent's turn about y after it.
    ExpectNear(RotationOnly(child.GetMatrix()),
               NMath::RotationX(0.5f) * NMath::RotationY(NMath::Pi / 2));
    // The helper sets the world rotation.
    TransformHelpers::SetRotationEuler(child, 0.5f, 0, 0);
    // The same angles now describe the final result, so the parent's turn no longer appears in it.
    ExpectNear(RotationOnly(child.GetMatrix()), NMath::RotationX(0.5f));
}

TEST_F(RelativeTransformTest, FullFrameModeFollowsTheParentsMatrix)
{
    ParentTransform->SetPosition({10, 0, 0});
    ParentTransform->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    RelativeTransformComponent child;
    child.Attach(Parent->GetId());
    child.SetMode(RelativeTransformComponent::MODE_BOTH);
    // The offset from the parent is (0, 0, 5). Under the parent's quarter turn about y this is
    // stored as the local position (-5, 0, 0).
    child.SetPosition({10, 0, 5});
    ExpectNear(child.GetPosition(), {10, 0, 5});
    // The parent moves: the child rides along in the parent's frame.
    ParentTransform->SetPosition({20, 0, 0});
    // The stored local position is unchanged, so the same offset is added to the new parent
    // position.
    ExpectNear(child.GetPosition(), {20, 0, 5});
}

TEST_F(RelativeTransformTest, PurgedParentLeavesTheLocalPose)
{
    ParentTransform->SetPosition({10, 0, 0});
    RelativeTransformComponent child;
    child.Attach(Parent->GetId());
    child.SetMode(RelativeTransformComponent::MODE_POSITION);
    child.SetPosition({15, 0, 0});
    Factory.DestroyObject(Parent);
    // DestroyObject alone is not enough, because a dead parent can still be found by its id until
    // the purge.
    Factory.PurgeDeadObjects();
    // The stored local value is 15 - 10 = 5. With the parent no longer found, it is returned as it
    // is.
    ExpectNear(child.GetPosition(), {5, 0, 0});
}
