// The renderer object: the display-mode choice, the video-memory level, start-up with the
// loading screen, the render-target stack, the release-and-restore path of a mode change,
// screenshots and the pass-timing overlay.

#include "support/GraphicsFixture.h"

#include "core/NMath.h"
#include "platform/graphics/Effect.h"

#include <gmock/gmock.h>

using NGraphics::CGraphics;
using NPlatform::DisplayMode;
using NPlatform::TextureFormat;

TEST(DisplayModeChoiceTest, ClosestAreaWinsAndTheFirstOfEqualsStays)
{
    struct Case
    {
        std::vector<DisplayMode> modes;
        int wantedW, wantedH;
        int expected;
    };
    const std::vector<DisplayMode> common = {{640, 480},  {800, 600},   {1024, 768},
                                             {1280, 800}, {1280, 1024}, {1920, 1080}};
    const Case cases[] = {
        {common, 1024, 768, 2},
        {common, 1280, 800, 3},
        {common, 1000, 700, 2},                      // 700000 is closest to 786432
        {common, 4000, 4000, 5},                     // the largest
        {{{1280, 720}, {1024, 900}}, 1000, 1000, 0}, // 921600 and 921600: the first stays
        {{}, 1024, 768, -1},
        {{{16384, 16384}}, 1, 1, -1}, // farther than the starting bound of 100000000
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CGraphics::ChooseClosestMode(c.modes, c.wantedW, c.wantedH), c.expected)
            << c.wantedW << "x" << c.wantedH;
    }
}

TEST(TextureScaleLevelTest, LevelFromMegabytes)
{
    const std::pair<std::uint64_t, std::uint32_t> cases[] = {
        {32, 7},  {64, 3},  {100, 1},   {128, 1}, {200, 0}, {256, 0},
        {257, 0}, {512, 0}, {24000, 0}, {1, 255}, {0, 0}, // no answer: full size, no division
    };
    for (const auto& [megabytes, level] : cases)
    {
        EXPECT_EQ(CGraphics::ComputeTextureScaleLevel(megabytes), level) << megabytes << " MB";
    }
}

TEST_F(GraphicsTest, StartUpShowsTheLoadingScreen)
{
    // The loading screen was presented by Init and the back buffer still holds it: its red
    // splat sits at the top middle, in a 4:3 window the middle of the 1280 x 800 picture.
    EXPECT_GT(LitPixels(0, 0, kWidth, kHeight), kWidth * kHeight / 2);
    const std::uint32_t splat = Pixel(kWidth / 2, kHeight * 280 / 768);
    EXPECT_GT(splat >> 24, 150u);
    EXPECT_LT((splat >> 16) & 0xFF, 100u);
    EXPECT_EQ(g_Settings.uScreenWidth, std::uint32_t(kWidth));
    EXPECT_FLOAT_EQ(g_Settings.fAspectRatio, float(kWidth) / float(kHeight));
    EXPECT_EQ(g_pTextManager, m_Graphics->GetTextManager());
    EXPECT_EQ(Device().GetRenderState(NPlatform::RenderState::ZEnable), 1u);
    EXPECT_EQ(Device().GetRenderState(NPlatform::RenderState::AlphaTestEnable), 1u);
    ASSERT_TRUE(NGraphics::g_pMeshDeclaration);
    EXPECT_EQ(NGraphics::g_pMeshDeclaration->GetStride(), 56);
    EXPECT_EQ(NGraphics::g_pPaintQuadDeclaration->GetStride(), 28);
    EXPECT_EQ(NGraphics::g_pScreenQuadDeclaration->GetStride(), 24);
}

