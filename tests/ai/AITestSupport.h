#pragma once
// The AI tests' world: a factory, a physics engine and an AI engine published as the game's,
// a clock the test turns by hand, and frames run the way the main loop runs them (physics,
// AI, end-of-frame purge).

#include "ai/AIEngine.h"
#include "ai/BehaviorClock.h"
#include "ai/BehaviorReader.h"
#include "framework/GameSettings.h"
#include "object/AIComponent.h"
#include "support/PhysicsTestSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>

namespace KovTest
{
// Microseconds, turned by the tests.
inline std::int64_t g_FakeCounter = 0;
inline std::int64_t FakeCounter()
{
    return g_FakeCounter;
}
constexpr std::int64_t kFakeFrequency = 1000000;

class AITest : public PhysicsTest
{
protected:
    AITest()
    {
        Engine.Init();
        g_pAIEngine = &Engine;
        g_FakeCounter = 1000;
        NAI::SetCounterSource(&FakeCounter, kFakeFrequency);
        g_FrameDelta = 0.0f;
    }
    ~AITest() override
    {
        // The machines outlive the test; their clients must not outlive its objects.
        Engine.Shutdown();
        g_pAIEngine = nullptr;
        NAI::SetCounterSource(nullptr, 0);
        g_FrameDelta = 0.0f;
    }

    static void AdvanceClock(double seconds)
    {
        g_FakeCounter += static_cast<std::int64_t>(seconds * double(kFakeFrequency) + 0.5);
    }

    // The objects of a "Behavior" element, as a level would give it: read with the object as
    // owner, then the object is registered and the end-of-frame step initialises its AI.
    NObject::CGameObject* SpawnWithBehavior(const std::string& definition,
                                            const std::string& behaviorXml,
                                            const NMath::Vector3& position = {})
    {
        NObject::ObjectPtr object = Factory.CreateUnregisteredObject(definition);
        if (!object)
        {
            ADD_FAILURE() << "no definition " << definition;
            return nullptr;
        }
        if (auto* transform = object->Get<NObject::TransformComponent>())
        {
            transform->SetPosition(position);
        }
        TiXmlDocument document;
        document.Parse(behaviorXml.c_str());
        const TiXmlElement* behavior = document.FirstChildElement("Behavior");
        if (!behavior)
        {
            ADD_FAILURE() << "bad behaviour text: " << behaviorXml;
            return nullptr;
        }
        NAI::NBehavior::ApplyLevelBehavior(*object, *behavior, "test level");
        NObject::CGameObject* registered = Factory.RegisterObject(std::move(object));
        Factory.PurgeDeadObjects();
        return registered;
    }

    // One StateMachine element of the kind with the parameter children given.
    static std::string Machine(const std::string& kind, const std::string& state,
                               const std::string& parameters = {})
    {
        return "<StateMachine><Name>" + kind + "</Name><StartingState>" + state +
               "</StartingState>" + parameters + "</StateMachine>";
    }
    static std::string Behavior(const std::string& machines)
    {
        return "<Behavior>" + machines + "</Behavior>";
    }
    static std::string Vector(const char* name, const NMath::Vector3& v)
    {
        return std::string("<") + name + "><x value=\"" + std::to_string(v.x) + "\"/><y value=\"" +
               std::to_string(v.y) + "\"/><z value=\"" + std::to_string(v.z) + "\"/></" + name +
               ">";
    }
    static std::string Value(const char* name, float value)
    {
        return std::string("<") + name + " value=\"" + std::to_string(value) + "\"/>";
    }

    // One frame of the main loop's stages that behaviours take part in.
    void Frame(float dt)
    {
        g_FrameDelta = dt;
        AdvanceClock(dt);
        Physics.Update(dt);
        Engine.Update();
        Factory.PurgeDeadObjects();
    }

    // A prototype with a transform (and the extra components) and no behaviour.
    void AddThing(const std::string& name,
                  std::initializer_list<const NObject::IComponent*> extra = {})
    {
        const NObject::TransformComponent transform;
        NObject::CGameObject assembled;
        assembled.SetName(name);
        assembled.SetComponent(transform.Clone());
        for (const NObject::IComponent* component : extra)
        {
            assembled.SetComponent(component->Clone());
        }
        Factory.AddPrototype(NObject::CGameObject::Clone(assembled));
    }

    static NMath::Vector3 PositionOf(const NObject::CGameObject* object)
    {
        return object->Get<NObject::TransformComponent>()->GetPosition();
    }

    CAIEngine Engine;
};
} // namespace KovTest
