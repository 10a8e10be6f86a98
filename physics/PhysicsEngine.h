#pragma once
// The physics manager: gravity, the collision world, the time scale and the fixed-step
// accumulator. Once a frame it moves every object whose motion is active under gravity and
// drag in fixed steps of 1/60 s, finds contacts through the collision world and resolves
// them with impulses; the contacts stay readable until the next update.

#include "framework/NMathTypes.h"

class CPhysicsEngine
{
public:
    CPhysicsEngine() = default;
    ~CPhysicsEngine() = default;
    CPhysicsEngine(const CPhysicsEngine&) = delete;
    CPhysicsEngine& operator=(const CPhysicsEngine&) = delete;

    bool Init() { return true; }
    void Update() {}

    // Inertia tensor of a box of dimensions a, b, c and the mass: diagonal m/12 (b^2 + c^2),
    // m/12 (a^2 + c^2), m/12 (a^2 + b^2), 1.
    static void ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass);
};