TEST_F(GraphicsTest, RenderTargetStackPushPopAndViewport)
{
    const auto a = m_Graphics->GetRenderTarget("output", TextureFormat::A8R8G8B8);
    const auto b = m_Graphics->GetRenderTarget("ShadowMap", TextureFormat::R32F);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetWidth(), kWidth);
    EXPECT_EQ(b->GetFormat(), TextureFormat::R32F);
    // A second request with another format returns the first target.
    EXPECT_EQ(m_Graphics->GetRenderTarget("output", TextureFormat::R32F), a);

    m_Graphics->PushRenderTarget(a);
    m_Graphics->PushRenderTarget(b);
    EXPECT_EQ(Device().GetRenderTarget(), b);
    m_Graphics->PopRenderTarget();
    EXPECT_EQ(Device().GetRenderTarget(), a);
    m_Graphics->PopRenderTarget();
    EXPECT_EQ(Device().GetRenderTarget(), nullptr);
    m_Graphics->PopRenderTarget(); // empty: the back buffer again, the stack stays empty
    EXPECT_EQ(Device().GetRenderTarget(), nullptr);
    EXPECT_TRUE(m_Graphics->GetRenderTargetStack().empty());

    // Clearing a target leaves the stack and the current target as they were.
    const auto small = Device().CreateTexture(16, 16, 1, TextureFormat::A8R8G8B8, true);
    m_Graphics->PushRenderTarget(a);
    Device().SetViewport({0, 0, 10, 10, 0.0f, 1.0f});
    m_Graphics->ClearRenderTarget(small);
    EXPECT_EQ(Device().GetRenderTarget(), a);
    EXPECT_EQ(m_Graphics->GetRenderTargetStack().size(), 1u);
    // Setting a target resets the viewport to the whole target.
    EXPECT_EQ(Device().GetViewport().width, kWidth);
    m_Graphics->ResetRenderTargets();
    EXPECT_TRUE(m_Graphics->GetRenderTargetStack().empty());
    EXPECT_EQ(Device().GetRenderTarget(), nullptr);
}

TEST_F(GraphicsTest, TargetsShareTheBackBufferDepth)
{
    std::string errors;
    auto effect = NPlatform::CEffect::CreateFromText(Device(), R"(
parameter float4 Color;
vertex VS <<< void main() { gl_Position = inPosition; } >>>
fragment FS <<< void main() { FragColor = Color; } >>>
technique T { pass P { vertex = VS; fragment = FS; CullMode = NONE; ZFunc = LESS; } }
)",
                                                     "t.fx", errors);
    ASSERT_TRUE(effect) << errors;
    const NPlatform::CVertexDeclaration declaration(
        {{0, NPlatform::VertexElementType::Float3, NPlatform::VertexUsage::Position}});
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    const auto draw = [&](const NMath::Vector4& color)
    {
        effect->SetVector("Color", color);
        unsigned passes = 0;
        effect->Begin(&passes);
        effect->BeginPass(0);
        Device().SetVertexDeclaration(&declaration);
        Device().DrawQuadsUP(1, quad, sizeof(quad[0]));
        effect->EndPass();
        effect->End();
    };
    const auto target = m_Graphics->GetRenderTarget("NormalDepth", TextureFormat::A8R8G8B8);
    Device().Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1.0f, 0);
    m_Graphics->PushRenderTarget(target);
    draw({1, 0, 0, 1}); // writes depth 0.5 into the shared buffer
    m_Graphics->PopRenderTarget();
    draw({0, 1, 0, 1}); // same depth, LESS: hidden
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), 0x000000FFu);
}

TEST_F(GraphicsTest, SizeChangeRunsReleaseAndRestoreAndKeepsTheProjectionInStep)
{
    m_Graphics->GetRenderTarget("output", TextureFormat::A8R8G8B8);
    const NMath::Matrix before = m_Graphics->GetProjection();
    g_Settings.bWindowed = false; // from full screen back to a window of a new size
    g_Settings.uWindowWidth = 400;
    g_Settings.uWindowHeight = 200;
    ASSERT_TRUE(m_Graphics->ChangeDisplayMode());
    EXPECT_EQ(Device().GetBackBufferWidth(), 400);
    EXPECT_EQ(Device().GetBackBufferHeight(), 200);
    EXPECT_EQ(g_Settings.uScreenWidth, 400u);
    EXPECT_FLOAT_EQ(g_Settings.fAspectRatio, 2.0f);
    EXPECT_FLOAT_EQ(m_Graphics->GetCamera().Aspect, 2.0f);
    // The projection follows the new aspect instead of stretching the picture.
    const NMath::Matrix expected = NMath::PerspectiveFovLH(g_Settings.fFOV, 2.0f, 1.6f, 1350.0f);
    EXPECT_FLOAT_EQ(m_Graphics->GetProjection().m[0][0], expected.m[0][0]);
    EXPECT_NE(m_Graphics->GetProjection().m[0][0], before.m[0][0]);
    // The render targets were released and are made anew at the new size.
    EXPECT_EQ(m_Graphics->GetRenderTarget("output", TextureFormat::A8R8G8B8)->GetWidth(), 400);
    EXPECT_FALSE(g_Settings.bDeviceLost);
}

