#pragma once
// The physics manager. It holds only the box inertia for now, which the physical
// properties component needs; the step, the collision world and the body lists come with
// the game objects.

#include "framework/NMathTypes.h"

class CPhysicsEngine
{
public:
    // The inertia tensor of a box of dimensions a, b, c: diagonal m/12 (b^2 + c^2),
    // m/12 (a^2 + c^2), m/12 (a^2 + b^2), then 1; every other element 0.
    static void ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass);
};
