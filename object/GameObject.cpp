/*
 * Manages the memory and the component slots of game objects. Records of the class's size come
 * from a fixed-size pool, and copying an object clones its components, so the copy shares none
 * with its source. Clone is the path from a prototype to an instance; the copy keeps the source's
 * id and name until new ones are set.
 */
#include "object/GameObject.h"

#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "object/ComponentAlloc.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <algorithm>

namespace NObject
{
namespace
{
using ObjectPool = NMemory::SizePool<sizeof(CGameObject)>;
}

void* CGameObject::operator new(std::size_t size)
{
    if (size != sizeof(CGameObject))
    {
        return ::operator new(size);
    }
    void* block = ObjectPool::malloc();
    if (!block)
    {
        throw std::bad_alloc();
    }
    return block;
}

void CGameObject::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
    {
        return;
    }
    // Must mirror the test in operator new, so that a block returns to the allocator it came from.
    if (size != sizeof(CGameObject))
    {
        ::operator delete(block);
        return;
    }
    ObjectPool::free(block);
}

CGameObject::CGameObject(const CGameObject& source)
    : DefinitionIndex_(source.DefinitionIndex_), Id_(source.Id_), Name_(source.Name_)
{
    CopyComponents(source);
}

CGameObject::~CGameObject()
{
    // Releases from slot 0 up; the array's own destruction would run from the last slot down.
    for (ComponentPtr& component : Components_)
    {
        component.reset();
    }
}

ObjectPtr CGameObject::Clone(const CGameObject& source)
{
    return ObjectPtr(new CGameObject(source));
}

void CGameObject::CopyComponents(const CGameObject& source)
{
    for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
    {
        // Emptied before the clone is taken, so source must be another object.
        Components_[slot].reset();
        if (const IComponent* component = source.Components_[slot].get())
        {
            Components_[slot] = component->Clone();
        }
    }
}

void CGameObject::SetComponent(ComponentPtr component)
{
    if (!component)
    {
        return;
    }
    const int32_t slot = component->GetType();
    if (slot < 0 || slot >= COMPONENT_COUNT)
    {
        return;
    }
    Components_[slot].reset();
    Components_[slot] = std::move(component);
}

void CGameObject::RemoveComponent(int32_t slot)
{
    if (slot >= 0 && slot < COMPONENT_COUNT)
    {
        Components_[slot].reset();
    }
}

// Cuts as many characters as the id has digits, without comparing them: "crate12" with id 12 gives
// "crate".
std::string CGameObject::GetBaseName(const CGameObject& object)
{
    std::string name = object.Name_;
    const std::size_t digits = std::to_string(object.Id_).size();
    name.erase(name.size() - std::min(digits, name.size()));
    ToLowerInPlace(name);
    return name;
}
} // namespace NObject
