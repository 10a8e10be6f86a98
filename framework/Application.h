#pragma once
// The one application object. It holds every manager by value (the network object through
// an owning pointer, made only when a role is chosen), publishes a global pointer to each at
// start-up, runs start-up in its fixed order, the main loop and its frames, and owns the game
// state (1 main menu, 2 session joined, 3 playing), the pause switch and the profiler slots.
//
// Members are destroyed in the reverse order of their declaration. The error log and the
// console come first, so that they outlive every manager and reports from the managers'
// shutdown still reach them.

#include "ai/AIEngine.h"
#include "core/Globals.h"
#include "editor/Editor.h"
#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/FrameStages.h"
#include "framework/Input.h"
#include "framework/MainLoop.h"
#include "framework/ManagerPurgeConsumers.h"
#include "framework/SoundListener.h"
#include "framework/StartupSequence.h"
#include "framework/Window.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "game/LevelHost.h"
#include "game/LevelManager.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "graphics/AnimationCallback.h"
#include "graphics/Graphics.h"
#include "interface/Hud.h"
#include "interface/MenuHost.h"
#include "interface/PauseMenuWindow.h"
#include "interface/UIManager.h"
#include "network/NetPImple.h"
#include "object/ObjectFactory.h"
#include "physics/PhysicsEngine.h"
#include "platform/IntervalTimer.h"
#include "sound/SoundEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CApplication : public IApplication,
                     private IStartupTarget,
                     private IFrameTarget,
                     private IMainLoopTarget,
                     private IGameHost,
                     private ILevelHost,
                     private NInterface::IMenuHost
{
public:
    CApplication();
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Start-up in its fixed order (framework/StartupSequence.h); false at the first failure,
    // which has been reported.
    bool Init();
    // The main loop, until the window closes.
    void Run();

    // Game state switch: 1 main menu, 2 session joined, 3 playing; other values only set it.
    void SetGameState(int state) override;
    void ApplyStartingState();
    void ReturnToMainMenu() override;
    void RestartLevel() override;
    void TogglePause() override;
    void OpenPauseMenu();
    void ClosePauseMenu();

    // Seconds since the last frame start; writes g_FrameDelta (0 while paused).
    float UpdateFrameTime() override;
    // One frame of stages.
    void RunFrame() override;
    void ShowProfiler();

    // Start-up step 2: the g_p* pointers to the members.
    void PublishGlobals();

    // Reads "Game Data/KOV.ini" into g_Settings and the level lists; problems are kept and
    // logged once the log is open.
    void LoadSettings();

    int GetState() const override { return State; }
    bool IsRunning() override { return Running; }
    const std::vector<std::string>& GetLevelOrder() const { return LevelOrder; }
    const std::vector<std::string>& GetLevelTransitions() const { return LevelTransitions; }
    NInterface::CPauseMenuWindow* GetPauseMenu() const { return PauseMenu; }
    std::unique_ptr<NNetwork::CNetPImple>& GetNetwork() { return Network; }
    float (&GetProfilerSlots())[kProfilerSlotCount] { return ProfilerSlots; }

private:
    // Nulls every global manager pointer once the last member is gone.
    struct SGlobalsGuard
    {
        ~SGlobalsGuard();
    };

    bool RunStartupStep(EStartupStep step) override;
    void ShowFatalError(const std::string& text) override;

    bool IsWindowOpen() override;
    void SleepOneMillisecond() override;
    void RunFrameStage(EFrameStage stage) override;
    std::int64_t Counter() override;
    std::int64_t CounterFrequency() override;

    void PumpMessages() override;
    void StampFrameStart() override;
    void Sleep(float seconds) override;

    // What gameplay asks of the application and the layers above it
    // (ApplicationGameHost.cpp).
    int GetGameState() const override { return State; }
    void EndProgram() override { Running = false; }
    void EnterPlayingState() override;
    bool IsConsoleOpen() const override;
    bool IsModalWindowShown() const override;
    bool IsLevelTransitionRunning() const override;
    void AddHudSplats(int count, std::uint32_t colour, float factor) override;
    void ClearEditorSelection() override;
    const NPlatform::CInputState& GetInputState() const override;
    NMath::Vector2 GetMouseLookDelta() const override;
    void SetControlledObject(NObject::CGameObject* object) override;
    IGameNetwork* GetGameNetwork() override;
    // What the level manager asks of the layers above gameplay (ApplicationLevelHost.cpp);
    // the game state and the transition's flag answer both hosts.
    void StartLevelTransition(std::uint32_t color, bool showLoading) override;
    void DropAllSplats() override;
    void DisableEditor() override;
    void RestartFrameTimer() override;
    void ClearMouseMovement() override;
    // What the menus ask of the application (ApplicationMenuHost.cpp).
    void ToggleFullscreen() override;
    void Quit() override;
    std::uint32_t GetOwnAddress() const override;
    // Test hook of the end-to-end player test (KOV_TEST_PLAYER with the test scene): the
    // local player joins and plays on the test scene's floor.
    void StartTestScenePlayer();

    void HidePointerSprite();
    // Print Screen: the camera's click and the renderer's screenshot of the frame just shown.
    void TakeScreenshot();
    // Start-up's registration of every subsystem's component readers with the factory.
    void RegisterComponentReaders();
    // The visible flag of the object's graphics component; false when the object or its
    // graphics component is missing.
    static bool SetGraphicsVisible(NObject::CGameObject* object, bool visible);

    SGlobalsGuard GlobalsGuard;
    int State = 0;
    bool LevelStarted = false;
    CDebuggingSystem ErrorLog;
    CConsole Console;
    NWindow::CWindow Window;
    NGraphics::CGraphics Graphics;
    CParticleManager Particles;
    CInput Input;
    CPhysicsEngine Physics;
    CAIEngine AIEngine;
    CSoundEngine Sound;
    std::unique_ptr<NNetwork::CNetPImple> Network;
    // What the factory's purge hands new objects to: the managers above (declared before the
    // factory, so that it outlives the factory's shutdown).
    CManagerPurgeConsumers PurgeConsumers;
    CObjectFactory ObjectFactory;
    CLevelManager LevelManager;
    CGameLogic GameLogic;
    CUIManager UIManager;
    CHud Hud;
    CSession Session;
    // The sound system hears from the camera, moving with the local player.
    CSoundListener SoundListener{Graphics.GetCamera(), Session};
    CEditor Editor;
    GameObjectList ObjectList;
    NGraphics::CAnimationCallback AnimationCallback;
    CTimer FrameTimer;
    std::vector<std::string> LevelOrder;
    std::vector<std::string> LevelTransitions;
    // Not owned: the UI manager owns the open pause menu as its modal window.
    NInterface::CPauseMenuWindow* PauseMenu = nullptr;
    float ProfilerSlots[kProfilerSlotCount] = {};
    std::string ClassName = "Quorvix";
    std::string Title = "Pallidor";
    bool Running = false;
    std::vector<std::string> SettingsMessages;
};
