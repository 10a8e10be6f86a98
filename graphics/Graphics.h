#pragma once
// The one renderer object: the device, the camera, the text manager, the sprite batches and
// the line, the lights, the video-memory level and the timed frame. It holds its resource
// caches (ResourceCaches.h), its render targets (RenderTargets.h) and this frame's debug
// lines (DebugLines.h) and forwards the calls the rest of the game makes on them.
// Start-up creates the device on the game's window (InitOnWindow); the main loop runs
// RenderFrame once a frame; a display-mode change runs the whole release-and-restore path.
//
// The 3D pass with the shader manager and its scene passes (Render3D.cpp, ShaderManager.h)
// and the debug drawing (DebugDraw.cpp) have files of their own, as have the paint splats
// (PaintSplats.cpp). Stages that belong to the layers above (the user interface and the
// head-up display) are calls through IUserInterfaceRenderer.

#include "core/Color.h"
#include "core/DebugDrawable.h"
#include "core/Globals.h"
#include "core/NMathTypes.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/BillboardQuad.h"
#include "graphics/Camera.h"
#include "graphics/DebugLines.h"
#include "graphics/Material.h"
#include "graphics/PaintSplats.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/RenderTargets.h"
#include "graphics/ResourceCaches.h"
#include "graphics/ScreenSplat.h"
#include "graphics/ShaderManager.h"
#include "graphics/TextManager.h"
#include "graphics/UserInterfaceRenderer.h"
#include "physics/Ray.h"
#include "platform/graphics/DisplayModes.h"
#include "platform/graphics/Line.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"
#include "platform/graphics/VertexDeclaration.h"

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTimer;

namespace NObject
{
class CGameObject;
class CSpriteComponent;
struct SSpriteFrame;
} // namespace NObject

namespace NGraphics
{
// The three vertex layouts of the renderer, made by Init and dropped by ReleaseAll.
extern const NPlatform::CVertexDeclaration* g_pMeshDeclaration;
extern const NPlatform::CVertexDeclaration* g_pScreenQuadDeclaration;
extern const NPlatform::CVertexDeclaration* g_pPaintQuadDeclaration;

class CGraphics : public IDebugDrawer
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
    ~CGraphics() override;
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    // Creates the device on the window (start-up passes the game's) and everything drawn
    // with it; false (logged) when the window is missing or the device cannot be made.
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
    // One frame; true when it was drawn and presented (the screenshot key then applies).
    bool RenderFrame();
    void DrawProfile();
    void DrawProfileLine(const std::string& label, int top, float value);
    void NormalizeTimings();
    void ShowLoadingScreen();
    void ClearLights();
    // Saves the frame just shown as the next numbered screenshot; the notice "<name> has been
    // created" (also on the console), or empty when it failed.
    std::string TakeScreenshot();

    // ---- Render targets (RenderTargets.h): a cache by name and a stack whose bottom is the
    // back buffer.
    CRenderTargets& GetRenderTargets() { return Targets_; }
    NPlatform::TexturePtr GetRenderTarget(const std::string& name, NPlatform::TextureFormat format)
    {
        return Targets_.Get(name, format);
    }
    NPlatform::TexturePtr CreateRenderTarget(NPlatform::TextureFormat format)
    {
        return Targets_.Create(format);
    }
    void SetRenderTarget(const NPlatform::TexturePtr& texture) { Targets_.Set(texture); }
    void PushRenderTarget(const NPlatform::TexturePtr& texture) { Targets_.Push(texture); }
    void PopRenderTarget() { Targets_.Pop(); }
    void ClearRenderTarget(const NPlatform::TexturePtr& texture) { Targets_.Clear(texture); }
    void ResetRenderTargets() { Targets_.Reset(); }
    // The cached targets and the paint targets (device loss, level change).
    void ReleaseRenderTargets();
    const std::deque<NPlatform::TexturePtr>& GetRenderTargetStack() const
    {
        return Targets_.GetStack();
    }
    bool HasRenderTarget(const std::string& name) const { return Targets_.Has(name); }

    // The paint-texture scale level from the adapter's video memory.
    void QueryVideoMemory();
    static std::uint32_t ComputeTextureScaleLevel(std::uint64_t megabytes);

