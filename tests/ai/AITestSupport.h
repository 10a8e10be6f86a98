#pragma once
// The AI tests' world: a factory, a physics engine and an AI engine published as the game's,
// a clock the test turns by hand, and frames run the way the main loop runs them (physics,
// AI, end-of-frame purge).

#include "ai/AIComponent.h"
#include "ai/AIEngine.h"
#include "ai/BehaviorClock.h"
#include "ai/BehaviorReader.h"
#include "ai/GameServices.h"
#include "core/GameSettings.h"
#include "support/PhysicsTestSupport.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KovTest
{
// Microseconds, turned by the tests.
inline std::int64_t g_FakeCounter = 0;
inline std::int64_t FakeCounter()
{
    return g_FakeCounter;
}
constexpr std::int64_t kFakeFrequency = 1000000;

// The game above the behaviours, as the tests set it: a local player record, ground
// contacts, the display's switch, and the particle bursts asked for.
class CTestGameServices : public NAI::IGameServices
{
public:
    bool HasLocalPlayer() const override { return LocalPlayer; }
    NObject::CGameObject* GetLocalPlayerObject() const override
    {
        return LocalPlayer ? PlayerObject : nullptr;
    }
    bool LocalPlayerHasGun() const override { return LocalPlayer && HasGun; }
    void SetLocalPlayerHasGun(bool hasGun) override { HasGun = hasGun; }
    void SetLocalPlayerGunReady(bool ready) override { GunReady = ready; }
    std::uint32_t GetLocalPlayerUnlockedPaints() const override { return UnlockedPaints; }
    void SetLocalPlayerCurrentPaint(int paint) override { CurrentPaint = paint; }
    std::uint32_t GetLocalPlayerColor() const override { return Color; }
    void SetLocalPlayerColor(std::uint32_t color) override
    {
        Color = color;
        ++ColorChanges;
    }
    void GetGroundContacts(const NObject::CGameObject& object,
                           std::vector<Physics_::CollisionData>& contacts) const override
    {
        contacts.clear();
        for (const Physics_::CollisionData& contact : Contacts)
        {
            if (contact.objectIdA == std::uint32_t(object.GetId()) ||
                contact.objectIdB == std::uint32_t(object.GetId()))
            {
                contacts.push_back(contact);
            }
        }
    }
    bool HasGroundContact(const NObject::CGameObject& object) const override
    {
        std::vector<Physics_::CollisionData> contacts;
        GetGroundContacts(object, contacts);
        return !contacts.empty();
    }
    bool GetStickState(const NObject::CGameObject& object, NAI::SStickState& state) const override
    {
        const auto found = Stick.find(object.GetId());
        if (found == Stick.end())
        {
            return false;
        }
        state = found->second;
        return true;
    }
    bool IsHudVisible() const override { return HudVisible; }
    bool HasParticleUpdateFunction(const std::string& name) const override
    {
        for (const char* known : {"gravity", "spiral", "colorlerp", "rotate"})
        {
            std::string lower = name;
            for (char& c : lower)
            {
                c = char(std::tolower(static_cast<unsigned char>(c)));
            }
            if (lower == known)
            {
                return true;
            }
        }
        return false;
    }
    bool HasParticleSpawnFunction(const std::string& name) const override
    {
        return name == "random" || name == "cone" || name == "suckingsphere" || name == "splat";
    }
    void SpawnParticles(const NAI::SParticleBurst& burst, const std::string& spawnFunction) override
    {
        Bursts.push_back(burst);
        SpawnNames.push_back(spawnFunction);
    }
    void RestampFrameTimer() override { ++Restamps; }

    bool LocalPlayer = false;
    NObject::CGameObject* PlayerObject = nullptr;
    bool HasGun = false;
    bool GunReady = false;
    std::uint32_t UnlockedPaints = 0;
    int CurrentPaint = 0;
    std::uint32_t Color = 0;
    int ColorChanges = 0;
    std::vector<Physics_::CollisionData> Contacts;
    std::map<std::int32_t, NAI::SStickState> Stick;
    bool HudVisible = true;
    std::vector<NAI::SParticleBurst> Bursts;
    std::vector<std::string> SpawnNames;
    int Restamps = 0;
};

// The end-of-frame purge hands the AI engine its objects, as the application's consumers do.
class CAIPurgeConsumers : public IPurgeConsumers
{
public:
    explicit CAIPurgeConsumers(CAIEngine& engine) : Engine_(engine) {}
    void RemoveDeadSoundObjects() override {}
    void RegisterSoundObjects(const GameObjectList& /*objects*/) override {}
    void RemoveDeadAIObjects() override { Engine_.RemoveFlaggedObjects(); }
    void AddAIObjects(const GameObjectList& objects) override
    {
        Engine_.RebuildObjectList(objects);
    }
    void UpdateGameLogicLists(const GameObjectList& /*paintDetection*/,
                              const GameObjectList& /*buff*/) override
    {
    }
    void UpdateParticles() override {}
    void UpdateWeaponObjects(const GameObjectList& /*weapons*/) override {}
    void UpdateRenderLists(const GameObjectList& /*graphics*/) override {}

private:
    CAIEngine& Engine_;
};

class AITest : public PhysicsTest
{
protected:
    AITest()
    {
        Engine.Init();
        g_pAIEngine = &Engine;
        Factory.SetPurgeConsumers(&Consumers);
        g_FakeCounter = 1000;
        NAI::SetCounterSource(&FakeCounter, kFakeFrequency);
        NAI::SetGameServices(&Services);
        g_FrameDelta = 0.0f;
    }
    ~AITest() override
    {
        // The machines outlive the test; their clients must not outlive its objects.
        Engine.Shutdown();
        g_pAIEngine = nullptr;
        NAI::SetCounterSource(nullptr, 0);
        NAI::SetGameServices(nullptr);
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

    CTestGameServices Services;
    CAIEngine Engine;
    CAIPurgeConsumers Consumers{Engine};
};
} // namespace KovTest
