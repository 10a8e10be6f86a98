#include "framework/Application.h"

#include "ai/AIComponentReader.h"
#include "ai/CreditsTestHook.h"
#include "ai/SceneBehavioursTestHook.h"
#include "core/GameSettings.h"
#include "core/ReportHelpers.h"
#include "editor/EditorCommandTable.h"
#include "framework/AIDebugInput.h"
#include "framework/AIGameServices.h"
#include "framework/GameReportSink.h"
#include "framework/GameWeaponInput.h"
#include "framework/Profiler.h"
#include "framework/SettingsFile.h"
#include "game/BuffComponent.h"
#include "game/ParticleComponents.h"
#include "game/WeaponComponent.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TestScene.h"
#include "graphics/TextManager.h"
#include "interface/MenuTrace.h"
#include "interface/UITestWindow.h"
#include "network/Network.h"
#include "physics/PhysicsComponentReaders.h"
#include "platform/DebugOutput.h"
#include "platform/Events.h"
#include "platform/RandomHelpers.h"
#include "platform/Timer.h"
#include "sound/SoundComponentReader.h"

#include <cstdlib>

CApplication::SGlobalsGuard::~SGlobalsGuard()
{
    if (GetReportSink() == &GameReportSink())
    {
        InstallReportSink(nullptr);
    }
    g_pWindow = nullptr;
    g_pGraphics = nullptr;
    g_pParticles = nullptr;
    g_pInput = nullptr;
    g_pPhysics = nullptr;
    g_pAIEngine = nullptr;
    g_pSound = nullptr;
    g_ppNetwork = nullptr;
    g_pObjectFactory = nullptr;
    g_pDebug = nullptr;
    g_pConsole = nullptr;
    g_pLevelManager = nullptr;
    g_pGameLogic = nullptr;
    g_pUIManager = nullptr;
    g_pHud = nullptr;
    g_pSession = nullptr;
    g_pEditor = nullptr;
    g_pObjectList = nullptr;
    g_pAnimationCallback = nullptr;
}

CApplication::CApplication()
{
    ObjectFactory.SetPurgeConsumers(&PurgeConsumers);
}

CApplication::~CApplication()
{
    // The renderer is destroyed last, long after the object factory; the game objects it
    // refers to (the camera's object, the render lists) must be let go while they exist.
    Graphics.ReleaseObjectReferences();
    Graphics.SetHudSplats(nullptr);
    // The machines' client data refer to objects (and mark the objects they made dead when
    // they go): every machine forgets its clients while the factory is still there.
    AIEngine.Shutdown();
    InstallAIGameServices(nullptr);
    Input.Release();
    // The UI manager owns the pause menu; this pointer must not outlive it.
    PauseMenu = nullptr;
}

void CApplication::PublishGlobals()
{
    InstallReportSink(&GameReportSink());
    g_pWindow = &Window;
    g_pGraphics = &Graphics;
    g_pParticles = &Particles;
    g_pInput = &Input;
    g_pPhysics = &Physics;
    g_pAIEngine = &AIEngine;
    g_pSound = &Sound;
    g_ppNetwork = &Network;
    g_pObjectFactory = &ObjectFactory;
    g_pDebug = &ErrorLog;
    g_pConsole = &Console;
    g_pLevelManager = &LevelManager;
    g_pGameLogic = &GameLogic;
    g_pUIManager = &UIManager;
    g_pHud = &Hud;
    g_pSession = &Session;
    g_pEditor = &Editor;
    g_pObjectList = &ObjectList;
    g_pAnimationCallback = &AnimationCallback;
    GameLogic.SetHost(this);
    Session.SetHost(this);
    Editor.SetHost(this);
    // The popup menus' entries run the editor's commands.
    UIManager.SetMenuResponseLookup(&NEditor::FindEditorCommand);
    LevelManager.SetHost(this);
}

void CApplication::LoadSettings()
{
    ApplySettingsPresets(g_Settings);
    SSettingsTarget target{g_Settings, LevelOrder, LevelTransitions, SettingsMessages};
    LoadSettingsFile(kSettingsPath, target);
}

bool CApplication::Init()
{
    return RunStartup(*this);
}

