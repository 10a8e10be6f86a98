#pragma once
// Component allocators. Every component class has one ComponentAlloc<T> that copies a
// prototype into a pooled block and gives blocks back. The blocks come from the pool of the
// class's size (core/PoolAllocator.h), so classes of equal size share one pool, with
// each other and with pool-allocated container nodes of that size.

#include "core/PoolAllocator.h"
#include "object/Component.h"

#include <cstddef>
#include <new>
#include <utility>

namespace NMemory
{
class IComponentAlloc
{
public:
    virtual ~IComponentAlloc() = default;

    // A pooled copy of the prototype (of this allocator's class).
    virtual NObject::ComponentPtr Clone(const NObject::IComponent& prototype) const = 0;
    // Destroys the component and gives its block back to the pool.
    virtual void Free(NObject::IComponent* component) const = 0;
};

template <typename T>
class ComponentAlloc : public IComponentAlloc
{
public:
    using Pool = SizePool<sizeof(T)>;

    // Pool blocks are aligned to pointer size only.
    static_assert(alignof(T) <= alignof(void*), "pooled components need pointer alignment");

    NObject::ComponentPtr Clone(const NObject::IComponent& prototype) const override
    {
        return NObject::ComponentPtr(Construct(static_cast<const T&>(prototype)));
    }

    void Free(NObject::IComponent* component) const override
    {
        T* object = static_cast<T*>(component);
        object->~T();
        Pool::free(object);
    }

protected:
    template <typename... Args>
    static T* Construct(Args&&... args)
    {
        void* block = Pool::malloc();
        if (!block)
        {
            throw std::bad_alloc();
        }
        try
        {
            return new (block) T(std::forward<Args>(args)...);
        }
        catch (...)
        {
            Pool::free(block);
            throw;
        }
    }
};

// An allocator whose clone is a freshly constructed component rather than a copy (the buff
// components carry nothing over from their definition).
template <typename T>
class FreshComponentAlloc : public ComponentAlloc<T>
{
public:
    NObject::ComponentPtr Clone(const NObject::IComponent& /*prototype*/) const override
    {
        return NObject::ComponentPtr(ComponentAlloc<T>::Construct());
    }
};
// The one allocator of each allocator class. Constant-initialized, so a clone or a free
// reaches it without the check a function's static would cost on every call.
template <typename AllocClass>
constinit inline const AllocClass kAllocator{};
} // namespace NMemory

// The operations every concrete component class repeats: GetType, Clone through the
// class's allocator, that allocator (one per class), and the give-back to it.
#define KOV_COMPONENT(Class, TypeId)                                                               \
    int32_t GetType() const override                                                               \
    {                                                                                              \
        return TypeId;                                                                             \
    }                                                                                              \
    KOV_COMPONENT_ALLOC(Class, NMemory::ComponentAlloc<Class>)

// The same, for a class whose type id comes from its base.
#define KOV_COMPONENT_ALLOC(Class, AllocClass)                                                     \
    NObject::ComponentPtr Clone() const override                                                   \
    {                                                                                              \
        return NMemory::kAllocator<AllocClass>.Clone(*this);                                       \
    }                                                                                              \
    const NMemory::IComponentAlloc* GetAllocator() const override                                  \
    {                                                                                              \
        return &NMemory::kAllocator<AllocClass>;                                                   \
    }                                                                                              \
    void FreeToPool() override                                                                     \
    {                                                                                              \
        NMemory::kAllocator<AllocClass>.Free(this);                                                \
    }
