#pragma once
// The base of every component. A component belongs to exactly one object (or prototype);
// it never points at its object or at a sibling: whoever needs them is handed the object,
// or looks it up by id.
//
// Components live in fixed-size pools (ComponentAlloc.h). A component is always made by
// cloning a prototype through its own class's allocator and always released through it, so
// ComponentPtr is the one owning handle.

#include "object/ComponentType.h"

#include <cstdint>
#include <memory>

namespace NMemory
{
class IComponentAlloc;
}

namespace NObject
{
class IComponent;

// Gives a component back to its class's pool.
struct ComponentDeleter
{
    void operator()(IComponent* component) const;
};
using ComponentPtr = std::unique_ptr<IComponent, ComponentDeleter>;

class IComponent
{
public:
    virtual ~IComponent() = default;

    // A copy of this component from its class's pool.
    virtual ComponentPtr Clone() const = 0;
    // The component type id, which is also the object slot.
    virtual int32_t GetType() const = 0;
    // The allocator of this component's exact class.
    virtual const NMemory::IComponentAlloc* GetAllocator() const = 0;
    // Destroys the component and gives its block back to its class's pool: what the
    // allocator's Free does, in one call (ComponentDeleter's).
    virtual void FreeToPool() = 0;

protected:
    IComponent() = default;
    IComponent(const IComponent&) = default;
    IComponent& operator=(const IComponent&) = default;
};
} // namespace NObject