bool CApplication::RunStartupStep(EStartupStep step)
{
    switch (step)
    {
    case EStartupStep::LoadSettings:
        LoadSettings();
        return true;
    case EStartupStep::PublishGlobals:
        PublishGlobals();
        return true;
    case EStartupStep::ErrorLog:
        return ErrorLog.Init();
    case EStartupStep::Console:
        // Test hook: the end-to-end tests read the console's lines from this file.
        if (const char* mirror = std::getenv("KOV_CONSOLE_LOG"))
        {
            Console.MirrorTo(mirror);
        }
        return Console.Init();
    case EStartupStep::DeferredReports:
        for (const std::string& message : SettingsMessages)
        {
            LogError(message);
        }
        SettingsMessages.clear();
        if (!ErrorLog.IsFileOpen())
        {
            ConsolePrint("Errors.txt cannot be written: reports go to the console and stderr");
        }
        return true;
    case EStartupStep::Window:
        return Window.Create(ClassName, Title) != nullptr;
    case EStartupStep::Graphics:
        if (!Graphics.InitOnWindow(Window.GetHandle()))
        {
            return false;
        }
        // The collision shapes draw themselves through the renderer.
        Physics.SetDebugDrawer(&Graphics);
        return true;
    case EStartupStep::Input:
        return Input.Init();
    case EStartupStep::Physics:
        return Physics.Init();
    case EStartupStep::Sound:
        Sound.SetListenerSource(&SoundListener);
        return Sound.Init();
    case EStartupStep::Network:
        // No network object until the console picks a role: nothing to start.
        return !Network || Network->Init();
    case EStartupStep::AIEngine:
        AIEngine.SetDebugInput(&GetAIDebugInput());
        InstallAIGameServices(&FrameTimer);
        return AIEngine.Init();
    case EStartupStep::ObjectFactory:
        RegisterComponentReaders();
        InstallGameWeaponInput();
        return ObjectFactory.Init();
    case EStartupStep::MainMenuState:
        State = 1;
        return true;
    case EStartupStep::PreloadTextures:
        Graphics.PreloadTextures();
        return true;
    case EStartupStep::UI:
        UIManager.SetInputState(&Input);
        // A dialog the UI manager closes or replaces may be the pause menu (the editor
        // closes the modal window): its pointer must not outlive it.
        UIManager.SetModalClosedListener(
            [this](NInterface::CUIWindow* window)
            {
                if (window == PauseMenu)
                {
                    PauseMenu = nullptr;
                }
            });
        UIManager.SetMenuHost(this);
        Hud.SetInputState(&Input);
        Hud.HookRenderer();
        return UIManager.Init();
    case EStartupStep::ShowMousePointer:
        UIManager.ShowMousePointer(true);
        return true;
    case EStartupStep::ConsoleBackground:
        return Console.InitBackground();
    case EStartupStep::Camera:
        Graphics.GetCamera().Init();
        return true;
    case EStartupStep::GameLogic:
        return GameLogic.Init();
    case EStartupStep::LevelList:
        LevelManager.LevelOrder = LevelOrder;
        return LevelManager.LoadLevelList();
    case EStartupStep::Particles:
        return Particles.Init(g_Settings.iMaxParticles);
    case EStartupStep::FrameTimer:
        FrameTimer.Restart();
        return true;
    case EStartupStep::StartingState:
        ApplyStartingState();
        // Test hooks: the end-to-end tests' fixed scene, a player on it, the user
        // interface's test window and the credits (all do nothing in the game). They show
        // instead of the title.
        if (NGraphics::BuildTestSceneIfRequested())
        {
            StartTestScenePlayer();
            NAI::StartTestSceneBehavioursIfRequested();
        }
        if (NInterface::OpenTestWindowIfRequested())
        {
            UIManager.SkipTitle();
        }
        NAI::StartTestCreditsIfRequested();
        return true;
    case EStartupStep::PurgeDeadObjects:
        ObjectFactory.PurgeDeadObjects();
        return true;
    case EStartupStep::Running:
        Running = true;
        // For whoever watches the process (the end-to-end tests): every start-up report is
        // in Errors.txt from here on.
        NPlatform::DebugOutput("\nStart-up finished\n");
        return true;
    }
    return false;
}

void CApplication::ShowFatalError(const std::string& text)
{
    ::ShowFatalError(text);
}

void CApplication::Run()
{
    RunMainLoop(*this, g_Settings.fFrameTime);
}

void CApplication::PumpMessages()
{
    NPlatform::SWindowEvent event;
    while (NPlatform::PollWindowEvent(event))
    {
        Window.HandleMessage(event);
    }
}

bool CApplication::IsWindowOpen()
{
    return Window.IsOpen();
}

void CApplication::StampFrameStart()
{
    FrameTimer.Restart();
}

float CApplication::UpdateFrameTime()
{
    const float dt = FrameTimer.GetElapsedSeconds();
    g_FrameDelta = g_Settings.bPaused ? 0.0f : dt;
    return dt;
}

