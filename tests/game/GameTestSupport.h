#pragma once
// The gameplay tests' world: a factory (ObjectTestSupport.h) with the player's, the gun's,
// the camera's and the bullets' prototypes, a physics engine for the contacts, a renderer
// object for its camera (never started), the game logic and the session, all published as
// the game's, and a host standing in for the application with what a test sets: the game
// state, the input snapshot, the look delta and a network.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "game/GameNetwork.h"
#include "game/Session.h"
#include "game/WeaponComponent.h"
#include "graphics/Graphics.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/CollisionCategories.h"
#include "physics/CollisionWorld.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "support/ObjectTestSupport.h"

#include <string>
#include <vector>

namespace KovTest
{
class CFakeNetwork : public IGameNetwork
{
public:
    void OnGameBroadcast(const SGameBroadcastMessage& message) override
    {
        Broadcasts.push_back(message.HostName);
    }
    void OnConnectMessage(const SConnectMessage& message) override
    {
        Connects.push_back(message.SenderName);
    }
    std::uint32_t GetOwnAddress() const override { return OwnAddress; }
    std::uint32_t GetConnectedHostAddress() const override { return HostAddress; }

    std::uint32_t OwnAddress = 0x0200000A;  // 10.0.0.2
    std::uint32_t HostAddress = 0x0100000A; // 10.0.0.1
    std::vector<std::string> Broadcasts, Connects;
};

class CFakeHost : public IGameHost
{
public:
    int GetGameState() const override { return State; }
    void TogglePause() override { ++Pauses; }
    void EndProgram() override { Ended = true; }
    void EnterPlayingState() override
    {
        State = 3;
        ++PlayingEntries;
    }
    bool IsConsoleOpen() const override { return ConsoleOpen; }
    bool IsModalWindowShown() const override { return Modal; }
    bool IsLevelTransitionRunning() const override { return Transition; }
    void AddHudSplats(int count, std::uint32_t colour, float factor) override
    {
        HudSplats.push_back({count, colour, factor});
    }
    void ClearEditorSelection() override { ++SelectionClears; }
    const NPlatform::CInputState& GetInputState() const override { return Input; }
    NMath::Vector2 GetMouseLookDelta() const override { return Look; }
    void SetControlledObject(NObject::CGameObject* object) override { Controlled = object; }
    IGameNetwork* GetGameNetwork() override { return Network; }

    // Feeds one frame of input: the keys and buttons held now.
    void Hold(std::initializer_list<int> keys, std::initializer_list<int> buttons = {},
              std::int32_t wheel = 0)
    {
        std::uint8_t state[NKey::kCount] = {};
        for (int key : keys)
        {
            state[key] = NPlatform::kHeld;
        }
        NPlatform::SMouseState mouse;
        for (int button : buttons)
        {
            mouse.Buttons[button] = NPlatform::kHeld;
        }
        mouse.Wheel = wheel;
        Input.SetStateForTest(state, mouse);
    }

    int State = 3;
    int Pauses = 0;
    int PlayingEntries = 0;
    bool Ended = false;
    bool ConsoleOpen = false;
    bool Modal = false;
    bool Transition = false;
    NPlatform::CInputState Input;
    NMath::Vector2 Look;
    NObject::CGameObject* Controlled = nullptr;
    IGameNetwork* Network = nullptr;
    struct SHudSplats
    {
        int Count;
        std::uint32_t Colour;
        float Factor;
    };
    std::vector<SHudSplats> HudSplats;
    int SelectionClears = 0;
};

// A weapon that records its shots.
class CRecordingWeapon : public NObject::CWeaponComponent
{
public:
    KOV_COMPONENT_ALLOC(CRecordingWeapon, NMemory::ComponentAlloc<CRecordingWeapon>)

    struct SShot
    {
        NMath::Vector3 Position, Direction;
        float Red, Green, Blue, Alpha;
        int32_t Owner;
        bool Sputter;
    };
    bool Fire(const NMath::Vector3& position, const NMath::Vector3& direction, float red,
              float green, float blue, float alpha, int32_t owner, bool sputter) override
    {
        Shots.push_back({position, direction, red, green, blue, alpha, owner, sputter});
        return true;
    }
    NMath::Vector3 GetMuzzleOffset() const override { return {}; }

    std::vector<SShot> Shots;
};

class GameTest : public FactoryTest
{
protected:
    GameTest()
    {
        g_FrameDelta = 1.0f / 60.0f;
        Physics.Init();
        g_pPhysics = &Physics;
        g_pGraphics = &Graphics;
        g_pGameLogic = &Logic;
        g_pSession = &Session;
        Logic.SetHost(&Host);
        Session.SetHost(&Host);
        Logic.Init();

        const NObject::RelativeTransformComponent relative;
        const NObject::TransformComponent transform;
        const NObject::MotionComponent motion(1.0f, 0.0f);
        // Not a mesh: the renderer's mesh component is not what these tests look at.
        const CFakeGraphics graphics(NObject::CGraphicsComponent::GRAPHICS_NONE);
        const NObject::CPlayerTeamComponent team;
        const CRecordingWeapon weapon;
        AddPrototype("CameraObject", {&relative});
        AddPrototype("LocalPlayer", {&transform, &motion, &graphics, &team, &weapon});
        AddPrototype("GunObject", {&relative, &graphics});
        AddPrototype("TestBullet", {&transform, &motion, &team});
        AddPrototype("ProxyBullet", {&transform, &motion, &team});
        Graphics.GetCamera().Init();
    }
    ~GameTest() override
    {
        Session.ClearPlayers();
        Graphics.ReleaseObjectReferences();
        g_pGameLogic = nullptr;
        g_pSession = nullptr;
        g_pGraphics = nullptr;
        g_pPhysics = nullptr;
        g_FrameDelta = 0.0f;
        g_Settings.bPlayCamera = false;
    }

    // The local player, spawned and playing, with the camera on it.
    SPlayerInfo& SpawnLocalPlayer()
    {
        Host.State = 3;
        EXPECT_TRUE(Session.AddPlayer(CSession::kLocalPlayerName, true, 1, 0, 0xFFFFFFFFu));
        EXPECT_NE(Session.LocalPlayer, nullptr);
        return *Session.LocalPlayer;
    }

    static NObject::TransformComponent& TransformOf(NObject::CGameObject* object)
    {
        return *object->Get<NObject::TransformComponent>();
    }
    static NObject::MotionComponent& MotionOf(NObject::CGameObject* object)
    {
        return *object->Get<NObject::MotionComponent>();
    }
    static CRecordingWeapon& WeaponOf(NObject::CGameObject* object)
    {
        return static_cast<CRecordingWeapon&>(*object->Get<NObject::CWeaponComponent>());
    }

    // A contact of the object with the floor below it whose normal (pointing from the
    // floor towards the object) is the given one.
    void TouchGround(const NObject::CGameObject& object, const NMath::Vector3& normal)
    {
        Physics_::CollisionData contact;
        contact.objectIdA = std::uint32_t(object.GetId());
        contact.collisionTypeA = NObject::PLAYER;
        contact.objectIdB = 999;
        contact.collisionTypeB = NObject::ENVIRONMENT;
        contact.normal = normal;
        Physics.GetWorld()->AddContact(contact);
    }

    template <typename T>
    void Post(std::unique_ptr<T> message)
    {
        Logic.PostGameMessage(std::move(message));
    }

    CPhysicsEngine Physics;
    NGraphics::CGraphics Graphics;
    CFakeHost Host;
    CGameLogic Logic;
    CSession Session;
};
} // namespace KovTest
