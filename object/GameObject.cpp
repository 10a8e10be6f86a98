#include "object/GameObject.h"

#include "framework/Globals.h"
#include "framework/StringHelpers.h"
#include "object/ComponentAlloc.h"
#include "object/MotionComponent.h"
#include "object/ObjectFactory.h"
#include "object/SoundComponent.h"
#include "object/TransformComponent.h"
#include "sound/SoundEngine.h"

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

std::string CGameObject::GetBaseName(const CGameObject& object)
{
    std::string name = object.Name_;
    const std::size_t digits = std::to_string(object.Id_).size();
    name.erase(name.size() - std::min(digits, name.size()));
    ToLowerInPlace(name);
    return name;
}

CGameObject* CGameObject::CreateAt(const std::string& definitionName,
                                   const NMath::Vector3& position,
                                   const NMath::Vector3& rotationDegrees,
                                   const NMath::Vector3& velocity)
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    CGameObject* object = g_pObjectFactory->CreateObject(definitionName);
    if (!object)
    {
        return nullptr;
    }
    if (TransformComponent* transform = object->Get<TransformComponent>())
    {
        constexpr float kDegreesToRadians = 0.017453292f;
        transform->SetPosition(position);
        TransformHelpers::SetRotationEuler(*transform, rotationDegrees.x * kDegreesToRadians,
                                           rotationDegrees.y * kDegreesToRadians,
                                           rotationDegrees.z * kDegreesToRadians);
    }
    if (MotionComponent* motion = object->Get<MotionComponent>())
    {
        motion->SetVelocity(velocity);
    }
    if (object->Get<CSoundComponent>() && g_pSound)
    {
        g_pSound->PlayAmbientSound(object);
    }
    return object;
}
} // namespace NObject
