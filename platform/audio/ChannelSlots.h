#pragma once
// The bookkeeping behind channel handles: a fixed number of slots, each with a use flag and
// a generation that moves on every time the slot's channel ends, so that handles of earlier
// channels stop matching. Shared by every sound system (the OpenAL one and the tests' fake).

#include "platform/audio/Channel.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
class CChannelSlots
{
public:
    void Reset(int count)
    {
        Generations_.assign(static_cast<std::size_t>(count), 1);
        InUse_.assign(static_cast<std::size_t>(count), false);
        Next_ = 0;
    }

    int Count() const { return static_cast<int>(InUse_.size()); }
    bool InUse(int slot) const { return InUse_[static_cast<std::size_t>(slot)]; }

    // A free slot, taken; -1 when every slot is in use. The search starts after the slot
    // taken last, so a slot just freed is reused as late as possible.
    int Acquire()
    {
        const int count = Count();
        for (int i = 0; i < count; ++i)
        {
            const int slot = (Next_ + i) % count;
            if (!InUse_[static_cast<std::size_t>(slot)])
            {
                InUse_[static_cast<std::size_t>(slot)] = true;
                Next_ = (slot + 1) % count;
                return slot;
            }
        }
        return -1;
    }

    SChannelId IdOf(int slot) const
    {
        return {static_cast<std::uint32_t>(slot), Generations_[static_cast<std::size_t>(slot)]};
    }

    // The slot of a handle that still matches its channel; -1 otherwise.
    int Find(SChannelId id) const
    {
        if (id.Slot >= InUse_.size() || !InUse_[id.Slot] || Generations_[id.Slot] != id.Generation)
        {
            return -1;
        }
        return static_cast<int>(id.Slot);
    }

    // The slot's channel has ended: its handles go stale and the slot is free again.
    void Release(int slot)
    {
        const auto index = static_cast<std::size_t>(slot);
        InUse_[index] = false;
        // Generation 0 is the null handle's; skip it when the counter wraps.
        if (++Generations_[index] == 0)
        {
            Generations_[index] = 1;
        }
    }

private:
    std::vector<std::uint32_t> Generations_;
    std::vector<bool> InUse_;
    int Next_ = 0;
};
} // namespace NPlatform