TEST_F(GraphicsTest, FrameAfterAResetLooksTheSame)
{
    NGraphics::TextRequest request;
    request.Layer = 2;
    request.Left = 10;
    request.Top = 10;
    request.Right = 300;
    request.Bottom = 100;
    request.Text = "Same picture";
    request.Color = {1, 1, 1, 1};
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    std::vector<std::uint8_t> first, second;
    int w = 0, h = 0;
    Device().ReadBackBuffer(first, w, h);
    g_Settings.bWindowed = false;
    g_Settings.uWindowWidth = kWidth;
    g_Settings.uWindowHeight = kHeight;
    ASSERT_TRUE(m_Graphics->ChangeDisplayMode());
    m_Graphics->RenderFrame();
    Device().ReadBackBuffer(second, w, h);
    EXPECT_GT(LitPixels(10, 10, 300, 40), 50);
    EXPECT_EQ(first, second);
}

TEST_F(GraphicsTest, ScreenshotsAreNumberedAndShowTheFrame)
{
    NGraphics::TextRequest request;
    request.Layer = 2;
    request.Left = 0;
    request.Top = 0;
    request.Right = kWidth;
    request.Bottom = kHeight;
    request.Text = "Shot";
    request.Font = 2;
    request.Color = {0, 1, 0, 1};
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    m_Graphics->TakeScreenshot();
    m_Graphics->TakeScreenshot();
    EXPECT_TRUE(std::filesystem::exists("Screenshots/Kov_Screenshot_1.png"));
    EXPECT_TRUE(std::filesystem::exists("Screenshots/Kov_Screenshot_2.png"));
    EXPECT_TRUE(ConsoleHas("Screenshots\\Kov_Screenshot_1.png has been created"));
    EXPECT_TRUE(ConsoleHas("Screenshots\\Kov_Screenshot_2.png has been created"));

    // The file holds exactly the back buffer (opaque).
    int w = 0, h = 0;
    NPlatform::TexturePtr loaded =
        Device().LoadTextureFromFile("Screenshots/Kov_Screenshot_1.png", 0, 0, 1);
    ASSERT_TRUE(loaded);
    std::vector<std::uint8_t> saved, frame;
    loaded->ReadLevel0(saved);
    Device().ReadBackBuffer(frame, w, h);
    ASSERT_EQ(saved.size(), frame.size());
    int differing = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4)
    {
        // saved is B, G, R, A; frame is R, G, B, A.
        differing +=
            saved[i] != frame[i + 2] || saved[i + 1] != frame[i + 1] || saved[i + 2] != frame[i];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(LitPixels(0, 0, 80, 30), 30);

    // A folder that cannot be written: the failure line.
    std::filesystem::remove_all("Screenshots");
    std::ofstream("Screenshots") << "a file where the folder should be";
    m_Graphics->TakeScreenshot();
    EXPECT_TRUE(ConsoleHas("Failed to take a screen shot Screenshots\\Kov_Screenshot_1.png"));
}