    // ---- Resource caches (ResourceCaches.h).
    CResourceCaches& GetCaches() { return Caches_; }
    // An uncached texture (the loading screen; the caches build on it).
    NPlatform::TexturePtr LoadTexture(const std::string& name, bool paintTarget)
    {
        return Caches_.LoadTexture(name, paintTarget);
    }
    NPlatform::TexturePtr GetTexture(const std::string& name, bool keep = false)
    {
        return Caches_.GetTexture(name, keep);
    }
    bool GetImageSize(const std::string& name, float& width, float& height)
    {
        return CResourceCaches::GetImageSize(name, width, height);
    }
    NPlatform::TexturePtr LoadPaintTarget(const std::string& name)
    {
        return Caches_.LoadPaintTarget(name);
    }
    void ReleasePaintTarget(const NPlatform::TexturePtr& texture)
    {
        Caches_.ReleasePaintTarget(texture);
    }
    const std::vector<NPlatform::TexturePtr>& GetPaintTargets() const
    {
        return Caches_.GetPaintTargets();
    }
    NPlatform::TexturePtr GetCubeTexture() { return Caches_.GetCubeTexture(); }
    NPlatform::TexturePtr LoadCubeTexture() { return Caches_.LoadCubeTexture(); }
    std::unique_ptr<CAnimatedMeshInstance> GetMeshInstance(const std::string& name)
    {
        return Caches_.GetMeshInstance(name);
    }
    std::unique_ptr<CAnimatedMesh> LoadMesh(const std::string& name)
    {
        return Caches_.LoadMesh(name);
    }
    // The picking and painting copy (56-byte layout; "sphere" and "box" are the debug
    // meshes in the 24-byte one); never loads.
    std::shared_ptr<NPlatform::CMesh> GetStaticMesh(const std::string& name) const
    {
        return Caches_.GetStaticMesh(name);
    }
    CMaterial* GetMaterial(const std::string& name) { return Caches_.GetMaterial(name); }
    std::unique_ptr<CMaterial> LoadMaterial(const std::string& name)
    {
        return Caches_.LoadMaterial(name);
    }
    std::uint64_t GetMaterialGeneration() const { return Caches_.GetMaterialGeneration(); }
    void PreloadTextures() { Caches_.PreloadTextures(); }
    // The cache's, and every particle (they hold cached textures).
    void ReleaseUnkeptTextures();
    void ReloadMaterials() { Caches_.ReloadMaterials(); }
    void DeleteMaterials() { Caches_.DeleteMaterials(); }
    const NPlatform::TexturePtr& GetBumpTexture() const { return Caches_.GetBumpTexture(); }
    const NPlatform::TexturePtr& GetWhiteTexture() const { return Caches_.GetWhiteTexture(); }
    std::size_t GetTextureCacheSize() const { return Caches_.GetTextureCacheSize(); }
    bool IsTextureCached(const std::string& name) const { return Caches_.IsTextureCached(name); }
    std::size_t GetKeptTextureCount() const { return Caches_.GetKeptTextureCount(); }
    // Every listed and queued object takes its texture again by name, then the materials
    // are loaded again (their targets went with ReleaseRenderTargets).
    void RestoreRenderLists();
    void RestoreListTextures(const std::vector<NObject::CGameObject*>& list);
    // Paintable meshes take their paint targets again.
    void ReloadMeshTextures();

    // ---- The 3D pass (Render3D.cpp).
    // Creates the registered "Skybox" object once.
    void CreateSkybox();
    // Lets go of every game object the renderer refers to (shutdown, before the factory).
    void ReleaseObjectReferences();
    // The purge's renderer step: the dead leave the render lists and every job queue.
    void RemoveDeadFromRenderLists();
    // The graphics objects registered since the last purge, by graphics kind.
    void SortObjectsIntoRenderLists(const GameObjectList& objects);
    void Render3D();
    // One job per mesh container of the frame tree: a frame's containers, then its
    // siblings' subtrees, then its children.
    void QueueFrameJobs(NPlatform::SFrame* frame, NObject::CGameObject* object);
    CShaderManager* GetShaderManager() { return ShaderManager_.get(); }
    // Frames drawn by the 3D pass so far (animation clocks advance once per frame).
    std::uint64_t GetFrameNumber() const { return FrameNumber_; }

