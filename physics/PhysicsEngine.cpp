#include "physics/PhysicsEngine.h"

void CPhysicsEngine::ComputeBoxInertia(NMath::Matrix& out, float a, float b, float c, float mass)
{
    const float k = mass * 0.083333336f;
    out = NMath::Matrix::Zero();
    out.m[0][0] = k * (b * b + c * c);
    out.m[1][1] = k * (a * a + c * c);
    out.m[2][2] = k * (a * a + b * b);
    out.m[3][3] = 1.0f;
}
