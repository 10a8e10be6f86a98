#pragma once
// The colliders of one physics update, by object id. The update looks colliders up by id
// thousands of times a step (the broad phases' answers, the contacts' two sides); the
// factory's map and the components behind it answer each time. Nothing is made, killed or
// freed while the update runs, and no collider's type, categories, motion or shape set
// changes, so the roster takes each collider once, when the update has sorted its bodies,
// and answers from a flat table until the update ends. Ids it does not hold are for the
// caller to look up as before.

#include "physics/Collider.h"

#include <cstdint>
#include <vector>

namespace NObject
{
class CGameObject;
}

namespace Physics_
{
class CColliderRoster
{
public:
    struct Entry
    {
        NObject::CGameObject* Object = nullptr;
        Collider Record;
    };

    // Empties the roster and makes room for about this many colliders.
    void Reset(size_t expected);
    // Adds the object's collider (the first one added for an id stays).
    void Add(NObject::CGameObject& object, const Collider& collider);
    // Null for an id the roster does not hold.
    const Entry* Find(uint32_t id) const;
    void Clear() { Reset(0); }
    bool IsEmpty() const { return Entries_.empty(); }

private:
    size_t Home(uint32_t id) const;

    std::vector<Entry> Entries_;
    // Open addressing: the id and the entry index + 1 (0: a free place) side by side, read
    // in one access; size a power of 2.
    struct Slot
    {
        uint32_t Id = 0;
        uint32_t Entry = 0;
    };
    std::vector<Slot> Table_;
};
} // namespace Physics_
