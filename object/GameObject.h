#pragma once
// A game object: sixteen component slots, one per component type, and its identity. All
// behaviour lives in the components; the object only copies, clones and releases them.
// Objects come from the object factory, which owns them from creation to the end-of-frame
// purge (ObjectFactory.h). Object records are pooled like components (operator new below).

#include "core/NMathTypes.h"
#include "object/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class CObjectFactory;

namespace NObject
{
class CGameObject;
using ObjectPtr = std::unique_ptr<CGameObject>;

class CGameObject final
{
public:
    // No components, definition index -1, id 0, empty name, alive.
    CGameObject() = default;
    // Definition index, id and name of the source, alive, and a deep copy of its components.
    CGameObject(const CGameObject& source);
    CGameObject& operator=(const CGameObject&) = delete;
    ~CGameObject();

    // Records come from the pool of the record's size, not from the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // A pooled copy of the source (the factory instantiates definitions this way).
    static ObjectPtr Clone(const CGameObject& source);

    // Slot by slot, 0 to 15: releases this object's component, then takes a clone of the
    // source's (an empty source slot leaves the slot empty).
    void CopyComponents(const CGameObject& source);

    IComponent* GetComponent(int32_t slot) const
    {
        return slot >= 0 && slot < COMPONENT_COUNT ? Components_[slot].get() : nullptr;
    }
    bool HasComponent(int32_t slot) const { return GetComponent(slot) != nullptr; }

    // The component of a slot as that slot's base class (TransformComponent,
    // MotionComponent, CollisionComponent ...), or null. Only slot base classes are allowed:
    // a slot may hold any class derived from its base.
    template <typename T>
    T* Get() const
    {
        static_assert(std::is_same_v<typename T::SlotBase, T>,
                      "Get<T> takes the slot's base class; dynamic_cast for a subclass");
        return static_cast<T*>(Components_[T::kSlot].get());
    }

    // Puts the component into the slot of its type, releasing what the slot held. Null does
    // nothing.
    void SetComponent(ComponentPtr component);
    void RemoveComponent(int32_t slot);

    int32_t GetDefinitionIndex() const { return DefinitionIndex_; }
    void SetDefinitionIndex(int32_t index) { DefinitionIndex_ = index; }
    int32_t GetId() const { return Id_; }
    void SetId(int32_t id) { Id_ = id; }
    const std::string& GetName() const { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }

    // Set by CObjectFactory::DestroyObject; never cleared.
    bool IsDead() const { return Dead_; }

    // The name without its id suffix, lower-cased: an instance's definition name.
    static std::string GetBaseName(const CGameObject& object);

private:
    friend class ::CObjectFactory;

    std::array<ComponentPtr, COMPONENT_COUNT> Components_{};
    int32_t DefinitionIndex_ = -1;
    int32_t Id_ = 0;
    std::string Name_;
    bool Dead_ = false;
    // Set by the purge on the objects it frees this time (those dead when it began).
    bool Doomed_ = false;
    // Made by CreateDynamicObject.
    bool Dynamic_ = false;
};
} // namespace NObject
