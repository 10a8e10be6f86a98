#include "ai/SceneBehavioursTestHook.h"

#include "ai/BehaviorReader.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "object/ComponentType.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <tinyxml.h>

#include <cstdlib>

namespace NAI
{
const char* TestScenePlatformBehavior()
{
    // The way up and the way down take different times, so that no two moments a second or
    // two apart find the platform at the same height.
    return "<Behavior><StateMachine><Name>MoverFSM</Name><StartingState>Move</StartingState>"
           "<Path><Position><x value=\"-3\"/><y value=\"6\"/><z value=\"24\"/></Position>"
           "<Time value=\"2\"/><Pause value=\"0\"/><Next value=\"1\"/></Path>"
           "<Path><Position><x value=\"-3\"/><y value=\"4\"/><z value=\"24\"/></Position>"
           "<Time value=\"2.7\"/><Pause value=\"0\"/><Next value=\"0\"/></Path>"
           "</StateMachine></Behavior>";
}

bool StartTestSceneBehavioursIfRequested()
{
    if (!std::getenv("KOV_TEST_BEHAVIOURS") || !g_pObjectFactory)
    {
        return false;
    }
    NObject::CGameObject* still = nullptr;
    for (NObject::CGameObject* object :
         g_pObjectFactory->GetComponents(NObject::COMPONENT_TRANSFORM))
    {
        if (!object->IsDead() && NObject::CGameObject::GetBaseName(*object) == "platform")
        {
            still = object;
        }
    }
    const NObject::TransformComponent* stillPose =
        still ? still->Get<NObject::TransformComponent>() : nullptr;
    NObject::ObjectPtr platform = g_pObjectFactory->CreateUnregisteredObject("platform");
    if (!stillPose || !platform)
    {
        LogError("Behaviour test: the test scene has no platform");
        return false;
    }
    // A behaviour is read before its object is registered (as the level reader does), so the
    // scene's still platform gives way to a moving one in its place.
    if (NObject::TransformComponent* pose = platform->Get<NObject::TransformComponent>())
    {
        pose->SetPosition(stillPose->GetPosition());
        pose->SetRotationMatrix(stillPose->GetMatrix());
    }
    g_pObjectFactory->DestroyObject(still);
    TiXmlDocument document;
    document.Parse(TestScenePlatformBehavior());
    const TiXmlElement* behavior = document.FirstChildElement("Behavior");
    if (!behavior ||
        !NBehavior::ApplyLevelBehavior(*platform, *behavior, "the behaviour test's platform"))
    {
        return false;
    }
    return g_pObjectFactory->RegisterObject(std::move(platform)) != nullptr;
}
} // namespace NAI
