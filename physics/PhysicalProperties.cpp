/*
 * Keeps an object's mass, inertia and surface coefficients consistent with their derived inverses.
 * Mass passes through one rule that sets it and its inverse together, and the box inertia is then
 * built from that mass and the dimensions. An immovable object has zero inverses, so code that
 * multiplies by them gets no response from it.
 */
#include "physics/PhysicalProperties.h"

#include "core/NMath.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <cfloat>

namespace NObject
{
PhysicalProperties::PhysicalProperties(const NMath::Vector3& dimensions, float mass,
                                       float staticFriction, float kineticFriction,
                                       float restitution)
    : Dimensions_(dimensions), StaticFriction_(staticFriction), KineticFriction_(kineticFriction),
      Restitution_(restitution)
{
    // The inertia is computed from Mass_ and InverseMass_, so the mass rule has to run first.
    ApplyMassRule(mass);
    RecomputeInertia();
}

void PhysicalProperties::ApplyMassRule(float mass)
{
    // Written as a negation so that NaN also counts as immovable.
    if (!(mass > 0.0f) || mass >= FLT_MAX)
    {
        Mass_ = 0.0f;
        InverseMass_ = 0.0f;
        return;
    }
    Mass_ = mass;
    InverseMass_ = 1.0f / mass;
}

void PhysicalProperties::SetMass(float mass, bool recomputeInertia)
{
    ApplyMassRule(mass);
    // Without the recompute, the tensors still describe the earlier mass.
    if (recomputeInertia)
    {
        RecomputeInertia();
    }
}

void PhysicalProperties::RecomputeInertia()
{
    // Only all three at zero count; a box flat in one dimension still gets a tensor.
    const bool zeroDimensions =
        Dimensions_.x == 0.0f && Dimensions_.y == 0.0f && Dimensions_.z == 0.0f;
    if (InverseMass_ == 0.0f || zeroDimensions)
    {
        Inertia_ = NMath::Matrix::Zero();
        InverseInertia_ = NMath::Matrix::Zero();
        return;
    }
    NMath::Matrix tensor;
    CPhysicsEngine::ComputeBoxInertia(tensor, Dimensions_.x, Dimensions_.y, Dimensions_.z, Mass_);
    SetInertiaTensor(tensor);
}

void PhysicalProperties::SetInertiaTensor(const NMath::Matrix& tensor)
{
    Inertia_ = tensor;
    if (NMath::Inverse(tensor, InverseInertia_))
    {
        return;
    }
    // Clearing first leaves the off-diagonal entries at 0; a diagonal of 0, 4, 4, 1 then inverts
    // to 0, 0.25, 0.25, 1.
    InverseInertia_ = NMath::Matrix::Zero();
    for (int i = 0; i < 4; ++i)
    {
        const float d = tensor.m[i][i];
        InverseInertia_.m[i][i] = d != 0.0f ? 1.0f / d : 0.0f;
    }
}

void PhysicalProperties::SetStaticFriction(float friction)
{
    StaticFriction_ = std::max(friction, 0.0f);
}

void PhysicalProperties::SetKineticFriction(float friction)
{
    KineticFriction_ = std::max(friction, 0.0f);
}

void PhysicalProperties::SetRestitution(float restitution)
{
    Restitution_ = std::clamp(restitution, 0.0f, 1.0f);
}
} // namespace NObject
