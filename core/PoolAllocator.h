#pragma once
// The fixed-size pools behind game objects, components and node-based containers: boost's
// singleton_pool, one per block size, so classes (and container nodes) of equal size share
// a pool. The first chunk holds 32 blocks, each later chunk twice as many, with no maximum;
// chunks go back to the heap only at exit.
//
// Every take and give-back runs under the pool's own lock, so the pools may be used from any
// thread. The game has one thread, so the lock is never contended: a spin lock costs one
// atomic exchange where a mutex costs a kernel-backed lock and unlock, which would make the
// pools slower than the heap's own per-thread caches.

#include <boost/pool/pool_alloc.hpp>
#include <boost/pool/singleton_pool.hpp>

#include <atomic>
#include <cstddef>
#include <thread>

namespace NMemory
{
class CPoolLock
{
public:
    void lock()
    {
        while (Flag_.test_and_set(std::memory_order_acquire))
        {
            std::this_thread::yield();
        }
    }
    void unlock() { Flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag Flag_ = ATOMIC_FLAG_INIT;
};

inline constexpr unsigned kFirstChunkBlocks = 32;

// The pool that serves blocks of `Size` bytes.
template <std::size_t Size>
using SizePool = boost::singleton_pool<boost::fast_pool_allocator_tag, Size,
                                       boost::default_user_allocator_new_delete, CPoolLock,
                                       kFirstChunkBlocks, 0>;

// A container allocator whose nodes come from the same pools.
template <typename T>
using PoolAllocator = boost::fast_pool_allocator<T, boost::default_user_allocator_new_delete,
                                                 CPoolLock, kFirstChunkBlocks, 0>;
} // namespace NMemory
