#pragma once
// Test hook for the end-to-end scene test, and only for it: when the environment holds
// KOV_TEST_SCENE (any value), start-up puts a fixed scene in front of the camera, built with
// the object factory from the game's definitions: a floor, a crate, a pillar, a paint can,
// the goal, a platform and a walking enemy, lit, under the sky. KOV_TEST_SCENE=paint puts only
// a floor and, ahead of the player's start, a wall there, for the paint test. There is no
// level loader yet; this stands in for one in those tests and does nothing in the game.

#include "core/NMathTypes.h"

#include <vector>

namespace NGraphics
{
struct STestSceneObject
{
    const char* definition;
    NMath::Vector3 position;
    float yaw; // radians about y
};

// True when the scene was asked for (and built as far as the definitions allow).
bool BuildTestSceneIfRequested();

// What the scene holds and where the camera stands, for the test that checks the picture.
const std::vector<STestSceneObject>& TestSceneObjects();
const std::vector<STestSceneObject>& PaintTestSceneObjects();
NMath::Vector3 TestSceneEye();
float TestScenePitch(); // radians, looking down
// Where the end-to-end player test's local player starts: above the floor, facing the
// scene along +z.
NMath::Vector3 TestScenePlayerStart();
} // namespace NGraphics
