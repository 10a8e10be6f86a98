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
        Table_.clear();
        return;
    }
    Table_.assign(capacity, Slot{});
    Entries_.reserve(expected);
}

size_t CColliderRoster::Home(uint32_t id) const
{
    // Ids are handed out in sequence, so the live ones spread evenly over the low bits; and
    // the passes look colliders up in id order, which then walks the table in order.
    return static_cast<size_t>(id) & (Table_.size() - 1);
}

void CColliderRoster::Add(NObject::CGameObject& object, const Collider& collider)
{
    if (collider.id == 0)
    {
        return;
    }
    if (2 * (Entries_.size() + 1) > Table_.size())
    {
        // Grow and put every entry back.
        std::vector<Entry> entries = std::move(Entries_);
        Reset(std::max<size_t>(8, 2 * entries.size() + 1));
        for (const Entry& entry : entries)
        {
            Add(*entry.Object, entry.Record);
        }
    }
    const size_t mask = Table_.size() - 1;
    size_t place = Home(collider.id);
    while (Table_[place].Id != 0)
    {
        if (Table_[place].Id == collider.id)
        {
            return;
        }
        place = (place + 1) & mask;
    }
    Entries_.push_back({&object, collider});
    Table_[place] = {collider.id, static_cast<uint32_t>(Entries_.size())};
}

const CColliderRoster::Entry* CColliderRoster::Find(uint32_t id) const
{
    if (Entries_.empty() || id == 0)
    {
        return nullptr;
    }
    const size_t mask = Table_.size() - 1;
    for (size_t place = Home(id); Table_[place].Id != 0; place = (place + 1) & mask)
    {
        if (Table_[place].Id == id)
        {
            return &Entries_[Table_[place].Entry - 1];
        }
    }
    return nullptr;
}
} // namespace Physics_
