#pragma once
// Slot 4: what the collision world knows of an object: its category, the categories it
// collides with, the id of its template shape set (its bounding bundle), the bounding-
// transform switches, the ghost flag, and its current world-space shapes, which the physics
// step rebuilds from the template. A copy has everything but the world shapes, which start
// empty.

#include "object/ComponentAlloc.h"
#include "physics/CollisionCategories.h"
#include "physics/ShapeSet.h"

#include <bitset>
#include <cstdint>

namespace NObject
{
struct BoundingTransformProperties
{
    // Recompute the world set's enclosing box at every rebuild.
    bool RewrapAABB = false;
    // The definition's Swept switch (carried; the bundle's type decides sweeping).
    bool Swept = false;
    // Treat the object as moving.
    bool ForceUpdate = false;
};

class ICollisionComponent : public IComponent
{
public:
    virtual int32_t GetCollisionType() const = 0;
    virtual void SetCollisionType(int32_t type) = 0;
    virtual bool TestFlag(int32_t category) const = 0;
    virtual void SetFlag(int32_t category, bool collides) = 0;
    virtual int32_t GetBundleId() const = 0;
    virtual void SetBundleId(int32_t id) = 0;
    virtual Physics_::ShapeSet& GetWorldShapes() = 0;
    virtual void SetWorldShapes(Physics_::ShapeSet& shapes) = 0;
    virtual BoundingTransformProperties& GetTransformProperties() = 0;
    virtual void SetTransformProperties(const BoundingTransformProperties& properties) = 0;
    // The ghost flag.
    virtual bool GetFlag() const = 0;
    virtual void SetFlagByte(bool ghost) = 0;
};

class CollisionComponent : public ICollisionComponent
{
public:
    using SlotBase = CollisionComponent;
    static constexpr int32_t kSlot = COMPONENT_COLLISION;
    using CategorySet = std::bitset<COLLISION_TYPE_COUNT>;

    CollisionComponent(int32_t collisionType, CategorySet collidesWith, int32_t bundleId,
                       const BoundingTransformProperties& properties, bool ghost);
    CollisionComponent(const CollisionComponent& source);
    CollisionComponent& operator=(const CollisionComponent&) = delete;

    KOV_COMPONENT(CollisionComponent, COMPONENT_COLLISION)

    int32_t GetCollisionType() const override { return CollisionType_; }
    void SetCollisionType(int32_t type) override { CollisionType_ = type; }
    // Whether the object collides with objects of the category. A category outside 0..6
    // (an object whose definition names no known category) collides with nothing; the
    // first such query is logged.
    bool TestFlag(int32_t category) const override;
    // A category outside 0..6 is ignored (logged once).
    void SetFlag(int32_t category, bool collides) override;
    int32_t GetBundleId() const override { return BundleId_; }
    void SetBundleId(int32_t id) override { BundleId_ = id; }
    Physics_::ShapeSet& GetWorldShapes() override { return WorldShapes_; }
    const Physics_::ShapeSet& GetWorldShapes() const { return WorldShapes_; }
    // Takes the set's shapes (the set is left empty); what the world set held is released.
    void SetWorldShapes(Physics_::ShapeSet& shapes) override { WorldShapes_.MoveFrom(shapes); }
    BoundingTransformProperties& GetTransformProperties() override { return Properties_; }
    const BoundingTransformProperties& GetTransformProperties() const { return Properties_; }
    void SetTransformProperties(const BoundingTransformProperties& properties) override
    {
        Properties_ = properties;
    }
    bool GetFlag() const override { return Ghost_; }
    void SetFlagByte(bool ghost) override { Ghost_ = ghost; }

    bool IsGhost() const { return Ghost_; }
    const CategorySet& GetCollidesWith() const { return CollidesWith_; }
    // The categories as bits (bit c: collides with category c), for the broad phases.
    uint8_t GetCollidesWithBits() const { return static_cast<uint8_t>(CollidesWith_.to_ulong()); }

private:
    Physics_::ShapeSet WorldShapes_;
    CategorySet CollidesWith_;
    int32_t CollisionType_;
    int32_t BundleId_;
    BoundingTransformProperties Properties_;
    bool Ghost_;
};
} // namespace NObject