    // ---- Paint splats (PaintSplats.cpp).
    // Queues a splat of the named image where the world-space ray meets the object's mesh,
    // turned by rotation (radians) and sized by size (splat units; negative mirrors). Nothing
    // is queued when the object is null, the device is lost, the object is not a paintable
    // mesh component with an instance and a paint target, or the ray misses its mesh.
    void AddPaintSplat(NObject::CGameObject* object, const Physics_::Ray& ray,
                       const std::string& splatName, std::uint32_t colour, float rotation,
                       const NMath::Vector2& size);
    // Stamps and drops every pending splat; a target whose object has died is dropped
    // unstamped. Each record stamped on an object that detects paint is told to the listener.
    void PaintPass();
    // Stamps one image into the target with the sprite transform and the projection, in the
    // colour (r, g, b, a in 0..1). The failure is logged and returned.
    NPlatform::Result RenderSplat(const NPlatform::TexturePtr& target,
                                  const NPlatform::TexturePtr& image,
                                  const NMath::Matrix& transform, const NMath::Matrix& projection,
                                  const NMath::Vector4& colour);
    // Appends one of the ten splat images ("paintsplat_dense_" or "paintsplat_sparse_" 1 to
    // 5), drawn at random, when the cache has it (the head-up display's screen splats).
    void AddRandomSplatTexture(std::vector<NPlatform::TexturePtr>& textures);
    const std::vector<SPaintSplatRecord>& GetPendingSplats() const { return PendingSplats_; }
    void DropPendingSplats() { PendingSplats_.clear(); }
    // Null: painted objects are told to no one.
    void SetPaintListener(IPaintListener* listener) { PaintListener_ = listener; }
    IPaintListener* GetPaintListener() const { return PaintListener_; }

    // ---- Debug drawing (DebugDraw.cpp; this frame's lines in DebugLines.h).
    void CreateDebugMeshes();
    void AddDebugLine(const NMath::Vector3& a, const NMath::Vector3& b, uint32_t colour) override
    {
        DebugLines_.AddLine(a, b, colour);
    }
    void AddDebugMesh(DebugMesh mesh, const NMath::Matrix& world, uint32_t colour,
                      bool flag) override;
    // CDebugLines::kStripPoints points.
    void AddDebugLineStrip(const NMath::Vector3* points, uint32_t colour)
    {
        DebugLines_.AddStrip(points, colour);
    }
    void RenderDebugLines();
    // A one-frame highlight copy of a mesh (the editor's outline of the selection).
    NObject::CGameObject* AddEditorHighlight(const NMath::ColorF& colour, const std::string& mesh,
                                             const std::string& material, float radius,
                                             const NMath::Matrix& world);
    const std::vector<CDebugLines::SLine>& GetDebugLines() const { return DebugLines_.GetLines(); }
    std::size_t GetDebugStripCount() const { return DebugLines_.GetStripCount(); }

    // ---- Sprite passes (SpritePasses.cpp). The object passes skip objects without a
    // visible sprite or a transform, advance each sprite's animation once per draw, and log
    // and skip a sprite whose texture is missing.
    // Each object of the list in screen space with the 2D batch.
    void Draw2DSprites(const std::vector<NObject::CGameObject*>& objects);
    // Each object of the list as a camera-facing quad of its Width x Height.
    void DrawBillboardSprites(const std::vector<NObject::CGameObject*>& objects);
    // One camera-facing quad with the billboard batch (begun in object space): width x
    // height world units centred at the position, turned by the angle about the view axis,
    // texture coordinates from the rectangle (texels), modulated by the colour.
    void DrawBillboardSprite(const NPlatform::TexturePtr& texture, float width, float height,
                             std::uint32_t argb, float angle, const NPlatform::IntRect& rect,
                             const NMath::Vector3& position);
    // Each texture of the splat, centred on the splat's point, with the 2D batch.
    void DrawHudSplat(const SScreenSplat& splat);
    // Begins the UI batch with alpha blending; false (logged) when it cannot.
    bool BeginUISprite();
    // One sprite object in screen space with the given batch (the UI batch, begun): at its
    // transform's position, at its Width x Height when both are above 0.
    void DrawUISprite(NObject::CGameObject* object, NPlatform::CSpriteBatch* batch);
    // Who draws the particles in the billboard pass (null: nobody).
    void SetParticleRenderer(IParticleRenderer* particles) { Particles_ = particles; }
    IParticleRenderer* GetParticleRenderer() const { return Particles_; }
    // Who draws the user interface after the debug lines and hears about device resets
    // (null: nobody).
    void SetUserInterface(IUserInterfaceRenderer* userInterface) { UserInterface_ = userInterface; }
    IUserInterfaceRenderer* GetUserInterface() const { return UserInterface_; }
    // The head-up display's active splats, drawn by the 2D pass (null: none).
    void SetHudSplats(const ScreenSplatList* splats) { HudSplats_ = splats; }

