/*
 * Compares vectors and matrices float by float with EXPECT_NEAR, so a mismatch is recorded without
 * ending the test and the remaining elements are still checked; the tolerance is an absolute
 * difference, not scaled to the size of the values.
 */
#pragma once
// Component-wise float comparisons of the maths types for tests.

#include "core/NMathTypes.h"

#include <gtest/gtest.h>

namespace KovTest
{
inline void ExpectNear(const NMath::Vector3& actual, const NMath::Vector3& expected,
                       float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const NMath::Matrix& actual, const NMath::Matrix& expected,
                       float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "at " << r << "," << c;
        }
    }
}
} // namespace KovTest
