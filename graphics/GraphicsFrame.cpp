// The renderer's frame: its passes in order, each timed into its slot, the pass-timing
// overlay, the loading screen and the screenshot (the application calls it on Print Screen,
// with the camera's click).

#include "graphics/Graphics.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "platform/FileIOHelpers.h"
#include "platform/IntervalTimer.h"

#include <cstdio>

namespace NGraphics
{
// Draws a frame in a fixed order of passes, presents it and measures how long the stages take.
// RenderFrame and ShowLoadingScreen both open through BeginFrame, which first tries to recover a
// lost device, and both close with EndScene and Present. A loss reported by Present is only noted
// in g_Settings.bDeviceLost, and the next BeginFrame acts on it. The stage times go into Timings_,
// which DrawProfile turns into percentages, queues as text and zeroes once the profiler interval
// has passed.
bool CGraphics::BeginFrame()
{
    if (!Device_.IsCreated())
    {
        return false;
    }
    if (g_Settings.bDeviceLost)
    {
        // The device is never lost on its own; the flag stays after a failed reset, and the
        // device can always be reset again, which clears it on success.
        const NPlatform::Result level = Device_.TestCooperativeLevel();
        if (level == NPlatform::kErrDeviceLost)
        {
            return false;
        }
        if (level == NPlatform::kErrDriverInternalError)
        {
            LogError("DirectX Error: Device Driver Internal Erorr.");
            return false;
        }
        if (!ResetDevice())
        {
            return false;
        }
    }
    // This has to come before the Clear, which works on whatever target is current at that moment.
    if (g_Settings.bPostProcessing)
    {
        ResetRenderTargets();
    }
    Device_.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1.0f, 0);
    return NPlatform::Succeeded(Device_.BeginScene());
}

// Stores the time since the last Restart and leaves the timer running. Each stage therefore
// restarts the timer itself, or its slot would also hold the stage before it.
void CGraphics::TimeStage(Timing slot)
{
    Timings_[std::size_t(slot)] = StageTimer_->GetElapsedSeconds();
}

bool CGraphics::RenderFrame()
{
    if (!Initialised_)
    {
        return false;
    }
    StageTimer_->Restart();
    const bool begun = BeginFrame();
    TimeStage(k3DBegin);
    if (!begun)
    {
        return false;
    }
    // While bPlayCamera is set the view is left as it is, and the kCamera slot keeps its earlier
    // value.
    if (!g_Settings.bPlayCamera)
    {
        StageTimer_->Restart();
        Camera_.UpdateView();
        TimeStage(kCamera);
    }

    StageTimer_->Restart();
    Render3D();
    TimeStage(k3D);
    // Culling has a slot of its own, so it is taken out of the 3D time to keep the percentages
    // from counting it twice: 8 ms measured with 2 ms of culling leaves 6 ms.
    Timings_[k3D] -= Timings_[kCulling];

    if (NPlatform::Succeeded(SpriteBillboard_->Begin(NPlatform::CSpriteBatch::kObjectSpace |
                                                     NPlatform::CSpriteBatch::kAlphaBlend)))
    {
        // Opaque quads go first, then the transparent ones, then the particles, so that blended
        // pictures land on what lies behind them. The billboard pass is counted in no timing slot,
        // because the timer is restarted after it.
        DrawBillboardSprites(ListBillboardOpaque);
        DrawBillboardSprites(ListBillboardTransparent);
        if (Particles_)
        {
            Particles_->Render();
        }
        SpriteBillboard_->End();
    }

    if (NPlatform::Failed(Sprite2D_->Begin(NPlatform::CSpriteBatch::kAlphaBlend)))
    {
        LogError("Unable to render 2D objects");
    }
    else
    {
        StageTimer_->Restart();
        // The splats share the 2D batch with the sprites of List2D and are drawn before them.
        if (HudSplats_)
        {
            for (const SScreenSplat* splat : *HudSplats_)
            {
                if (splat && !splat->Textures.empty())
                {
                    DrawHudSplat(*splat);
                }
            }
        }
        TimeStage(kHUD);
        StageTimer_->Restart();
        Draw2DSprites(List2D);
        TimeStage(k2D);
        StageTimer_->Restart();
        Sprite2D_->End();
        TimeStage(k2DEnd);
    }

    StageTimer_->Restart();
    RenderDebugLines();
    TimeStage(kDebug);

    StageTimer_->Restart();
    if (UserInterface_)
    {
        UserInterface_->RenderUserInterface();
    }
    // The console's background lies over the user interface, under the text.
    DrawScreenOverlay();
    TimeStage(kUI);

    StageTimer_->Restart();
    if (TextManager_)
    {
        TextManager_->DrawAll();
    }
    TimeStage(kText);

    // The meshes of this frame are already drawn, so a splat stamped here shows on them from the
    // next frame. When the pass is skipped, the pending splats stay queued.
    if (!g_Settings.bDeviceLost)
    {
        StageTimer_->Restart();
        PaintPass();
        TimeStage(kPaint);
    }

    StageTimer_->Restart();
    Device_.EndScene();
    if (Device_.Present() == NPlatform::kErrDeviceLost)
    {
        g_Settings.bDeviceLost = true;
    }
    TimeStage(k3DEnd);

    // The sum keeps growing while the overlay is switched off, since only DrawProfile resets it.
    // Once switched on after a long pause, the overlay is filled at the end of the first frame.
    ProfilerAccumulator_ += g_FrameDelta;
    if (ProfilerAccumulator_ >= g_Settings.fProfilerInterval && g_Settings.bDebugdraw &&
        !g_Settings.bDeviceLost && g_Settings.bGraphicsProfiler)
    {
        DrawProfile();
    }
    return true;
}