    // The screen overlay (the console's background): one sprite object drawn over the user
    // interface and under the text while its sprite is visible. Null: none. A dead object
    // is let go at the purge.
    void SetScreenOverlay(NObject::CGameObject* object) { ScreenOverlay_ = object; }
    NObject::CGameObject* GetScreenOverlay() const { return ScreenOverlay_; }
    void DrawScreenOverlay();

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
    // Jobs the scene passes culled since the last timing overlay (which shows and resets it).
    std::uint32_t CulledCount() const { return Culled_; }
    void CountCulledJob() { ++Culled_; }
    float ProfilerAccumulator() const { return ProfilerAccumulator_; }

    // Tests: the two pauses of ResetDevice (one second each in the game).
    int ResetPauseMilliseconds = 1000;

    std::array<NMath::Vector4, 5> Lights;
    std::uint32_t TextureScaleLevel = 0;
    // The adapter's video memory as the start-up query found it (0 when none answered), and
    // which query answered.
    std::uint64_t VideoMemoryBytes = 0;
    std::string VideoMemoryMethod;

    // Render lists (filled by the end-of-frame purge once objects exist).
    std::vector<NObject::CGameObject*> List2D, ListBillboardOpaque, ListBillboardTransparent,
        ListMesh, ListUI, ListHighlight, ListSkybox;

private:
    void TimeStage(Timing slot);
    // The records [first, last) of SplatOrder_, all of one target, in the order requested.
    void RenderSplats(std::size_t first, std::size_t last);
    // Every listed and queued object takes its texture again by name.
    void RestoreObjectTextures();
    void FillPresentParameters(NPlatform::PresentParameters& parameters) const;

    CCamera Camera_;
    std::unique_ptr<CTextManager> TextManager_;
    std::unique_ptr<NPlatform::CLine> Line_;
    NPlatform::CRenderDevice Device_;
    std::unique_ptr<NPlatform::CSpriteBatch> Sprite2D_, SpriteBillboard_, SpriteUI_, Sprite4_;
    NPlatform::PresentParameters Present_;
    NMath::Matrix Projection_;
    CRenderTargets Targets_{Device_};
    float ProfilerAccumulator_ = 0.0f;
    std::array<float, kTimingCount> Timings_{};
    std::uint32_t Culled_ = 0;
    std::unique_ptr<CTimer> StageTimer_;
    bool Initialised_ = false;

    CResourceCaches Caches_{*this};
    CDebugLines DebugLines_;

    // The billboards' camera axes, remade when the view or the projection they were made
    // from changes.
    struct SBillboardBasis
    {
        NMath::Matrix View, Projection;
        SBillboardAxes Axes;
        bool Valid = false;
    };
    const SBillboardAxes& BillboardAxes();
    // The sprite's animation advanced and its frame and texture, or false to skip it.
    bool PrepareSprite(NObject::CGameObject& object, NObject::CSpriteComponent*& sprite,
                       const NObject::SSpriteFrame*& frame, NMath::Vector3& position);
    SBillboardBasis Billboard_;
    IParticleRenderer* Particles_ = nullptr;
    IUserInterfaceRenderer* UserInterface_ = nullptr;
    const ScreenSplatList* HudSplats_ = nullptr;

    NObject::CGameObject* ScreenOverlay_ = nullptr; // not owned
    std::int32_t ContainerCounter_ = 0;
    std::uint64_t FrameNumber_ = 0;
    std::unique_ptr<CShaderManager> ShaderManager_;

    // The pending splats in the order requested, and the pass's scratch: their indices
    // grouped by target.
    std::vector<SPaintSplatRecord> PendingSplats_;
    std::vector<std::uint32_t> SplatOrder_;
    IPaintListener* PaintListener_ = nullptr;
};
} // namespace NGraphics
