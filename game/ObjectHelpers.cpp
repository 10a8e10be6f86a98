/*
 * Creates objects through the global factory and sets their starting state before handing them to
 * the caller. The two creating functions differ in strictness: CreateObjectAt sets up whichever
 * components the object has, while SpawnObject insists on four of them and destroys the object if
 * one is absent. Without a factory, both return null and CopyObjectList leaves its list as it was.
 */
#include "game/ObjectHelpers.h"

#include "core/MathHelpers.h"
#include "core/ReportHelpers.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "sound/SoundComponent.h"
#include "sound/SoundEngine.h"

NObject::CGameObject* CreateObjectAt(const std::string& definitionName,
                                     const NMath::Vector3& position,
                                     const NMath::Vector3& rotationDegrees,
                                     const NMath::Vector3& velocity)
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    NObject::CGameObject* object = g_pObjectFactory->CreateObject(definitionName);
    if (!object)
    {
        return nullptr;
    }
    if (auto* transform = object->Get<NObject::TransformComponent>())
    {
        // Pi divided by 180, since the Euler setter is given radians: 90 degrees becomes about
        // 1.5708.
        constexpr float kDegreesToRadians = 0.017453292f;
        transform->SetPosition(position);
        NObject::TransformHelpers::SetRotationEuler(
            *transform, rotationDegrees.x * kDegreesToRadians,
            rotationDegrees.y * kDegreesToRadians, rotationDegrees.z * kDegreesToRadians);
    }
    if (auto* motion = object->Get<NObject::MotionComponent>())
    {
        motion->SetVelocity(velocity);
    }
    // Comes after placement, so the sound engine receives an object that is already at its
    // position.
    if (object->Get<NObject::CSoundComponent>() && g_pSound)
    {
        g_pSound->PlayAmbientSound(object);
    }
    return object;
}

void CopyObjectList(GameObjectList& list)
{
    if (!g_pObjectFactory)
    {
        return;
    }
    const GameObjectList& weapons = g_pObjectFactory->GetNewObjects(CObjectFactory::NEW_WEAPON);
    // Entries already in the caller's list stay in front, and the factory's own list is only read.
    list.insert(list.end(), weapons.begin(), weapons.end());
}

NObject::CGameObject* SpawnObject(const std::string& definitionName, const NMath::Vector3& position,
                                  const NMath::Vector3& velocity, std::uint32_t color, int32_t team)
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    NObject::CGameObject* object = g_pObjectFactory->CreateDynamicObject(definitionName);
    if (!object)
    {
        return nullptr;
    }
    auto* transform = object->Get<NObject::TransformComponent>();
    auto* motion = object->Get<NObject::MotionComponent>();
    auto* graphics = object->Get<NObject::CGraphicsComponent>();
    auto* teamComponent = object->Get<NObject::CTeamComponent>();
    // All four are checked before any is changed, so the setters below need no null tests.
    if (!transform || !motion || !graphics || !teamComponent)
    {
        LogError("SpawnObject: " + definitionName +
                 " needs transform, motion, graphics and team components; not spawned");
        // The factory has already made the object, so returning null without destroying it would
        // leave behind one the caller cannot reach.
        g_pObjectFactory->DestroyObject(object);
        return nullptr;
    }
    transform->SetPosition(position);
    // The orientation is worked out from the velocity, so the object faces the way it flies
    // without a separate rotation argument.
    transform->SetRotationMatrix(NMath::BuildOrientationMatrix(velocity, {0, 0, 0}, {0, 1, 0}));
    motion->SetVelocity(velocity);
    graphics->SetVisible(true);
    graphics->SetColor(color);
    teamComponent->SetTeam(team);
    return object;
}