// Call it after a frame was presented and before the next BeginFrame, whose Clear wipes the
// picture.
std::string CGraphics::TakeScreenshot()
{
    const std::string name = FileIOHelpers::GetNextScreenshotName();
    // The back buffer is our own off-screen buffer and still holds the frame just
    // presented.
    if (NPlatform::Failed(Device_.SaveBackBufferToPNG(name)))
    {
        ConsolePrint("Failed to take a screen shot " + name);
        return {};
    }
    const std::string message = name + " has been created";
    ConsolePrint(message);
    return message;
}

// Rewrites the slots as shares of their sum: times of 1, 3 and 4 become 12.5, 37.5 and 50. With
// nothing measured the slots stay as they are, which avoids dividing by zero.
void CGraphics::NormalizeTimings()
{
    float sum = 0.0f;
    for (float t : Timings_)
    {
        sum += t;
    }
    if (sum <= 0.0f)
    {
        return;
    }
    for (float& t : Timings_)
    {
        t = t / sum * 100.0f;
    }
}

// Queues two texts on one row, at a screen width of 1280 the label at x 1150 and the number at x
// 1220. The second reuses the request, so it keeps the layer, row, font and colour.
void CGraphics::DrawProfileLine(const std::string& label, int top, float value)
{
    const int left = int(g_Settings.uScreenWidth) - 130;
    TextRequest request;
    request.Layer = 1;
    request.Left = left;
    request.Top = top;
    request.Text = label;
    request.Font = 0;
    request.Format = 0;
    request.Right = 1920;
    request.Bottom = 1200;
    request.Color = {0.0f, 0.0f, 0.0f, 1.0f};
    QueueText(request);
    char number[32];
    std::snprintf(number, sizeof(number), "%.2f", double(value));
    request.Left = int(g_Settings.uScreenWidth) - 60;
    request.Text = number;
    QueueText(request);
}

// Empties text layer 1 before queueing, so new rows replace the former ones. RenderFrame calls it
// after Present, so the rows appear with the next frame's text.
void CGraphics::DrawProfile()
{
    if (TextManager_)
    {
        TextManager_->ClearLayer(1);
    }
    NormalizeTimings();
    const struct
    {
        const char* label;
        int top;
        Timing slot;
    } rows[] = {
        {"3D Begin: ", 300, k3DBegin}, {"Culling: ", 320, kCulling}, {"3D: ", 340, k3D},
        {"3D End: ", 360, k3DEnd},     {"2D: ", 380, k2D},           {"HUD: ", 400, kHUD},
        {"2D End: ", 420, k2DEnd},     {"UI: ", 440, kUI},           {"Text: ", 460, kText},
        {"Debug: ", 480, kDebug},      {"Paint: ", 500, kPaint},     {"Camera: ", 520, kCamera}};
    for (const auto& row : rows)
    {
        DrawProfileLine(row.label, row.top, Timings_[std::size_t(row.slot)]);
    }
    TextRequest culled;
    culled.Layer = 1;
    culled.Left = int(g_Settings.uScreenWidth) - 130;
    culled.Top = 540;
    culled.Text = "Culled: " + std::to_string(Culled_) + "/" + std::to_string(ListMesh.size());
    culled.Right = 1920;
    culled.Bottom = 1200;
    culled.Color = {0.0f, 0.0f, 0.0f, 1.0f};
    QueueText(culled);
    // Starts the next interval. The slots now hold percentages, which must not mix with the
    // seconds measured from here on.
    ProfilerAccumulator_ = 0.0f;
    Timings_.fill(0.0f);
    Culled_ = 0;
}

void CGraphics::ShowLoadingScreen()
{
    if (!BeginFrame())
    {
        return;
    }
    if (NPlatform::Succeeded(Sprite2D_->Begin(NPlatform::CSpriteBatch::kAlphaBlend)))
    {
        // Loaded uncached on every call, so the texture cache does not keep the image.
        NPlatform::TexturePtr image = LoadTexture("LoadingScreen.png", false);
        const NMath::Matrix saved = Sprite2D_->GetTransform();
        const float w = float(g_Settings.uScreenWidth), h = float(g_Settings.uScreenHeight);
        // The image is authored at 1280 x 800; a 4:3 screen shows its middle at 1024 x 768
        // scale.
        const NMath::Vector2 scale = g_Settings.bWidescreen
                                         ? NMath::Vector2(w / 1280.0f, h / 800.0f)
                                         : NMath::Vector2(w / 1024.0f, h / 768.0f);
        // Centres the scaled image. In the widescreen case x comes out as 0; at 1024 x 768 the
        // scale is 1 and x is 512 - 640 = -128, which cuts 128 pixels off either side.
        const float x = w / 2.0f - 640.0f * scale.x;
        const NMath::Vector2 centre(x, 0.0f);
        // Scaling is done about the same point the image is drawn at, so its left edge stays at x
        // and the picture grows to the right and down.
        Sprite2D_->SetTransform(
            NMath::Transformation2D(&centre, 0.0f, &scale, nullptr, 0.0f, nullptr));
        const NMath::Vector3 position(x, 0.0f, 0.0f);
        if (image)
        {
            Sprite2D_->Draw(image, nullptr, nullptr, &position, 0xFFFFFFFF);
        }
        // The 2D batch is shared with the frame's sprite passes, which would otherwise inherit
        // this scale.
        Sprite2D_->SetTransform(saved);
        Sprite2D_->End();
    }
    Device_.EndScene();
    if (Device_.Present() == NPlatform::kErrDeviceLost)
    {
        g_Settings.bDeviceLost = true;
    }
}
} // namespace NGraphics
