/*
 * Keeps colliders in a map by id, so a test can hand them to a query and have them looked up again
 * later. The box and segment builders make a shape set and pass it to Add, which stores it in the
 * entry and points the collider at it. Adding an id again replaces its shapes, which is how SetBox
 * moves a box, and Remove frees them.
 */
#pragma once
// A stand-in for the object factory: colliders by id, each owning its world shape set.

#include "physics/AxisAlignedBox.h"
#include "physics/Collider.h"
#include "physics/LineSegment.h"
#include "physics/ShapeSet.h"

#include <map>
#include <memory>
#include <vector>

namespace PhysicsTest
{
class TestWorld : public Physics_::IColliderLookup
{
public:
    struct Entry
    {
        Physics_::Collider collider;
        std::unique_ptr<Physics_::ShapeSet> shapes;
    };

    bool FindCollider(uint32_t id, Physics_::Collider& out) const override
    {
        auto it = m_Entries.find(id);
        if (it == m_Entries.end())
        {
            return false;
        }
        out = it->second.collider;
        return true;
    }

    // A compound collider whose only member is the box (margin 0), enclosed by itself.
    Physics_::Collider& AddBox(uint32_t id, const NMath::Vector3& min, const NMath::Vector3& max,
                               int32_t type = 0, uint8_t collidesWith = 0x7F, bool moving = false)
    {
        // The compound takes ownership of both its enclosing box and its members, so the box is
        // needed twice: a clone as the member and a copy as the enclosure.
        const Physics_::AxisAlignedBox box = Physics_::AxisAlignedBox::FromMinMax(min, max);
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(box.Clone());
        return Add(id,
                   Physics_::ShapeSet::MakeCompound(std::make_unique<Physics_::AxisAlignedBox>(box),
                                                    std::move(members)),
                   type, collidesWith, moving);
    }

    Physics_::Collider& AddSegment(uint32_t id, const NMath::Vector3& start,
                                   const NMath::Vector3& delta, int32_t type = 2,
                                   uint8_t collidesWith = 0x7F)
    {
        return Add(id,
                   Physics_::ShapeSet::MakeSingle(
                       std::make_unique<Physics_::LineSegment>(start, delta, 8)),
                   type, collidesWith, true);
    }

    Physics_::Collider& Add(uint32_t id, Physics_::ShapeSet shapes, int32_t type,
                            uint8_t collidesWith, bool moving)
    {
        // Makes the entry or reuses the one under this id. Map entries do not move, so the
        // returned reference stays good while other ids come and go.
        Entry& entry = m_Entries[id];
        entry.shapes = std::make_unique<Physics_::ShapeSet>(std::move(shapes));
        entry.collider.id = id;
        entry.collider.collisionType = type;
        entry.collider.collidesWith = collidesWith;
        entry.collider.moving = moving;
        // Must follow the assignment above, which frees the former set when the id was already
        // there.
        entry.collider.shapes = entry.shapes.get();
        return entry.collider;
    }

    void SetBox(uint32_t id, const NMath::Vector3& min, const NMath::Vector3& max)
    {
        // An unknown id throws here. Type, mask and moving flag carry over, so only the shape
        // changes.
        Entry& entry = m_Entries.at(id);
        AddBox(id, min, max, entry.collider.collisionType, entry.collider.collidesWith,
               entry.collider.moving);
    }

    void Remove(uint32_t id) { m_Entries.erase(id); }
    const Physics_::Collider& Get(uint32_t id) const { return m_Entries.at(id).collider; }
    const std::map<uint32_t, Entry>& Entries() const { return m_Entries; }

    std::vector<Physics_::Collider> Colliders() const
    {
        std::vector<Physics_::Collider> out;
        for (const auto& [id, entry] : m_Entries)
        {
            out.push_back(entry.collider);
        }
        return out;
    }

private:
    std::map<uint32_t, Entry> m_Entries;
};
} // namespace PhysicsTest
