#pragma once
// The fixed-size pools behind game objects, components and node-based containers: boost's
// singleton_pool, one per block size, so classes (and container nodes) of equal size share
// a pool. The first chunk holds 32 blocks, each later chunk twice as many, with no maximum;
// chunks go back to the heap only at exit.
//
// The game makes and frees its objects on one thread, so the pools take no lock: a take is
// a pop from the pool's free list and a give-back a push, with no atomic operation on the
// way (a lock, even an uncontended spin lock, would cost more than the heap's own
// per-thread caches).

#include <boost/pool/detail/mutex.hpp>
#include <boost/pool/pool_alloc.hpp>
#include <boost/pool/singleton_pool.hpp>

#include <cstddef>
#include <new>

namespace NMemory
{
// Pools are used from the game's thread only.
using PoolMutex = boost::details::pool::null_mutex;

inline constexpr unsigned kFirstChunkBlocks = 32;

// The pool that serves blocks of `Size` bytes.
template <std::size_t Size>
using SizePool = boost::singleton_pool<boost::fast_pool_allocator_tag, Size,
                                       boost::default_user_allocator_new_delete, PoolMutex,
                                       kFirstChunkBlocks, 0>;

// A container allocator whose nodes come from the same pools.
template <typename T>
using PoolAllocator = boost::fast_pool_allocator<T, boost::default_user_allocator_new_delete,
                                                 PoolMutex, kFirstChunkBlocks, 0>;

// For hash tables: single nodes from the pool of their size, arrays (the bucket table) from
// the heap, where a pool of one block size would have to find them a run of free blocks.
template <typename T>
class NodePoolAllocator
{
public:
    using value_type = T; // NOLINT(readability-identifier-naming): the allocator interface
    static_assert(alignof(T) <= alignof(void*), "pooled nodes need pointer alignment");

    NodePoolAllocator() = default;
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) // NOLINT(readability-identifier-naming)
    {
        if (count == 1)
        {
            if (void* block = SizePool<sizeof(T)>::malloc())
            {
                return static_cast<T*>(block);
            }
            throw std::bad_alloc();
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept // NOLINT(readability-identifier-naming)
    {
        if (count == 1)
        {
            SizePool<sizeof(T)>::free(block);
            return;
        }
        ::operator delete(block);
    }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>&) const noexcept
    {
        return true;
    }
};
} // namespace NMemory
