// CColliderRoster (ColliderRoster.h).

#include "physics/ColliderRoster.h"

#include <algorithm>

namespace Physics_
{
void CColliderRoster::Reset(size_t expected)
{
    m_Entries.clear();
    size_t capacity = 16;
    while (capacity < 2 * expected)
    {
        capacity *= 2;
    }
    if (expected == 0)
    {
        m_Keys.clear();
        m_Places.clear();
        return;
    }
    m_Keys.assign(capacity, 0);
    m_Places.assign(capacity, 0);
    m_Entries.reserve(expected);
}

size_t CColliderRoster::Home(uint32_t id) const
{
    // Fibonacci hashing: ids are handed out in sequence.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) &
           (m_Keys.size() - 1);
}

void CColliderRoster::Add(NObject::CGameObject& object, const Collider& collider)
{
    if (collider.id == 0)
    {
        return;
    }
    if (2 * (m_Entries.size() + 1) > m_Keys.size())
    {
        // Grow and put every entry back.
        std::vector<Entry> entries = std::move(m_Entries);
        Reset(std::max<size_t>(8, 2 * entries.size() + 1));
        for (const Entry& entry : entries)
        {
            Add(*entry.object, entry.collider);
        }
    }
    const size_t mask = m_Keys.size() - 1;
    size_t place = Home(collider.id);
    while (m_Keys[place] != 0)
    {
        if (m_Keys[place] == collider.id)
        {
            return;
        }
        place = (place + 1) & mask;
    }
    m_Entries.push_back({&object, collider});
    m_Keys[place] = collider.id;
    m_Places[place] = static_cast<uint32_t>(m_Entries.size());
}

const CColliderRoster::Entry* CColliderRoster::Find(uint32_t id) const
{
    if (m_Entries.empty() || id == 0)
    {
        return nullptr;
    }
    const size_t mask = m_Keys.size() - 1;
    for (size_t place = Home(id); m_Keys[place] != 0; place = (place + 1) & mask)
    {
        if (m_Keys[place] == id)
        {
            return &m_Entries[m_Places[place] - 1];
        }
    }
    return nullptr;
}
} // namespace Physics_
