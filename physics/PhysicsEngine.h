#pragma once
// The physics manager. For now it holds the box inertia, which the physical properties
// component needs, and placeholders for start-up and the physics stage; the collision
// world, the body lists and the step come with the game objects.

#include "framework/NMathTypes.h"

class CPhysicsEngine
{
public:
    // Placeholder: no collision world yet; always succeeds.
    bool Init() { return true; }
    // Placeholder: the physics stage does nothing yet.
    void Update() {}

    // The inertia tensor of a box of dimensions a, b, c: diagonal m/12 (b^2 + c^2),
    // m/12 (a^2 + c^2), m/12 (a^2 + b^2), then 1; every other element 0.
    static void ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass);
};
