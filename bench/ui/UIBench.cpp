// One frame of the user interface with a tree of 500 controls (25 panels of 19 buttons,
// made by the factories with the game's own definitions): ten mouse steps through the UI
// manager's Update, one of them pressing and a later one releasing the left button over a
// button (a click), every move, press and release dispatched through the tree; then the tree
// drawn through the UI sprite batch, finished on the GL. The baseline does the same work the
// plainest way: the same 500 rectangles in a flat array, hit-tested front to back for each
// message, each button's colour chosen from the pointer and the held button, and the
// rectangles drawn as raw textured quads in one draw call.
//
// Before timing, both sides run the frame from the same start and must agree on the button
// clicked, every button's colour and the picture. Whole frames are timed by the wall clock
// (ratio ui_frame); the main thread's CPU time alone is reported as ui_frame_cpu.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "core/MathHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"
#include "physics/PhysicsComponentReaders.h"
#include "platform/InputState.h"
#include "platform/testing/RawQuadBatch.h"
#include "support/Ratios.h"
#include "support/ThreadCpuTime.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/RendererOnWindow.h"
#include "tests/support/RendererPurgeConsumers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kPanelColumns = 5, kPanelRows = 5;
constexpr int kButtonColumns = 5, kButtonsPerPanel = 19;
constexpr std::uint32_t kPanelColour = 0xFF303848;
constexpr std::uint32_t kNormal = 0xFFFFFFFF, kHover = 0xFF1EBFFF, kPressed = 0xFF1EBFFF;
const char* const kTexture = "ui_window.png";

// Playing in the editor, where the pointer moves over the controls (the title's logos would
// take the pointer back to the top of the screen).
class CBenchApplication final : public IApplication
{
public:
    int GetState() const override { return 3; }
    void SetGameState(int) override {}
};

// One mouse step of the frame: the movement, and the left button held after it.
struct SStep
{
    int dx, dy;
    bool left;
};
// From the pointer's start (640, 200): across several panels, pressing on a button and
// releasing on the same button.
constexpr SStep kSteps[] = {
    {-300, -100, false}, {40, 20, false},  {40, 20, false},   {37, 13, false}, {0, 0, true},
    {1, 1, true},        {100, 60, false}, {-101, -61, true}, {0, 0, false},   {250, 300, false}};

// The baseline's control: a rectangle, whether it is a button, and its state.
struct SFlatRect
{
    float x, y, w, h;
    bool button;
    bool held = false;
    std::uint32_t colour = kPanelColour;

