#pragma once
// The levels' tests' world: the renderer started on a hidden window (so that mesh components
// are real, with textures and paint targets), the game's own object definitions read with
// every subsystem's readers, physics, the AI engine, a sound engine on the fake sound
// system, the session, the game logic and the level manager, all published as the game's,
// in a temporary working folder whose "Game Data/Level Definitions" is the test's own. A
// host stands in for the application: the game state, the transition (started and ended by
// the test) and what the level manager asked of it. Needs a display (a private Xvfb when
// DISPLAY is not set).

#include "ai/AIComponentReader.h"
#include "ai/AIEngine.h"
#include "ai/BehaviorClock.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "game/Level.h"
#include "game/LevelHost.h"
#include "game/LevelManager.h"
#include "game/ParticleComponents.h"
#include "game/Session.h"
#include "game/SpawnPoints.h"
#include "game/WeaponComponent.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/PurgeConsumers.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsComponentReaders.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundComponentReader.h"
#include "sound/SoundEngine.h"
#include "support/FakeSoundSystem.h"
#include "support/LogCapture.h"
#include "support/RendererOnWindow.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KovTest
{
// Microseconds, turned by the tests: the spawn points' and the behaviours' clock.
inline std::int64_t g_LevelClock = 0;
inline std::int64_t LevelClock()
{
    return g_LevelClock;
}
constexpr std::int64_t kLevelClockFrequency = 1000000;

class CTestLevelHost : public ILevelHost, public IGameHost
{
public:
    int GetGameState() const override { return State; }
    void StartLevelTransition(std::uint32_t color, bool showLoading) override
    {
        Transitions.push_back(color);
        LoadingShown.push_back(showLoading);
        Transition = true;
        // The head-up display's transition stops physics time.
        if (g_pPhysics)
        {
            g_pPhysics->SetTimeScale(0.0f);
        }
    }
    bool IsLevelTransitionRunning() const override { return Transition; }
    void DropAllSplats() override { ++SplatDrops; }
    void DisableEditor() override
    {
        ++EditorDisables;
        g_Settings.bEditorMode = false;
    }
    void RestartFrameTimer() override { ++TimerRestarts; }
    void ClearMouseMovement() override { ++MouseClears; }

    // IGameHost, for the session and the game logic.
    void TogglePause() override {}
    void EndProgram() override {}
    void EnterPlayingState() override { State = 3; }
    bool IsConsoleOpen() const override { return false; }
    bool IsModalWindowShown() const override { return false; }
    const NPlatform::CInputState& GetInputState() const override { return Input; }
    NMath::Vector2 GetMouseLookDelta() const override { return {}; }
    void SetControlledObject(NObject::CGameObject* /*object*/) override {}
    IGameNetwork* GetGameNetwork() override { return nullptr; }

    int State = 3;
    bool Transition = false;
    std::vector<std::uint32_t> Transitions;
    std::vector<bool> LoadingShown;
    int SplatDrops = 0;
    int EditorDisables = 0;
    int TimerRestarts = 0;
    int MouseClears = 0;
    NPlatform::CInputState Input;
};

// What the purge hands to the managers, as the application's consumers do.
class CLevelPurgeConsumers : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override
    {
        if (g_pSound)
        {
            g_pSound->RegisteredObjects.remove_if([](const NObject::CGameObject* o)
                                                  { return o->IsDead(); });
        }
    }
    void RegisterSoundObjects(const GameObjectList& objects) override
    {
        if (g_pSound)
        {
            g_pSound->RegisterComponents(objects);
        }
    }
    void RemoveDeadAIObjects() override
    {
        if (g_pAIEngine)
        {
            g_pAIEngine->RemoveFlaggedObjects();
        }
    }
    void AddAIObjects(const GameObjectList& objects) override
    {
        if (g_pAIEngine)
        {
            g_pAIEngine->RebuildObjectList(objects);
        }
    }
    void UpdateGameLogicLists(const GameObjectList& paintDetection,
                              const GameObjectList& buff) override
    {
        if (g_pGameLogic)
        {
            g_pGameLogic->UpdateComponentLists(paintDetection, buff);
        }
    }
    void UpdateParticles() override {}
    void UpdateWeaponObjects(const GameObjectList& /*weapons*/) override {}
    void UpdateRenderLists(const GameObjectList& graphics) override
    {
        if (g_pGraphics)
        {
            g_pGraphics->RemoveDeadFromRenderLists();
            g_pGraphics->SortObjectsIntoRenderLists(graphics);
        }
    }
};

class LevelTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr const char* kLevelFolder = "Game Data/Level Definitions/";

    void SetUp() override
    {
        InitGlobalSettings();
        g_Settings.sMainMenuLevel = "mainmenu4";
        g_Settings.sCreditsLevel = "credits2";
        namespace fs = std::filesystem;
        const fs::path data = fs::path(KOV_SOURCE_DIR) / "data";
        fs::create_directory_symlink(data / "Assets", Folder.Path() / "Assets");
        fs::create_directories(Folder.Path() / "Game Data" / "Level Definitions");
        fs::create_directory_symlink(data / "Game Data" / "Object Definitions",
                                     Folder.Path() / "Game Data" / "Object Definitions");
        // The credits document the credits level's crawl reads.
        fs::create_directory_symlink(data / "Game Data" / "UI Definitions",
                                     Folder.Path() / "Game Data" / "UI Definitions");
        g_Settings.bWidescreen = false;
        g_Settings.bPostProcessing = false;
        std::string error;
        const RendererStart started = Renderer.Start("level test", kWidth, kHeight, error);
        if (started == RendererStart::NoDisplay)
        {
            GTEST_SKIP() << "no display: " << error;
        }
        ASSERT_EQ(started, RendererStart::Ok) << error;
        Graphics = Renderer.Graphics();

        g_LevelClock = 1000;
        NLevel::SetSpawnClock(&LevelClock, kLevelClockFrequency);
        NAI::SetCounterSource(&LevelClock, kLevelClockFrequency);
        Physics.Init();
        g_pPhysics = &Physics;
        Sound = std::make_unique<CSoundEngine>(std::make_unique<CFakeSoundSystem>());
        Sound->Init();
        g_pSound = Sound.get();
        AIEngine.Init();
        g_pAIEngine = &AIEngine;
        g_pObjectFactory = &Factory;
        Factory.SetPurgeConsumers(&Consumers);
        CDefinitionReader& reader = Factory.GetDefinitionReader();
        NObjectReaders::RegisterPhysicsComponentReaders(reader);
        NObjectReaders::RegisterSoundComponentReader(reader);
        NObjectReaders::RegisterAIComponentReader(reader, AIEngine.GetBehaviorReaders());
        NGraphics::RegisterMeshComponentReader(reader);
        NGraphics::RegisterSpriteComponentReader(reader);
        NGame::RegisterParticleComponentReader(reader);
        NGame::RegisterWeaponComponentReader(reader);
        ASSERT_TRUE(Factory.LoadDefinitions());
        Graphics->GetCamera().Init();
        Logic.SetHost(&Host);
        Logic.Init();
        g_pGameLogic = &Logic;
        Session.SetHost(&Host);
        g_pSession = &Session;
        Levels.SetHost(&Host);
        g_pLevelManager = &Levels;
        g_FrameDelta = 1.0f / 60.0f;
        // The definitions' reports (components not built yet) are not the tests'.
        Logs.Clear();
    }

    void TearDown() override
    {
        if (!Graphics)
        {
            return;
        }
        LevelsOwned.reset();
        Session.ClearPlayers();
        AIEngine.Shutdown();
        Factory.Shutdown();
        g_pLevelManager = nullptr;
        g_pSession = nullptr;
        g_pGameLogic = nullptr;
        g_pAIEngine = nullptr;
        g_pObjectFactory = nullptr;
        g_pSound = nullptr;
        Sound.reset();
        g_pPhysics = nullptr;
        NLevel::SetSpawnClock(nullptr, 0);
        NAI::SetCounterSource(nullptr, 0);
        Graphics->ReleaseObjectReferences();
        Renderer.Stop();
        Graphics = nullptr;
        g_FrameDelta = 0.0f;
        g_Settings.bEditorMode = false;
        g_Settings.bPaused = false;
    }

    // Writes the file into the level folder and returns its game path.
    std::string WriteLevel(const std::string& file, const std::string& text)
    {
        Folder.Write(std::string(kLevelFolder) + file, text);
        return std::string(kLevelFolder) + file;
    }

    // A level document: the name, then the body's elements.
    static std::string LevelText(const std::string& name, const std::string& body)
    {
        return "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>" + name + "</LevelName>\n" + body +
               "\n</Level>\n";
    }
    static std::string Vector(const char* name, float x, float y, float z)
    {
        return std::string("<") + name + "><x value=\"" + std::to_string(x) + "\"/><y value=\"" +
               std::to_string(y) + "\"/><z value=\"" + std::to_string(z) + "\"/></" + name + ">";
    }

    // Writes, registers and loads a level; the level, or null.
    CLevel* Load(const std::string& name, const std::string& body)
    {
        const std::string path = WriteLevel(name + ".xml", LevelText(name, body));
        Levels.RegisterLevel(path, name);
        if (!Levels.LoadLevel(name))
        {
            return nullptr;
        }
        return Levels.GetCurrentLevel();
    }

    // The local player, with its objects made.
    SPlayerInfo* AddLocalPlayer()
    {
        Session.AddPlayer(CSession::kLocalPlayerName, true, CSession::kLocalPlayerId, 0,
                          0xFFFFFFFFu);
        if (!Session.LocalPlayer)
        {
            Session.SpawnPlayerObjects(Session.Players.front().get());
        }
        return Session.LocalPlayer;
    }

    static void AdvanceClock(double seconds)
    {
        g_LevelClock += std::int64_t(seconds * double(kLevelClockFrequency) + 0.5);
    }

    // One frame of the stages the levels take part in.
    void Frame(float dt = 1.0f / 60.0f)
    {
        g_FrameDelta = g_Settings.bPaused ? 0.0f : dt;
        AdvanceClock(dt);
        Physics.Update(g_FrameDelta);
        Session.Update();
        Levels.Update();
        AIEngine.Update();
        Factory.PurgeDeadObjects();
    }

    // Errors other than the reports, once in the program, of behaviour kinds and components
    // that are still to be built.
    int RealErrors() const { return Logs.ErrorCount() - Logs.ErrorCount("is not available yet"); }
    std::string FirstError() const
    {
        for (const std::string& line : Logs.Lines())
        {
            if (line.find("ERROR") != std::string::npos &&
                line.find("is not available yet") == std::string::npos)
            {
                return line;
            }
        }
        return {};
    }

    static NMath::Vector3 PositionOf(const NObject::CGameObject* object)
    {
        return object->Get<NObject::TransformComponent>()->GetPosition();
    }

    // The objects of the level whose base name is this.
    static std::vector<NObject::CGameObject*> ObjectsNamed(const CLevel& level,
                                                           const std::string& base)
    {
        std::vector<NObject::CGameObject*> found;
        for (NObject::CGameObject* object : level.GetObjects())
        {
            if (NObject::CGameObject::GetBaseName(*object) == base)
            {
                found.push_back(object);
            }
        }
        return found;
    }

    CTempFolder Folder{true};
    LogCapture Logs;
    CRendererOnWindow Renderer;
    NGraphics::CGraphics* Graphics = nullptr;
    CPhysicsEngine Physics;
    std::unique_ptr<CSoundEngine> Sound;
    CAIEngine AIEngine;
    CLevelPurgeConsumers Consumers;
    CObjectFactory Factory;
    CTestLevelHost Host;
    CGameLogic Logic;
    CSession Session;
    std::unique_ptr<CLevelManager> LevelsOwned = std::make_unique<CLevelManager>();
    CLevelManager& Levels = *LevelsOwned;
};
} // namespace KovTest
