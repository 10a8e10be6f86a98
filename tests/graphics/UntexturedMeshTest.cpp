// A mesh without a picture (texture "NONE") is drawn in its colour, lit or unlit: the editor's
// light markers and the spawn points are such meshes.

#include "support/BackBuffer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace
{
struct SUntexturedCase
{
    const char* material;
    // The least each of red and green must reach at the middle of the picture.
    int least;
};

class UntexturedMeshTest : public SceneTest, public ::testing::WithParamInterface<SUntexturedCase>
{
};

TEST_P(UntexturedMeshTest, ShowsItsColourNotBlack)
{
    SObjectDesc sphere;
    sphere.mesh = "sphere.x";
    sphere.material = GetParam().material;
    sphere.texture = "NONE";
    sphere.position = {0, 0, 4};
    sphere.radius = 1.0f;
    sphere.postProcess = false;
    sphere.color = 0xFFFFFF80; // pale yellow
    MakeObject(sphere);
    Frame();
    const KovTest::SBackBuffer picture(Device());
    const std::uint8_t* middle = picture.At(kWidth / 2, kHeight / 2);
    EXPECT_GE(middle[0], GetParam().least) << GetParam().material;
    EXPECT_GE(middle[1], GetParam().least) << GetParam().material;
    EXPECT_LT(middle[2], middle[0]) << GetParam().material;
}

INSTANTIATE_TEST_SUITE_P(Materials, UntexturedMeshTest,
                         ::testing::Values(SUntexturedCase{"NoLight.txt", 250},
                                           SUntexturedCase{"Cel.txt", 40}));
} // namespace