TEST_F(GraphicsTest, PassTimingOverlayShowsPercentagesInLayerOne)
{
    auto& timings = m_Graphics->Timings();
    timings.fill(0.0f);
    timings[CGraphics::k3D] = 0.03f;
    timings[CGraphics::kText] = 0.01f;
    m_Graphics->DrawProfile();
    const auto& layer = m_Graphics->GetTextManager()->GetLayer(1);
    ASSERT_EQ(layer.size(), 25u); // 12 rows of label and value, and the culled count
    EXPECT_EQ(layer[0].Text, "3D Begin: ");
    EXPECT_EQ(layer[0].Top, 300);
    EXPECT_EQ(layer[0].Left, kWidth - 130);
    EXPECT_EQ(layer[1].Left, kWidth - 60);
    EXPECT_EQ(layer[4].Text, "3D: ");
    EXPECT_EQ(layer[5].Text, "75.00");
    EXPECT_EQ(layer[17].Text, "25.00"); // "Text: "
    EXPECT_EQ(layer[3].Text, "0.00");   // culling is never measured
    EXPECT_EQ(layer[24].Text, "Culled: 0/0");
    EXPECT_EQ(layer[24].Top, 540);
    EXPECT_EQ(layer[0].Right, 1920);
    EXPECT_EQ(layer[0].Color, NMath::ColorF(0, 0, 0, 1));
    for (float t : timings)
    {
        EXPECT_EQ(t, 0.0f);
    }
    EXPECT_EQ(m_Graphics->ProfilerAccumulator(), 0.0f);
    // A second overlay replaces the first.
    m_Graphics->DrawProfile();
    EXPECT_EQ(m_Graphics->GetTextManager()->GetLayer(1).size(), 25u);
}

TEST_F(GraphicsTest, OverlayWaitsForTheIntervalAndTheSwitches)
{
    g_Settings.fProfilerInterval = 0.5f;
    g_FrameDelta = 0.2f;
    const auto layerSize = [this] { return m_Graphics->GetTextManager()->GetLayer(1).size(); };
    g_Settings.bDebugdraw = true;
    g_Settings.bGraphicsProfiler = false;
    for (int i = 0; i < 4; ++i)
    {
        m_Graphics->RenderFrame();
    }
    EXPECT_EQ(layerSize(), 0u);
    g_Settings.bGraphicsProfiler = true;
    m_Graphics->RenderFrame();
    EXPECT_EQ(layerSize(), 25u);
    EXPECT_EQ(m_Graphics->ProfilerAccumulator(), 0.0f);
    g_FrameDelta = 0.0f;
}

TEST_F(GraphicsTest, ToggleToFullScreenTakesTheChosenMode)
{
    g_Settings.bWindowed = true; // the window has not flipped the flag yet
    g_Settings.uFullscreenWidth = 1280;
    g_Settings.uFullscreenHeight = 800;
    ASSERT_TRUE(m_Graphics->ChangeDisplayMode());
    EXPECT_EQ(Device().GetBackBufferWidth(), 1280);
    EXPECT_EQ(Device().GetBackBufferHeight(), 800);
    EXPECT_FALSE(Device().GetPresentParameters().windowed);
    EXPECT_FLOAT_EQ(m_Graphics->GetCamera().Aspect, 1.6f);
    // And back to the window's size.
    g_Settings.bWindowed = false;
    ASSERT_TRUE(m_Graphics->ChangeDisplayMode());
    EXPECT_EQ(Device().GetBackBufferWidth(), kWidth);
    EXPECT_TRUE(Device().GetPresentParameters().windowed);
}

TEST_F(GraphicsTest, ARefusedFullScreenSwitchFallsBackToTheWindowAndSaysSo)
{
    // A full-screen mode beyond what the driver can hold: the reset fails, and would fail
    // again on every frame's retry. The renderer goes back to the window instead.
    g_Settings.bWindowed = true;
    g_Settings.uFullscreenWidth = 100000;
    g_Settings.uFullscreenHeight = 100000;
    EXPECT_FALSE(m_Graphics->ChangeDisplayMode()); // the switch asked for did not happen
    EXPECT_TRUE(g_Settings.bWindowed);
    EXPECT_FALSE(g_Settings.bDeviceLost);
    EXPECT_TRUE(Device().GetPresentParameters().windowed);
    EXPECT_EQ(Device().GetBackBufferWidth(), kWidth);
    EXPECT_EQ(Device().GetBackBufferHeight(), kHeight);
    EXPECT_EQ(g_Settings.uScreenWidth, std::uint32_t(kWidth));
    EXPECT_TRUE(m_Log.Contains("cannot be had; back to windowed mode at 320x240")) << [&]
    {
        std::string all;
        for (const std::string& line : m_Log.Lines())
        {
            all += line + "\n";
        }
        return all;
    }();
    // And the next frames draw.
    NGraphics::TextRequest request;
    request.Text = "back";
    request.Right = kWidth;
    request.Bottom = kHeight;
    request.Color = {1, 1, 1, 1};
    NGraphics::QueueText(request);
    EXPECT_TRUE(m_Graphics->RenderFrame());
    EXPECT_GT(LitPixels(0, 0, 60, 20), 10);
}