void CApplication::Sleep(float seconds)
{
    NPlatform::SleepSeconds(seconds);
}

void CApplication::RunFrame()
{
    RunFrameStages(*this, ProfilerSlots, Running);
}

void CApplication::SleepOneMillisecond()
{
    NPlatform::SleepMilliseconds(1);
}

std::int64_t CApplication::Counter()
{
    return NPlatform::PerformanceCounter();
}

std::int64_t CApplication::CounterFrequency()
{
    return NPlatform::PerformanceFrequency();
}

void CApplication::RunFrameStage(EFrameStage stage)
{
    switch (stage)
    {
    case EFrameStage::Input:
        Input.Update();
        break;
    case EFrameStage::Console:
        Console.Draw();
        break;
    case EFrameStage::UI:
        UIManager.Update();
        break;
    case EFrameStage::Hud:
        Hud.Update();
        break;
    case EFrameStage::Particles:
        Particles.Update();
        // The objects with particle components (bullets, trails) live on the same clock.
        NGame::UpdateParticleComponents();
        break;
    case EFrameStage::Physics:
        Physics.Update();
        break;
    case EFrameStage::Session:
        Session.Update();
        break;
    case EFrameStage::Level:
        LevelManager.Update();
        break;
    case EFrameStage::Network:
        NNetwork::UpdateNetwork(g_FrameDelta);
        break;
    case EFrameStage::GameLogic:
        GameLogic.Update();
        break;
    case EFrameStage::AI:
        AIEngine.Update();
        break;
    case EFrameStage::Sound:
        Sound.Update();
        break;
    case EFrameStage::ShowProfiler:
        ShowProfiler();
        break;
    case EFrameStage::Editor:
        Editor.Update();
        break;
    case EFrameStage::Render:
        if (Graphics.RenderFrame() && Input.IsKeyPressed(NKey::PrintScreen))
        {
            TakeScreenshot();
        }
        break;
    case EFrameStage::PurgeDeadObjects:
        ObjectFactory.PurgeDeadObjects();
        break;
    }
}

void CApplication::TakeScreenshot()
{
    Sound.PlaySound("camera_click.wav", false, false);
    // The head-up display shows the renderer's notice for three seconds.
    const std::string message = Graphics.TakeScreenshot();
    if (!message.empty())
    {
        Hud.ShowMessage(message, 3.0f);
    }
}

void CApplication::RegisterComponentReaders()
{
    CDefinitionReader& reader = ObjectFactory.GetDefinitionReader();
    NObjectReaders::RegisterPhysicsComponentReaders(reader);
    NObjectReaders::RegisterSoundComponentReader(reader);
    NObjectReaders::RegisterAIComponentReader(reader, AIEngine.GetBehaviorReaders());
    NGraphics::RegisterMeshComponentReader(reader);
    NGraphics::RegisterSpriteComponentReader(reader);
    NGame::RegisterParticleComponentReader(reader);
    NGame::RegisterWeaponComponentReader(reader);
    NGame::RegisterBuffComponentReader(reader);
}

void CApplication::ShowProfiler()
{
    const std::vector<SProfilerRow> rows =
        BuildProfilerRows(ProfilerSlots, g_FrameDelta, g_Settings.uScreenWidth);
    if (g_pTextManager)
    {
        g_pTextManager->ClearLayer(2);
    }
    for (const SProfilerRow& row : rows)
    {
        NGraphics::TextRequest request;
        request.Layer = 2;
        request.Top = row.top;
        request.Right = 1920;
        request.Bottom = 1200;
        request.Font = row.font;
        request.Color = row.color;
        request.Left = row.labelLeft;
        request.Text = row.label;
        NGraphics::QueueText(request);
        request.Left = row.valueLeft;
        request.Text = row.value;
        NGraphics::QueueText(request);
    }
    ClearProfilerSlots(ProfilerSlots);
}

void CApplication::HidePointerSprite()
{
    if (!SetGraphicsVisible(UIManager.MousePointer, false))
    {
        LogError("Unable to get the sprite of the mouse pointer");
    }
}

