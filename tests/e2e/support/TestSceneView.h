// Where things of the renderer's fixed test scene (KOV_TEST_SCENE=1) land on the screen, by
// the game's own camera and projection, so that a test can look at an object's pixels.
#pragma once

#include "core/NMathTypes.h"

#include <string>

namespace KovE2e
{
struct SPixel
{
    int x = 0, y = 0;
};

// The pixel of a world point in a picture of width x height taken from the scene's eye.
SPixel ProjectInTestScene(const NMath::Vector3& point, int width, int height);

// Where the scene puts the object of a definition; a test failure when it has none.
NMath::Vector3 TestScenePlaceOf(const std::string& definition);
} // namespace KovE2e
