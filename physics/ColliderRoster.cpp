// CColliderRoster (ColliderRoster.h).

#include "physics/ColliderRoster.h"

#include <algorithm>

namespace Physics_
{
void CColliderRoster::Reset(size_t expected)
{
    Entries_.clear();
    size_t capacity = 16;
    while (capacity < 2 * expected)
    {
        capacity *= 2;
    }
    if (expected == 0)
    {
        Keys_.clear();
        Places_.clear();
        return;
    }
    Keys_.assign(capacity, 0);
    Places_.assign(capacity, 0);
    Entries_.reserve(expected);
}

size_t CColliderRoster::Home(uint32_t id) const
{
    // Fibonacci hashing: ids are handed out in sequence.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) &
           (Keys_.size() - 1);
}

void CColliderRoster::Add(NObject::CGameObject& object, const Collider& collider)
{
    if (collider.id == 0)
    {
        return;
    }
    if (2 * (Entries_.size() + 1) > Keys_.size())
    {
        // Grow and put every entry back.
        std::vector<Entry> entries = std::move(Entries_);
        Reset(std::max<size_t>(8, 2 * entries.size() + 1));
        for (const Entry& entry : entries)
        {
            Add(*entry.Object, entry.Record);
        }
    }
    const size_t mask = Keys_.size() - 1;
    size_t place = Home(collider.id);
    while (Keys_[place] != 0)
    {
        if (Keys_[place] == collider.id)
        {
            return;
        }
        place = (place + 1) & mask;
    }
    Entries_.push_back({&object, collider});
    Keys_[place] = collider.id;
    Places_[place] = static_cast<uint32_t>(Entries_.size());
}

const CColliderRoster::Entry* CColliderRoster::Find(uint32_t id) const
{
    if (Entries_.empty() || id == 0)
    {
        return nullptr;
    }
    const size_t mask = Keys_.size() - 1;
    for (size_t place = Home(id); Keys_[place] != 0; place = (place + 1) & mask)
    {
        if (Keys_[place] == id)
        {
            return &Entries_[Places_[place] - 1];
        }
    }
    return nullptr;
}
} // namespace Physics_