void CApplication::SetGameState(int state)
{
    State = state;
    NInterface::MenuTrace("state " + std::to_string(state));
    switch (state)
    {
    case 1:
        Graphics.CreateSkybox();
        LevelStarted = false;
        UIManager.DragLock = true;
        g_Settings.bPlayCamera = false;
        Graphics.GetCamera().SetFreeMode(1);
        Graphics.GetCamera().ResetOrientation();
        UIManager.MousePosition = {float(g_Settings.uScreenWidth) * 0.5f,
                                   float(g_Settings.uScreenHeight) * 0.5f};
        UIManager.SetMousePointerPosition(UIManager.MousePosition.x, UIManager.MousePosition.y);
        UIManager.SetMousePointerAnimation("Idle");
        UIManager.InputActive = false;
        HidePointerSprite();
        if (std::getenv("KOV_TEST_SCENE") || std::getenv("KOV_TEST_CREDITS"))
        {
            // The test scene and the test credits stand in the title's and the menu's place:
            // no menu level (whose death sphere would take the scene's moving objects, whose
            // boards would stand behind the crawl) and no logos.
            UIManager.SkipTitle();
        }
        else
        {
            UIManager.EnterMainMenu();
            UIManager.StartTitle();
        }
        if (Hud.Crosshair)
        {
            SetGraphicsVisible(Hud.Crosshair, false);
        }
        break;
    case 2:
        UIManager.DragLock = true;
        UIManager.InputActive = false;
        HidePointerSprite();
        Graphics.CreateSkybox();
        break;
    case 3:
        UIManager.ShowMousePointer(false);
        Graphics.CreateSkybox();
        UIManager.DragLock = true;
        if (!LevelStarted)
        {
            LevelStarted = true;
            Hud.Init();
            LevelManager.StartLevelOrder();
        }
        break;
    default:
        break;
    }
}

void CApplication::ApplyStartingState()
{
    if (g_Settings.sStartingState != "IN_GAME")
    {
        SetGameState(1);
        return;
    }
    const std::uint32_t address = Network ? Network->GetOwnAddress() : 0;
    const std::uint32_t color = BuildColorPalette();
    // Refused with "Local player already exists" when there is one; spawned at once in the
    // playing state.
    Session.AddPlayer(CSession::kLocalPlayerName, true, CSession::kLocalPlayerId, address, color);
    SetGameState(2);
}

void CApplication::ReturnToMainMenu()
{
    if (g_Settings.bPaused)
    {
        g_Settings.bPaused = false;
        ClosePauseMenu();
    }
    Session.ClearPlayers();
    LevelManager.LevelIndex = 0;
    SetGameState(1);
    Sound.ClearPlaylist();
    Sound.QueueSong("song1.mp3");
    Sound.AdvanceSong = true;
}

void CApplication::RestartLevel()
{
    if (g_Settings.bPaused)
    {
        g_Settings.bPaused = false;
        ClosePauseMenu();
    }
    LevelManager.ChangeRequested = true;
    // With an empty level order no level is loaded, and the local player exists only once
    // its objects are spawned.
    if (!LevelManager.HasCurrentLevel() || !Session.LocalPlayer)
    {
        return;
    }
    const std::string name = LevelManager.GetCurrentLevelName();
    if (name == "level1" || name == "level2")
    {
        Session.LocalPlayer->HasGun = false;
    }
}

void CApplication::TogglePause()
{
    g_Settings.bPaused = !g_Settings.bPaused;
    if (g_Settings.bPaused)
    {
        OpenPauseMenu();
    }
    else
    {
        ClosePauseMenu();
    }
}

void CApplication::OpenPauseMenu()
{
    if (!g_Settings.bPaused || PauseMenu)
    {
        return;
    }
    auto menu = std::make_unique<NInterface::CPauseMenuWindow>();
    PauseMenu = menu.get();
    PauseMenu->Create();
    UIManager.SetModalWindow(std::move(menu));
    NInterface::MenuTrace("paused");
    Graphics.GetCamera().SetFreeMode(1);
    UIManager.ShowMousePointer(true);
    if (Hud.Crosshair)
    {
        SetGraphicsVisible(Hud.Crosshair, false);
    }
    if (Session.LocalPlayer)
    {
        SetGraphicsVisible(Session.LocalPlayer->GunObject, false);
    }
}

void CApplication::ClosePauseMenu()
{
    if (g_Settings.bPaused || !PauseMenu)
    {
        return;
    }
    // The UI manager owns the menu: closing the modal window runs the menu's Close and lets
    // the UI manager delete it (the pointer is dropped as the manager lets go of it).
    PauseMenu = nullptr;
    UIManager.CloseModalWindow();
    NInterface::MenuTrace("resumed");
    Graphics.GetCamera().SetFreeMode(0);
    UIManager.InputActive = false;
    HidePointerSprite();
    Hud.ShowCrosshair(true);
    if (Session.LocalPlayer && Session.LocalPlayer->HasGun)
    {
        SetGraphicsVisible(Session.LocalPlayer->GunObject, true);
    }
}
