// The physical properties: the mass rule, the box inertia and its inverse, the clamping
// setters.

#include "physics/PhysicalProperties.h"
#include "core/NMath.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace NObject;

// Three kinds of mass mean a body that nothing can push: zero, a negative value and FLT_MAX. Each
// is stored as mass 0, not as the number passed in, and the inverse mass and both tensors are zero
// with it.
TEST(PhysicalProperties, MassRule)
{
    for (float mass : {0.0f, -5.0f, FLT_MAX})
    {
        const PhysicalProperties properties({1, 2, 3}, mass, 0, 0, 0);
        EXPECT_EQ(properties.GetMass(), 0.0f) << mass;
        EXPECT_EQ(properties.GetInverseMass(), 0.0f) << mass;
        EXPECT_EQ(properties.GetInertiaTensor(), NMath::Matrix::Zero()) << mass;
        EXPECT_EQ(properties.GetInverseInertiaTensor(), NMath::Matrix::Zero()) << mass;
    }
    // A box without size keeps its mass, so the inverse is 1 / 2 = 0.5, but its tensor is the zero
    // matrix throughout, the [3][3] corner included.
    const PhysicalProperties flat({0, 0, 0}, 2, 0, 0, 0);
    EXPECT_EQ(flat.GetInverseMass(), 0.5f);
    EXPECT_EQ(flat.GetInertiaTensor(), NMath::Matrix::Zero());
}

TEST(PhysicalProperties, BoxInertiaAndItsInverse)
{
    // With mass 12 the factor mass / 12 is 1, so each diagonal entry is the sum of the other two
    // squared dimensions: 4 + 9 = 13, 1 + 9 = 10, 1 + 4 = 5.
    const PhysicalProperties properties({1, 2, 3}, 12, 0, 0, 0);
    const NMath::Matrix& tensor = properties.GetInertiaTensor();
    EXPECT_NEAR(tensor.m[0][0], 13.0f, 1e-5f);
    EXPECT_NEAR(tensor.m[1][1], 10.0f, 1e-5f);
    EXPECT_NEAR(tensor.m[2][2], 5.0f, 1e-5f);
    EXPECT_EQ(tensor.m[3][3], 1.0f);
    EXPECT_NEAR(properties.GetInverseInertiaTensor().m[0][0], 1.0f / 13.0f, 1e-6f);
}

TEST(PhysicalProperties, SingularTensorGetsADefinedInverse)
{
    // A box flat in two dimensions has the diagonal (0, 1/3, 1/3, 1), which has no inverse.
    const PhysicalProperties rod({2, 0, 0}, 1, 0, 0, 0);
    // The entry for the long axis is 0 and its inverse is defined as 0, not infinity; the other
    // two invert as usual, 1 / (1/3) = 3.
    const NMath::Matrix& inverse = rod.GetInverseInertiaTensor();
    EXPECT_EQ(inverse.m[0][0], 0.0f);
    EXPECT_NEAR(inverse.m[1][1], 3.0f, 1e-5f);
    EXPECT_NEAR(inverse.m[2][2], 3.0f, 1e-5f);
    EXPECT_EQ(inverse.m[0][1], 0.0f);
}

TEST(PhysicalProperties, SettersClampButTheDefinitionValuesStand)
{
    // The constructor stores restitution 1.5 as given, while the setter holds it to 0 through 1.
    // The friction setters raise a negative value to 0.
    PhysicalProperties properties({1, 1, 1}, 1, 0.5f, 0.4f, 1.5f);
    EXPECT_EQ(properties.GetRestitution(), 1.5f);
    properties.SetRestitution(1.5f);
    EXPECT_EQ(properties.GetRestitution(), 1.0f);
    properties.SetRestitution(-1.0f);
    EXPECT_EQ(properties.GetRestitution(), 0.0f);
    properties.SetStaticFriction(-0.2f);
    EXPECT_EQ(properties.GetStaticFriction(), 0.0f);
    properties.SetKineticFriction(-0.2f);
    EXPECT_EQ(properties.GetKineticFriction(), 0.0f);
}

TEST(PhysicalProperties, SetMassRecomputesOnRequest)
{
    PhysicalProperties properties({1, 2, 3}, 12, 0, 0, 0);
    // With false the tensor still belongs to the old mass 12, so it stays at 13. With true it is
    // rebuilt: 24 / 12 * 13 = 26.
    properties.SetMass(24, false);
    EXPECT_NEAR(properties.GetInertiaTensor().m[0][0], 13.0f, 1e-5f);
    properties.SetMass(24, true);
    EXPECT_NEAR(properties.GetInertiaTensor().m[0][0], 26.0f, 1e-5f);
    properties.SetMass(0, true);
    EXPECT_EQ(properties.GetInertiaTensor(), NMath::Matrix::Zero());
}
