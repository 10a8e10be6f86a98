#pragma once
// Slot 5: mass, inertia and surface coefficients, read by the integrator and the contact
// resolution.

#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"

namespace NObject
{
class IPhysicalProperties : public IComponent
{
public:
    virtual float GetMass() const = 0;
    virtual float GetInverseMass() const = 0;
    virtual void SetMass(float mass, bool recomputeInertia) = 0;
    virtual const NMath::Matrix& GetInertiaTensor() const = 0;
    virtual const NMath::Matrix& GetInverseInertiaTensor() const = 0;
    virtual void SetInertiaTensor(const NMath::Matrix& tensor) = 0;
    virtual float GetStaticFriction() const = 0;
    virtual void SetStaticFriction(float friction) = 0;
    virtual float GetKineticFriction() const = 0;
    virtual void SetKineticFriction(float friction) = 0;
    virtual float GetRestitution() const = 0;
    virtual void SetRestitution(float restitution) = 0;
};

class PhysicalProperties : public IPhysicalProperties
{
public:
    using SlotBase = PhysicalProperties;
    static constexpr int32_t kSlot = COMPONENT_PHYSICAL_PROPERTIES;

    // The coefficients are stored as given (only the setters clamp); the mass rule applies
    // and the inertia is computed.
    PhysicalProperties(const NMath::Vector3& dimensions, float mass, float staticFriction,
                       float kineticFriction, float restitution);

    KOV_COMPONENT(PhysicalProperties, COMPONENT_PHYSICAL_PROPERTIES)

    float GetMass() const override { return Mass_; }
    float GetInverseMass() const override { return InverseMass_; }
    // A mass <= 0 or >= FLT_MAX makes the object immovable (mass and inverse mass 0).
    void SetMass(float mass, bool recomputeInertia) override;
    const NMath::Matrix& GetInertiaTensor() const override { return Inertia_; }
    const NMath::Matrix& GetInverseInertiaTensor() const override { return InverseInertia_; }
    // Stores the tensor and its inverse. A singular tensor (a box flat in two dimensions)
    // gets the element-wise inverse of its diagonal, 0 for a zero entry, so nothing
    // undefined reaches the integrator.
    void SetInertiaTensor(const NMath::Matrix& tensor) override;
    float GetStaticFriction() const override { return StaticFriction_; }
    // Negative values become 0.
    void SetStaticFriction(float friction) override;
    float GetKineticFriction() const override { return KineticFriction_; }
    void SetKineticFriction(float friction) override;
    float GetRestitution() const override { return Restitution_; }
    // Clamped to [0, 1].
    void SetRestitution(float restitution) override;

    const NMath::Vector3& GetDimensions() const { return Dimensions_; }
    // Box inertia of the dimensions and mass, or zero tensors for an immovable object or
    // zero dimensions.
    void RecomputeInertia();

private:
    void ApplyMassRule(float mass);

    NMath::Matrix Inertia_ = NMath::Matrix::Zero();
    NMath::Matrix InverseInertia_ = NMath::Matrix::Zero();
    NMath::Vector3 Dimensions_;
    float Mass_ = 0.0f;
    float InverseMass_ = 0.0f;
    float StaticFriction_ = 0.0f;
    float KineticFriction_ = 0.0f;
    float Restitution_ = 0.0f;
};
} // namespace NObject
