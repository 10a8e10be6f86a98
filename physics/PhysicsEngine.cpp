// CPhysicsEngine (PhysicsEngine.h).

#include "physics/PhysicsEngine.h"

void CPhysicsEngine::ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass)
{
    // m/12 as the game has always computed it: the float nearest 1/12, times the mass.
    const float twelfth = mass * 0.083333336f;
    out = NMath::Matrix::Zero();
    out.m[0][0] = twelfth * (b * b + c * c);
    out.m[1][1] = twelfth * (a * a + c * c);
    out.m[2][2] = twelfth * (a * a + b * b);
    out.m[3][3] = 1.0f;
}
