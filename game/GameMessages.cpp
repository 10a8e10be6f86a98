/*
 * Serves the memory of game message records from four fixed-size pools, choosing the pool by size
 * on allocation and again on release.
 */
#include "game/GameMessages.h"

#include "core/PoolAllocator.h"

#include <new>

namespace
{
// Records fall into a few size classes, each served by its own fixed-size pool; anything
// larger comes from the heap.
template <std::size_t Size>
void* TakeFrom()
{
    void* block = NMemory::SizePool<Size>::malloc();
    // A throwing operator new may not return null, so a failed pool allocation becomes the
    // standard exception.
    if (!block)
    {
        throw std::bad_alloc();
    }
    return block;
}

constexpr std::size_t kSmall = 32, kMedium = 64, kLarge = 128, kHuge = 192;
} // namespace

void* SGameMessage::operator new(std::size_t size)
{
    if (size <= kSmall)
    {
        return TakeFrom<kSmall>();
    }
    if (size <= kMedium)
    {
        return TakeFrom<kMedium>();
    }
    if (size <= kLarge)
    {
        return TakeFrom<kLarge>();
    }
    if (size <= kHuge)
    {
        return TakeFrom<kHuge>();
    }
    return ::operator new(size);
}

// The virtual destructor makes size that of the type really built. The tests must mirror operator
// new: a 40-byte record came from the 64-byte pool and has to return there.
void SGameMessage::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
    {
        return;
    }
    if (size <= kSmall)
    {
        NMemory::SizePool<kSmall>::free(block);
    }
    else if (size <= kMedium)
    {
        NMemory::SizePool<kMedium>::free(block);
    }
    else if (size <= kLarge)
    {
        NMemory::SizePool<kLarge>::free(block);
    }
    else if (size <= kHuge)
    {
        NMemory::SizePool<kHuge>::free(block);
    }
    else
    {
        ::operator delete(block);
    }
}
