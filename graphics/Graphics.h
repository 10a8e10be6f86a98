#pragma once
// The one renderer object: the device, the camera, the text manager, the sprite batches and
// the line, the render-target stack, the lights, the video-memory level and the timed frame.
// Start-up creates the device on the game's window (Init); the main loop runs RenderFrame
// once a frame; a display-mode change runs the whole release-and-restore path.
//
// Stages that belong to other parts of the renderer (the shader manager and its scene
// passes, the sprite passes, the paint pass, the resource caches) are calls into the
// placeholders marked "Placeholder:" below.

#include "framework/Globals.h"
#include "framework/NMathTypes.h"
#include "graphics/Camera.h"
#include "graphics/TextManager.h"
#include "platform/graphics/DisplayModes.h"
#include "platform/graphics/Line.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"
#include "platform/graphics/VertexDeclaration.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTimer;

namespace NObject
{
class CGameObject;
}

namespace NGraphics
{
// The three vertex layouts of the renderer, made by Init and dropped by ReleaseAll.
extern const NPlatform::CVertexDeclaration* g_pMeshDeclaration;
extern const NPlatform::CVertexDeclaration* g_pScreenQuadDeclaration;
extern const NPlatform::CVertexDeclaration* g_pPaintQuadDeclaration;

class CGraphics
{
public:
    // Pass-timing slots, in the order of the timing block.
    enum Timing
    {
        kCulling,
        k3D,
        k2D,
        k2DEnd,
        kHUD,
        kUI,
        k3DBegin,
        k3DEnd,
        kText,
        kDebug,
        kPaint,
        kCamera,
        kTimingCount
    };

    CGraphics();
    ~CGraphics();
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    bool Init();
    // Init on a given window (tests; Init passes the game's window).
    bool InitOnWindow(NPlatform::WindowHandle window);
    void ChooseDisplayMode();
    // The choice itself over a list of modes and the desktop's (null: unknown), into
    // g_Settings: the full-screen size, and bWidescreen cleared for a narrow full-screen mode.
    static void ChooseDisplayModeFrom(const std::vector<NPlatform::DisplayMode>& modes,
                                      const NPlatform::DisplayMode* desktop);
    // The index of the mode closest in area to wanted (the first of equals), -1 when none.
    static int ChooseClosestMode(const std::vector<NPlatform::DisplayMode>& modes, int wantedWidth,
                                 int wantedHeight);
    bool ChangeDisplayMode();
    bool ResetDevice();
    void OnLostDevice();
    void OnResetDevice();
    void ReleaseAll();
    bool BeginFrame();
    void RenderFrame();
    void DrawProfile();
    void DrawProfileLine(const std::string& label, int top, float value);
    void NormalizeTimings();
    void ShowLoadingScreen();
    void ClearLights();
    void TakeScreenshot();

    // Render targets: a cache by name and a stack whose bottom is the back buffer.
    NPlatform::TexturePtr GetRenderTarget(const std::string& name, NPlatform::TextureFormat format);
    NPlatform::TexturePtr CreateRenderTarget(NPlatform::TextureFormat format);
    void SetRenderTarget(const NPlatform::TexturePtr& texture);
    void PushRenderTarget(const NPlatform::TexturePtr& texture);
    void PopRenderTarget();
    void ClearRenderTarget(const NPlatform::TexturePtr& texture);
    void ResetRenderTargets();
    void ReleaseRenderTargets();
    const std::deque<NPlatform::TexturePtr>& GetRenderTargetStack() const { return TargetStack_; }

    // The paint-texture scale level from the adapter's video memory.
    void QueryVideoMemory();
    static std::uint32_t ComputeTextureScaleLevel(std::uint64_t megabytes);

    // An uncached texture from "Assets/Textures\\" (the loading screen; the caches build on
    // it). Logs "Unable to load texture from file: " + name on failure.
    NPlatform::TexturePtr LoadTexture(const std::string& name, bool paintTarget);

    // Placeholder: the "Skybox" object waits for the object factory.
    void CreateSkybox() {}
    // Placeholder: the fixed texture list comes with the resource caches.
    void PreloadTextures() {}
    // Lets go of every game object the renderer refers to (shutdown, before the factory).
    void ReleaseObjectReferences();
    // Render-list upkeep, called by the object factory's end-of-frame purge. Placeholder:
    // sorting by graphics kind waits for the game objects' graphics components.
    void RemoveDeadFromRenderLists() {}
    void SortObjectsIntoRenderLists(const GameObjectList& /*objects*/) {}

    CCamera& GetCamera() { return Camera_; }
    NPlatform::CRenderDevice& GetDevice() { return Device_; }
    CTextManager* GetTextManager() { return TextManager_.get(); }
    NPlatform::CSpriteBatch* Get2DSprite() { return Sprite2D_.get(); }
    NPlatform::CSpriteBatch* GetBillboardSprite() { return SpriteBillboard_.get(); }
    NPlatform::CSpriteBatch* GetUISprite() { return SpriteUI_.get(); }
    NPlatform::CLine* GetLine() { return Line_.get(); }
    const NMath::Matrix& GetProjection() const { return Projection_; }
    NMath::Matrix& Projection() { return Projection_; }
    std::array<float, kTimingCount>& Timings() { return Timings_; }
    std::uint32_t CulledCount() const { return Culled_; }
    float ProfilerAccumulator() const { return ProfilerAccumulator_; }

    // Tests: the two pauses of ResetDevice (one second each in the game).
    int ResetPauseMilliseconds = 1000;

    std::array<NMath::Vector4, 5> Lights;
    std::uint32_t TextureScaleLevel = 0;

    // Render lists (filled by the end-of-frame purge once objects exist).
    std::vector<NObject::CGameObject*> List2D, ListBillboardOpaque, ListBillboardTransparent,
        ListMesh, ListUI, ListHighlight, ListSkybox;

private:
    void TimeStage(Timing slot);
    void FillPresentParameters(NPlatform::PresentParameters& parameters) const;
    // Placeholders for the passes of later parts of the renderer.
    void Render3D() {}
    void RenderDebugLines();

    CCamera Camera_;
    std::unique_ptr<CTextManager> TextManager_;
    std::unique_ptr<NPlatform::CLine> Line_;
    NPlatform::CRenderDevice Device_;
    std::unique_ptr<NPlatform::CSpriteBatch> Sprite2D_, SpriteBillboard_, SpriteUI_, Sprite4_;
    NPlatform::PresentParameters Present_;
    NMath::Matrix Projection_;
    std::map<std::string, NPlatform::TexturePtr> RenderTargets_;
    std::deque<NPlatform::TexturePtr> TargetStack_;
    float ProfilerAccumulator_ = 0.0f;
    std::array<float, kTimingCount> Timings_{};
    std::uint32_t Culled_ = 0;
    std::unique_ptr<CTimer> StageTimer_;
    bool Initialised_ = false;
};
} // namespace NGraphics
