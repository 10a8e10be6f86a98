#pragma once
// Support for the user interface's tests.
//
// CProbeControl: a bare control that records which handlers ran, for the tree's routing.
// UITreeTest: a UI manager (not started: no pointer, no renderer) published as
// g_pUIManager with a root window of its own, the screen 800 x 600, and a fake application.
// UIRendererTest: the same on a real renderer (a hidden window) with the object factory
// reading the game's own definitions, so that the factories make the controls' pictures and
// fonts as in the game. Needs a display (a private Xvfb when DISPLAY is not set).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "interface/UIControl.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"
#include "physics/PhysicsComponentReaders.h"
#include "platform/InputState.h"
#include "support/LogCapture.h"
#include "support/RendererOnWindow.h"
#include "support/RendererPurgeConsumers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KovTest
{
class CProbeControl final : public NInterface::CUIControl
{
public:
    explicit CProbeControl(std::int32_t id, const char* name = "") : Name(name)
    {
        Id = id;
        Visible = true;
    }

    void Render() override
    {
        Calls.push_back("render");
        RenderChildren();
    }
    void OnMouseMove(const NInterface::SUIMessage&) override { Calls.push_back("move"); }
    void OnMouseDown(const NInterface::SUIMessage&) override { Calls.push_back("down"); }
    void OnMouseUp(const NInterface::SUIMessage&) override { Calls.push_back("up"); }
    void OnKey(const NInterface::SUIMessage& message) override
    {
        Calls.push_back("key " + std::to_string(message.Code()));
    }
    void OnMessage5(const NInterface::SUIMessage&) override { Calls.push_back("5"); }
    void OnResetDevice() override
    {
        Calls.push_back("reset");
        UpdateLayout();
    }
    void OnLostDevice() override { Calls.push_back("lost"); }

    void Place(float x, float y, float w, float h)
    {
        AbsolutePosition = {x, y};
        AbsoluteSize = {w, h};
    }
    bool Heard(const std::string& call) const
    {
        return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
    }

    std::string Name;
    std::vector<std::string> Calls;
};

class CFakeApplication final : public IApplication
{
public:
    int GetState() const override { return State; }
    void SetGameState(int state) override
    {
        State = state;
        States.push_back(state);
    }
    int State = 1;
    std::vector<int> States;
};

// Mouse and key states for the UI manager's Update.
class CFakeInput
{
public:
    // The next frame's snapshot: movement, wheel and whether the left button is held.
    void Next(int dx, int dy, bool left, int wheel = 0)
    {
        NPlatform::SMouseState mouse;
        mouse.X = dx;
        mouse.Y = dy;
        mouse.Wheel = wheel;
        mouse.Buttons[0] = left ? NPlatform::kHeld : 0;
        std::uint8_t keys[NKey::kCount] = {};
        State.SetStateForTest(keys, mouse);
    }
    NPlatform::CInputState State;
};

class UITreeTest : public ::testing::Test
{
protected:
    UITreeTest()
    {
        InitGlobalSettings();
        g_Settings.uScreenWidth = 800;
        g_Settings.uScreenHeight = 600;
        g_FrameDelta = 0.0f;
        g_pApplication = &App;
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        // The title is over: the controls' tests run beside the main menu, not the logos.
        Manager->CurrentLogo = g_LogoCount;
        auto root = std::make_unique<NInterface::CWindowControl>();
        root->Id = Manager->TakeNextControlId();
        root->Kind = NInterface::CWindowControl::KIND_ROOT;
        root->RelativeSize = {1.0f, 1.0f};
        root->UpdateLayout();
        Manager->RootWindow = root.get();
        Manager->Controls.push_back(std::move(root));
        Manager->SetInputState(&Input.State);
    }
    ~UITreeTest() override
    {
        g_pUIManager = nullptr;
        Manager.reset();
        g_pApplication = nullptr;
        g_FrameDelta = 0.0f;
    }

    // A probe owned by the manager, a child of the parent (the root when null).
    CProbeControl* Probe(const char* name, float x, float y, float w, float h,
                         NInterface::CUIControl* parent = nullptr)
    {
        auto* probe = new CProbeControl(Manager->TakeNextControlId(), name);
        probe->Place(x, y, w, h);
        NInterface::AddChild(parent ? parent : Manager->RootWindow, probe);
        Manager->AdoptControl(probe);
        return probe;
    }

    void MouseAt(float x, float y) { Manager->MousePosition = {x, y}; }
    bool Send(const NInterface::SUIMessage& message) { return Manager->SendMessage(message); }
    bool Press()
    {
        return Send(NInterface::SUIMessage::ButtonMessage(NInterface::UI_BUTTON_DOWN, 0));
    }
    bool Release()
    {
        return Send(NInterface::SUIMessage::ButtonMessage(NInterface::UI_BUTTON_UP, 0));
    }

    LogCapture Log;
    CFakeApplication App;
    CFakeInput Input;
    std::unique_ptr<CUIManager> Manager;
};

class UIRendererTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        InitGlobalSettings();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(KOV_SOURCE_DIR) / "data" / "Assets",
                                     Folder.Path() / "Assets");
        LinkGameData();
        g_Settings.bWidescreen = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bDebugdraw = false;
        g_pApplication = &App;
        std::string error;
        const RendererStart started = Renderer.Start("ui test", kWidth, kHeight, error);
        if (started == RendererStart::NoDisplay)
        {
            GTEST_SKIP() << "no display: " << error;
        }
        ASSERT_EQ(started, RendererStart::Ok) << error;
        Graphics = Renderer.Graphics();
        g_Settings.uScreenWidth = kWidth;
        g_Settings.uScreenHeight = kHeight;
        Factory = std::make_unique<CObjectFactory>();
        Factory->SetPurgeConsumers(&Consumers);
        NObjectReaders::RegisterPhysicsComponentReaders(Factory->GetDefinitionReader());
        NGraphics::RegisterMeshComponentReader(Factory->GetDefinitionReader());
        NGraphics::RegisterSpriteComponentReader(Factory->GetDefinitionReader());
        g_pObjectFactory = Factory.get();
        ASSERT_TRUE(Factory->LoadDefinitions());
        g_FrameDelta = 1.0f / 60.0f;
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        Manager->CurrentLogo = g_LogoCount;
        Manager->SetInputState(&Input.State);
        ASSERT_TRUE(Manager->Init());
        // The definitions' reports (components of other subsystems) are not the test's.
        Log.Clear();
    }

    void TearDown() override
    {
        g_pUIManager = nullptr;
        Manager.reset();
        if (Factory)
        {
            Factory->Shutdown();
        }
        g_pObjectFactory = nullptr;
        Factory.reset();
        Renderer.Stop();
        Graphics = nullptr;
        g_pApplication = nullptr;
        g_FrameDelta = 0.0f;
    }

    // "Game Data" in the test's folder: the game's own.
    virtual void LinkGameData()
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(KOV_SOURCE_DIR) / "data" /
                                                      "Game Data",
                                                  Folder.Path() / "Game Data");
    }

    // One frame: the mouse, the UI stage, the purge, the renderer (which draws the UI).
    void Frame(int dx = 0, int dy = 0, bool left = false, int wheel = 0)
    {
        Input.Next(dx, dy, left, wheel);
        Manager->Update();
        Factory->PurgeDeadObjects();
        Graphics->RenderFrame();
    }

    // Moves the pointer to the point (input active) through the mouse's movement.
    void PointAt(float x, float y)
    {
        Manager->InputActive = true;
        const NMath::Vector2 from = Manager->MousePosition;
        Frame(int(x - from.x), int(y - from.y), HeldLeft);
    }
    void Click()
    {
        HeldLeft = true;
        Frame(0, 0, true);
        HeldLeft = false;
        Frame(0, 0, false);
    }

    NPlatform::CRenderDevice& Device() { return Graphics->GetDevice(); }
    std::uint32_t Pixel(int x, int y) { return BackBufferPixel(Device(), x, y); }

    CTempFolder Folder{true};
    LogCapture Log;
    CFakeApplication App;
    CFakeInput Input;
    CRendererOnWindow Renderer;
    NGraphics::CGraphics* Graphics = nullptr;
    CRendererPurgeConsumers Consumers;
    std::unique_ptr<CObjectFactory> Factory;
    std::unique_ptr<CUIManager> Manager;
    bool HeldLeft = false;
};
} // namespace KovTest