TEST_F(GraphicsTest, LostFlagAfterAFailedResetIsClearedByTheNextFrame)
{
    // The device is never lost by itself; the flag stays after a failed reset, and the next
    // frame resets again instead of skipping frames for ever.
    g_Settings.bDeviceLost = true;
    NGraphics::TextRequest request;
    request.Text = "back";
    request.Right = kWidth;
    request.Bottom = kHeight;
    request.Color = {1, 1, 1, 1};
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    EXPECT_FALSE(g_Settings.bDeviceLost);
    EXPECT_GT(LitPixels(0, 0, 60, 20), 10);
}

TEST(GraphicsWithoutDeviceTest, NotificationsAndFramesBeforeInitDoNothing)
{
    InitGlobalSettings();
    NGraphics::CGraphics graphics;
    graphics.OnLostDevice();
    graphics.OnResetDevice();
    graphics.RenderFrame();
    graphics.ShowLoadingScreen();
    graphics.ReleaseObjectReferences();
    EXPECT_FALSE(graphics.InitOnWindow(nullptr));
    EXPECT_FALSE(graphics.ChangeDisplayMode());
}

TEST(DisplayModeChoiceTest, NarrowFullScreenModeClearsWidescreen)
{
    struct Case
    {
        bool windowed, widescreen;
        std::vector<DisplayMode> modes;
        std::uint32_t width, height;
        bool widescreenAfter;
    };
    const DisplayMode desktop{1920, 1200};
    const Case cases[] = {
        {false, true, {{1024, 768}, {1280, 1024}}, 1024, 768, false}, // wanted 1280 x 800
        {true, true, {{1024, 768}, {1280, 1024}}, 1024, 768, true},   // windowed: kept
        {false, true, {{1280, 800}, {1024, 768}}, 1280, 800, true},   // 1.6 is not below
        {false, false, {{800, 600}, {1024, 768}}, 1024, 768, false},  // wanted 1024 x 768
        {false, true, {}, 1920, 1200, true},                          // none: the desktop's
    };
    for (const Case& c : cases)
    {
        InitGlobalSettings();
        g_Settings.bWindowed = c.windowed;
        g_Settings.bWidescreen = c.widescreen;
        CGraphics::ChooseDisplayModeFrom(c.modes, &desktop);
        EXPECT_EQ(g_Settings.uFullscreenWidth, c.width);
        EXPECT_EQ(g_Settings.uFullscreenHeight, c.height);
        EXPECT_EQ(g_Settings.bWidescreen, c.widescreenAfter);
    }
}

TEST_F(GraphicsTest, VSyncChoosesTheSwapInterval)
{
    // bVSync off: immediate.
    EXPECT_FALSE(Device().GetPresentParameters().vsync);
    const bool reported = Device().GetSwapInterval() >= 0;
    if (reported)
    {
        EXPECT_EQ(Device().GetSwapInterval(), 0);
    }
    g_Settings.bVSync = true;
    g_Settings.bWindowed = false;
    g_Settings.uWindowWidth = kWidth;
    g_Settings.uWindowHeight = kHeight;
    ASSERT_TRUE(m_Graphics->ChangeDisplayMode());
    EXPECT_TRUE(Device().GetPresentParameters().vsync);
    // Xvfb's GLX has no swap control; where there is one the interval is 1.
    if (Device().GetSwapInterval() >= 0)
    {
        EXPECT_EQ(Device().GetSwapInterval(), 1);
    }
}