    bool Hit(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct SScene
{
    KovTest::CRendererOnWindow Renderer;
    NGraphics::CGraphics* Graphics = nullptr;
    CBenchApplication App;
    KovTest::CRendererPurgeConsumers Consumers;
    std::unique_ptr<CObjectFactory> Factory;
    std::unique_ptr<CUIManager> Manager;
    NPlatform::CInputState Input;
    std::vector<NInterface::CButtonControl*> Buttons;
    std::unique_ptr<NPlatform::CRawQuadBatch> Raw;
    NPlatform::TexturePtr Texture;
    // The baseline: panels first, then buttons; searched front (the back of the array) first.
    std::vector<SFlatRect> Flat;
    std::vector<NPlatform::RawQuad> Quads;
    NMath::Vector2 FlatMouse;
    int FlatClicked = -1, FlatPressed = -1;
    int Clicks = 0;
    bool Ready = false;
    std::string Problem;

    SScene()
    {
        std::filesystem::current_path(std::string(KOV_SOURCE_DIR) + "/data");
        InitGlobalSettings();
        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bEditorMode = true;
        g_Settings.bPlayCamera = false;
        g_pApplication = &App;
        std::string error;
        const KovTest::RendererStart started = Renderer.Start("UI bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            Problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        Graphics = Renderer.Graphics();
        g_Settings.uScreenWidth = kWidth;
        g_Settings.uScreenHeight = kHeight;
        Factory = std::make_unique<CObjectFactory>();
        Factory->SetPurgeConsumers(&Consumers);
        NObjectReaders::RegisterPhysicsComponentReaders(Factory->GetDefinitionReader());
        NGraphics::RegisterMeshComponentReader(Factory->GetDefinitionReader());
        NGraphics::RegisterSpriteComponentReader(Factory->GetDefinitionReader());
        g_pObjectFactory = Factory.get();
        for (const char* name : {"UIWindow", "MousePointer", "ScrollBarArrow"})
        {
            if (Factory->LoadDefinitionFile(std::string(CObjectFactory::kDefinitionFolder) + name +
                                            ".xml") < 0)
            {
                Problem = std::string("no definition ") + name;
                return;
            }
        }
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        Manager->SetInputState(&Input);
        Manager->Init();
        Texture = Graphics->GetTexture(kTexture);
        if (!Texture || !Manager->MousePointer)
        {
            Problem = "no UI picture or mouse pointer";
            return;
        }
        Build();
        Factory->PurgeDeadObjects();
        Raw = std::make_unique<NPlatform::CRawQuadBatch>(Graphics->GetDevice());
        Ready = true;
    }

    ~SScene()
    {
        Raw.reset();
        Texture.reset();
        g_pUIManager = nullptr;
        Manager.reset();
        if (Factory)
        {
            Factory->Shutdown();
        }
        g_pObjectFactory = nullptr;
        Factory.reset();
        Renderer.Stop();
        g_pApplication = nullptr;
    }

    void Build()
    {
        const float panelW = 1.0f / kPanelColumns, panelH = 1.0f / kPanelRows;
        const float buttonW = 0.9f / kButtonColumns, buttonH = 0.18f;
        for (int p = 0; p < kPanelColumns * kPanelRows; ++p)
        {
            NInterface::CWindowControl* panel = NInterface::CreateWindowControl(
                nullptr, {float(p % kPanelColumns) * panelW, float(p / kPanelColumns) * panelH},
                {panelW * 0.98f, panelH * 0.98f}, kPanelColour,
                Factory->CreateObject(NInterface::kWindowDefinition), false, -1.0f, 0.0f, true);
            Flat.push_back({panel->AbsolutePosition.x, panel->AbsolutePosition.y,
                            panel->AbsoluteSize.x, panel->AbsoluteSize.y, false});
            for (int b = 0; b < kButtonsPerPanel; ++b)
            {
                NInterface::CButtonControl* button = NInterface::CreateButtonControl(
                    panel,
                    {0.05f + float(b % kButtonColumns) * (buttonW + 0.0f),
                     0.05f + float(b / kButtonColumns) * 0.23f},
                    Factory->CreateObject(NInterface::kWindowDefinition), "", false, true,
                    buttonW * 0.9f, buttonH);
                Buttons.push_back(button);
            }
        }
        for (const NInterface::CButtonControl* button : Buttons)
        {
            Flat.push_back({button->AbsolutePosition.x, button->AbsolutePosition.y,
                            button->AbsoluteSize.x, button->AbsoluteSize.y, true});
        }
        // The pointer's picture is not part of the comparison.
        NObject::CSpriteComponent::Of(*Manager->MousePointer)->Visible = false;
    }

    // Both sides start every frame from the same place: the pointer at (640, 200), nothing
    // held.
    void Restart()
    {
        Manager->InputActive = true;
        // As in the game, where every game state sets it: panels do not follow the mouse.
        Manager->DragLock = true;
        Manager->MousePosition = {640.0f, 200.0f};
        FlatMouse = {640.0f, 200.0f};
        Feed(0, 0, false);
        Feed(0, 0, false);
    }

    void Feed(int dx, int dy, bool left)
    {
        NPlatform::SMouseState mouse;
        mouse.X = dx;
        mouse.Y = dy;
        mouse.Buttons[0] = left ? NPlatform::kHeld : 0;
        std::uint8_t keys[NKey::kCount] = {};
        Input.SetStateForTest(keys, mouse);
    }

    void BeginFrame()
    {
        NPlatform::CRenderDevice& device = Graphics->GetDevice();
        device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1.0f, 0);
        device.BeginScene();
    }

    void EndFrame()
    {
        NPlatform::CRenderDevice& device = Graphics->GetDevice();
        device.EndScene();
        device.Finish();
    }

    void OursFrame()
    {
        Restart();
        for (const SStep& step : kSteps)
        {
            Feed(step.dx, step.dy, step.left);
            Manager->Update();
        }
        BeginFrame();
        Manager->RenderUserInterface();
        EndFrame();
    }

    // The first rectangle under the point, front first (buttons lie over their panels).
    int FlatHit() const
    {
        for (std::size_t i = Flat.size(); i-- > 0;)
        {
            if (Flat[i].Hit(FlatMouse.x, FlatMouse.y))
            {
                return int(i);
            }
        }
        return -1;
    }

    void BaselineFrame()
    {
        FlatMouse = {640.0f, 200.0f};
        FlatClicked = FlatPressed = -1;
        bool wasDown = false;
        for (const SStep& step : kSteps)
        {
            FlatMouse.x += float(step.dx);
            FlatMouse.y += float(step.dy);
            ClampToScreen(FlatMouse.x, FlatMouse.y);
            if (step.dx != 0 || step.dy != 0)
            {
                benchmark::DoNotOptimize(FlatHit());
            }
            if (step.left && !wasDown)
            {
                FlatPressed = FlatHit();
                if (FlatPressed >= 0)
                {
                    Flat[std::size_t(FlatPressed)].held = true;
                }
            }
            if (!step.left && wasDown)
            {
                const int hit = FlatHit();
                if (hit >= 0 && Flat[std::size_t(hit)].button)
                {
                    FlatClicked = hit;
                }
                for (SFlatRect& rect : Flat)
                {
                    rect.held = false;
                }
            }
            wasDown = step.left;
        }
        Quads.clear();
        for (SFlatRect& rect : Flat)
        {
            if (rect.button)
            {
                rect.colour = !rect.Hit(FlatMouse.x, FlatMouse.y) ? kNormal
                              : rect.held                         ? kPressed
                                                                  : kHover;
            }
            Quads.push_back({rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, 0.0f, 0.0f, 1.0f,
                             1.0f, rect.colour});
        }
        BeginFrame();
        Raw->Draw(Quads, *Texture);
        EndFrame();
    }

    // One frame of each: the same click, the same colours, the same picture.
    bool Agree()
    {
        for (NInterface::CButtonControl* button : Buttons)
        {
            button->Clicked = false;
        }
        OursFrame();
        const KovTest::SBackBuffer ours(Graphics->GetDevice());
        BaselineFrame();
        const KovTest::SBackBuffer baseline(Graphics->GetDevice());
        int oursClicked = -1;
        for (std::size_t i = 0; i < Buttons.size(); ++i)
        {
            if (Buttons[i]->Clicked)
            {
                if (oursClicked >= 0)
                {
                    Problem = "more than one button was clicked";
                    return false;
                }
                oursClicked = int(i + kPanelColumns * kPanelRows);
            }
            if (Buttons[i]->Color != Flat[i + kPanelColumns * kPanelRows].colour)
            {
                Problem = "button " + std::to_string(i) + " has another colour";
                return false;
            }
        }
        if (oursClicked < 0 || oursClicked != FlatClicked)
        {
            Problem = "the two sides clicked different buttons: " + std::to_string(oursClicked) +
                      " and " + std::to_string(FlatClicked);
            return false;
        }
        std::size_t differing = 0, lit = 0;
        for (int y = 0; y < ours.height; ++y)
        {
            for (int x = 0; x < ours.width; ++x)
            {
                const std::uint8_t* a = ours.At(x, y);
                const std::uint8_t* b = baseline.At(x, y);
                int most = 0;
                for (int c = 0; c < 3; ++c)
                {
                    most = std::max(most, std::abs(int(a[c]) - int(b[c])));
                }
                differing += most > 24;
                lit += (a[0] | a[1] | a[2]) != 0;
            }
        }
        // The same rectangles rasterised two ways differ on a few edge pixels at most.
        if (lit < std::size_t(ours.width * ours.height / 2) || differing > lit / 100)
        {
            Problem = "the pictures differ: " + std::to_string(differing) + " of " +
                      std::to_string(lit) + " lit pixels";
            return false;
        }
        return true;
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

using KovBench::ThreadCpuSeconds;

template <bool Ours>
void BM_UIFrame(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.Ready)
    {
        state.SkipWithError(scene.Problem.c_str());
        return;
    }
    if (!scene.Agree())
    {
        std::fprintf(stderr, "UI bench: %s\n", scene.Problem.c_str());
        std::exit(1);
    }
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        if (Ours)
        {
            scene.OursFrame();
        }
        else
        {
            scene.BaselineFrame();
        }
        state.SetIterationTime(ThreadCpuSeconds() - start); // the "Cpu" registrations
    }
}
} // namespace

BENCHMARK_TEMPLATE(BM_UIFrame, true)
    ->Name("BM_UIFrame")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_UIFrame, false)
    ->Name("BM_UIFrameBaseline")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_UIFrame, true)
    ->Name("BM_UIFrameCpu")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_TEMPLATE(BM_UIFrame, false)
    ->Name("BM_UIFrameBaselineCpu")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
KOV_BENCH_RATIO("ui_frame", "BM_UIFrame/real_time", "BM_UIFrameBaseline/real_time");
KOV_BENCH_RATIO("ui_frame_cpu", "BM_UIFrameCpu/manual_time", "BM_UIFrameBaselineCpu/manual_time");
