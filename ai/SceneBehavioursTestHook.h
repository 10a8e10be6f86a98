#pragma once
// Test hook of the end-to-end behaviour test: when the environment holds
// KOV_TEST_BEHAVIOURS (any value) beside KOV_TEST_SCENE, start-up gives the test scene's
// platform the mover's path a level would give it, so that the scene holds a moving
// platform as well as its turning paint can and the goal's bubbles. Does nothing in the game.

namespace NAI
{
// The platform's path, as a level's "Behavior" element gives it: up two units and back.
const char* TestScenePlatformBehavior();

// True when the platform was found and took its path.
bool StartTestSceneBehavioursIfRequested();
} // namespace NAI
