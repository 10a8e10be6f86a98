// The renderer object: start-up, display modes, device reset with the release-and-restore
// path (what the render lists' objects take again), render targets and the video-memory
// level.

#include "graphics/Graphics.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "platform/IntervalTimer.h"
#include "platform/Mesh.h"
#include "platform/Timer.h"
#include "platform/graphics/VideoMemory.h"

#include <cmath>
#include <cstdlib>

namespace NGraphics
{
namespace
{
using NPlatform::CVertexDeclaration;
using NPlatform::VertexElementType;
using NPlatform::VertexUsage;

const CVertexDeclaration
    kScreenQuadDeclaration({{0, VertexElementType::Float3, VertexUsage::Position},
                            {12, VertexElementType::Float2, VertexUsage::TexCoord0}},
                           24);
// Each offset is the sum of the sizes before it: three floats fill bytes 0 to 11, the first pair
// 12 to 19, and the second pair starts at 20. Vertices drawn with this layout must match it.
const CVertexDeclaration
    kPaintQuadDeclaration({{0, VertexElementType::Float3, VertexUsage::Position},
                           {12, VertexElementType::Float2, VertexUsage::TexCoord0},
                           {20, VertexElementType::Float2, VertexUsage::TexCoord1}});
} // namespace

// These three are null until InitOnWindow has a working device, and null again after ReleaseAll.
// They own nothing.
const CVertexDeclaration* g_pMeshDeclaration = nullptr;
const CVertexDeclaration* g_pScreenQuadDeclaration = nullptr;
const CVertexDeclaration* g_pPaintQuadDeclaration = nullptr;

CGraphics::CGraphics() = default;

// The device goes last, since the resources released before it were made on it.
CGraphics::~CGraphics()
{
    ReleaseAll();
    // Cleared only when it points at this renderer's manager, so one set by someone else survives.
    if (g_pTextManager == TextManager_.get())
    {
        g_pTextManager = nullptr;
    }
    TextManager_.reset();
    Device_.Destroy();
}

// Compares pixel counts only, not shapes. For 1280x720 (921600 pixels), 1024x768 is 135168 away
// and 1280x1024 is 389120 away, so 1024x768 wins. On a tie the earlier mode stays, and an empty
// list gives -1.
int CGraphics::ChooseClosestMode(const std::vector<NPlatform::DisplayMode>& modes, int wantedWidth,
                                 int wantedHeight)
{
    // The cast comes before the multiplication, so the product is formed in 64 bits and cannot
    // overflow an int.
    const long long wanted = (long long)wantedWidth * wantedHeight;
    // Also a cut-off: a mode this many pixels away or more is never chosen.
    long long best = 100000000;
    int chosen = -1;
    for (std::size_t i = 0; i < modes.size(); ++i)
    {
        const long long distance = std::llabs((long long)modes[i].width * modes[i].height - wanted);
        if (distance < best)
        {
            best = distance;
            chosen = int(i);
        }
    }
    return chosen;
}

void CGraphics::ChooseDisplayMode()
{
    std::vector<NPlatform::DisplayMode> modes;
    NPlatform::GetDisplayModes(modes);
    NPlatform::DisplayMode desktop;
    const bool haveDesktop = NPlatform::GetDesktopDisplayMode(desktop);
    if (!haveDesktop)
    {
        LogError("Cannot get the adapter display mode");
    }
    // A missing desktop mode is passed on as null, which leaves the full-screen size in the
    // settings as it was unless a listed mode replaces it.
    ChooseDisplayModeFrom(modes, haveDesktop ? &desktop : nullptr);
}

void CGraphics::ChooseDisplayModeFrom(const std::vector<NPlatform::DisplayMode>& modes,
                                      const NPlatform::DisplayMode* desktop)
{
    // The desktop size is written first as the fallback; a listed mode overwrites it further down.
    if (desktop)
    {
        g_Settings.uFullscreenWidth = std::uint32_t(desktop->width);
        g_Settings.uFullscreenHeight = std::uint32_t(desktop->height);
    }
    const int wantedW =
        int(g_Settings.bWidescreen ? g_Settings.uWidescreenWidth : g_Settings.uNormalWidth);
    const int wantedH =
        int(g_Settings.bWidescreen ? g_Settings.uWidescreenHeight : g_Settings.uNormalHeight);
    const int chosen = ChooseClosestMode(modes, wantedW, wantedH);
    if (chosen < 0)
    {
        // No mode listed: keep the desktop's, which the device can always take.
        return;
    }
    g_Settings.uFullscreenWidth = std::uint32_t(modes[std::size_t(chosen)].width);
    g_Settings.uFullscreenHeight = std::uint32_t(modes[std::size_t(chosen)].height);
    // Both sides are converted before dividing, as integer division would turn 1024 / 768 into 1
    // instead of 1.33. With fWidescreenAspect at 1.6, that mode would switch bWidescreen off in
    // full screen.
    if (float(g_Settings.uFullscreenWidth) / float(g_Settings.uFullscreenHeight) <
            g_Settings.fWidescreenAspect &&
        !g_Settings.bWindowed)
    {
        g_Settings.bWidescreen = false;
    }
}

// Copies the settings as they stand, so uScreenWidth and uScreenHeight must already hold the size
// wanted; InitOnWindow sets them just before.
void CGraphics::FillPresentParameters(NPlatform::PresentParameters& parameters) const
{
    parameters.backBufferWidth = int(g_Settings.uScreenWidth);
    parameters.backBufferHeight = int(g_Settings.uScreenHeight);
    parameters.windowed = g_Settings.bWindowed;
    parameters.fullscreenWidth = int(g_Settings.uFullscreenWidth);
    parameters.fullscreenHeight = int(g_Settings.uFullscreenHeight);
    parameters.vsync = g_Settings.bVSync;
}

// The steps depend on each other: the screen size feeds the present parameters, the device must
// exist before anything built on it, and the sprites, line drawer, text and shaders must exist
// before OnResetDevice notifies them. A failure part way leaves what was built to the destructor.
bool CGraphics::InitOnWindow(NPlatform::WindowHandle window)
{
    if (!window)
    {
        LogError("Cannot create directx 9");
        return false;
    }
    ChooseDisplayMode();
    NPlatform::DisplayMode desktop;
    // ChooseDisplayMode only logs a missing desktop mode and carries on; here it ends the
    // start-up.
    if (!NPlatform::GetDesktopDisplayMode(desktop))
    {
        LogError("Cannot get the adapter display mode");
        return false;
    }
    if (g_Settings.bWindowed)
    {
        int w = 0, h = 0;
        // In a window the back buffer takes the window's actual size, not the configured one.
        NPlatform::GetWindowSize(window, w, h);
        g_Settings.uScreenWidth = std::uint32_t(w);
        g_Settings.uScreenHeight = std::uint32_t(h);
    }
    else
    {
        g_Settings.uScreenWidth = g_Settings.uFullscreenWidth;
        g_Settings.uScreenHeight = g_Settings.uFullscreenHeight;
    }
    FillPresentParameters(Present_);
    const NPlatform::Result created = Device_.Create(window, Present_);
    // Tested ahead of the general failure so that the player is shown a message for this case, not
    // just a log entry.
    if (created == NPlatform::kErrNotSupported)
    {
        // No OpenGL 3.3 core: the machine lacks what the game's shaders need.
        LogError("The game requires pixel shader 2.0 support");
        ShowFatalError("Your graphics card does not meet the game's minimum system requirements.");
        return false;
    }
    if (NPlatform::Failed(created))
    {
        CheckHResult(created);
        LogError("Cannot create the D3D Device");
        return false;
    }
    CreateDebugMeshes();
    ShaderManager_ = std::make_unique<CShaderManager>(*this);
    ShaderManager_->LoadAllShaders();
    Line_ = std::make_unique<NPlatform::CLine>(Device_);

    TextManager_ = std::make_unique<CTextManager>();
    TextManager_->Init(&Device_);
    // The global is a second, non-owning way to the manager; the destructor clears it before the
    // manager goes.
    g_pTextManager = TextManager_.get();

    // The sprites exist before the reset notifications below reach them.
    Sprite2D_ = std::make_unique<NPlatform::CSpriteBatch>(Device_);
    SpriteUI_ = std::make_unique<NPlatform::CSpriteBatch>(Device_);
    SpriteBillboard_ = std::make_unique<NPlatform::CSpriteBatch>(Device_);
    Sprite4_ = std::make_unique<NPlatform::CSpriteBatch>(Device_);

    // A new device takes the same path as a reset one: this is where textures and materials are
    // first loaded and the aspect is worked out from the screen size.
    OnResetDevice();
    Camera_.SetProjection(Projection_);

    g_pPaintQuadDeclaration = &kPaintQuadDeclaration;
    g_pScreenQuadDeclaration = &kScreenQuadDeclaration;
    g_pMeshDeclaration = &NPlatform::StaticMeshLayout();

    ClearLights();
    StageTimer_ = std::make_unique<CTimer>();
    QueryVideoMemory();

    // CheckHResult is true for a failure, so when the first state fails the second is not
    // attempted.
    if (CheckHResult(Device_.SetRenderState(NPlatform::RenderState::ZEnable, 1)) ||
        CheckHResult(Device_.SetRenderState(NPlatform::RenderState::AlphaTestEnable, 1)))
    {
        LogError("Cannot Set Render state");
        return false;
    }
    // Set only once every step that can fail has passed.
    Initialised_ = true;
    ShowLoadingScreen();
    return true;
}

// Switches to the opposite of bWindowed but leaves that flag to the caller, who flips it when this
// returns true. A fallback to the window inside ResetDevice is the exception: there bWindowed is
// written directly.
bool CGraphics::ChangeDisplayMode()
{
    if (!Device_.IsCreated())
    {
        return false;
    }
    if (g_Settings.bWindowed)
    {
        Present_.backBufferWidth = int(g_Settings.uFullscreenWidth);
        Present_.backBufferHeight = int(g_Settings.uFullscreenHeight);
        Present_.windowed = false;
    }
    else
    {
        Present_.backBufferWidth = int(g_Settings.uWindowWidth);
        Present_.backBufferHeight = int(g_Settings.uWindowHeight);
        Present_.windowed = true;
    }
    Present_.fullscreenWidth = int(g_Settings.uFullscreenWidth);
    Present_.fullscreenHeight = int(g_Settings.uFullscreenHeight);
    Present_.vsync = g_Settings.bVSync;
    // Written before the reset because OnResetDevice takes the aspect ratio from these two.
    g_Settings.uScreenWidth = std::uint32_t(Present_.backBufferWidth);
    g_Settings.uScreenHeight = std::uint32_t(Present_.backBufferHeight);
    // Kept aside since ResetDevice may change Present_.windowed.
    const bool wantedWindowed = Present_.windowed;
    // A refused full-screen switch falls back to the window: the device works, but the
    // switch asked for did not happen, and the caller must not flip bWindowed.
    return ResetDevice() && Present_.windowed == wantedWindowed;
}

namespace
{
// Every code goes through CheckHResult; only the four listed here add a line of their own.
void LogResetFailure(NPlatform::Result reset)
{
    CheckHResult(reset);
    switch (reset)
    {
    case NPlatform::kErrOutOfVideoMemory:
        LogError("Reset Failed: Out of video memory");
        break;
    case NPlatform::kErrDriverInternalError:
        LogError("Reset Failed: Driver internal error");
        break;
    case NPlatform::kErrDeviceLost:
        LogError("Reset Failed: Device was lost");
        break;
    case NPlatform::kErrDeviceRemoved:
        LogError("Reset Failed: Device was removed");
        break;
    default:
        break;
    }
}
} // namespace

// Lets go of the device's resources, resets, and takes them back only when the reset worked. After
// a failure they stay released and bDeviceLost is set until a later call succeeds.
bool CGraphics::ResetDevice()
{
    NPlatform::SleepMilliseconds(ResetPauseMilliseconds);
    OnLostDevice();
    NPlatform::Result reset = Device_.Reset(Present_);
    if (NPlatform::Failed(reset) && !Present_.windowed)
    {
        // The device is never lost here, so a full-screen reset that failed fails again on
        // every retry (a second's pause each, nothing drawn): go back to the window instead.
        LogResetFailure(reset);
        LogError("Full screen at " + std::to_string(Present_.backBufferWidth) + "x" +
                 std::to_string(Present_.backBufferHeight) +
                 " cannot be had; back to windowed mode at " +
                 std::to_string(g_Settings.uWindowWidth) + "x" +
                 std::to_string(g_Settings.uWindowHeight));
        // The parameters and the settings are changed together: the second attempt reads the
        // first, the aspect ratio comes from the second, and ChangeDisplayMode recognises the
        // fallback by Present_.windowed.
        Present_.windowed = true;
        Present_.backBufferWidth = int(g_Settings.uWindowWidth);
        Present_.backBufferHeight = int(g_Settings.uWindowHeight);
        g_Settings.bWindowed = true;
        g_Settings.uScreenWidth = g_Settings.uWindowWidth;
        g_Settings.uScreenHeight = g_Settings.uWindowHeight;
        reset = Device_.Reset(Present_);
    }
    if (NPlatform::Failed(reset))
    {
        g_Settings.bDeviceLost = true;
        LogResetFailure(reset);
        return false;
    }
    g_Settings.bDeviceLost = false;
    OnResetDevice();
    // OnLostDevice tells the user interface itself, but OnResetDevice does not, so it is told
    // here, after the renderer's own resources are back.
    if (UserInterface_)
    {
        UserInterface_->OnResetDevice();
    }
    NPlatform::SleepMilliseconds(ResetPauseMilliseconds);
    return true;
}

void CGraphics::OnLostDevice()
{
    for (auto* sprite : {Sprite2D_.get(), SpriteBillboard_.get(), SpriteUI_.get(), Sprite4_.get()})
    {
        if (sprite)
        {
            sprite->OnLostDevice();
        }
    }
    if (TextManager_)
    {
        TextManager_->OnLostDevice();
    }
    if (UserInterface_)
    {
        UserInterface_->OnLostDevice();
    }
    if (Line_)
    {
        Line_->OnLostDevice();
    }
    // Before the shader manager's turn: the materials delete their parameter blocks from its
    // effects, which must still be usable.
    Caches_.DeleteMaterials();
    if (ShaderManager_)
    {
        ShaderManager_->OnLostDevice();
    }
    Caches_.ReleaseTextures();
    ReleaseRenderTargets();
    // The splats' targets went with the paint targets.
    PendingSplats_.clear();
    // The particles hold textures from the cache released above. They are ended here, and
    // OnResetDevice does not bring them back.
    if (Particles_)
    {
        Particles_->KillAll();
    }
}

// Takes back in order what OnLostDevice gave up: first the aspect, then the cached textures, then
// the objects that use them, and the materials only after the shader manager has its effects
// again.
void CGraphics::OnResetDevice()
{
    for (auto* sprite : {Sprite2D_.get(), SpriteBillboard_.get(), SpriteUI_.get(), Sprite4_.get()})
    {
        if (sprite)
        {
            sprite->OnResetDevice();
        }
    }
    // A height of zero would divide by zero, so the former ratio is kept. Otherwise 1280x720 gives
    // 1.78.
    if (g_Settings.uScreenHeight > 0)
    {
        g_Settings.fAspectRatio = float(g_Settings.uScreenWidth) / float(g_Settings.uScreenHeight);
    }
    Camera_.Aspect = g_Settings.fAspectRatio;
    PreloadTextures();
    RestoreObjectTextures();
    ReloadMeshTextures();
    if (Line_)
    {
        Line_->OnResetDevice();
    }
    if (TextManager_)
    {
        TextManager_->OnResetDevice();
    }
    if (ShaderManager_)
    {
        ShaderManager_->OnResetDevice();
    }
    Caches_.LoadDeletedMaterials();
    // The projection follows the new aspect; built only once it would stretch the picture
    // after a switch to a mode of another shape.
    Camera_.SetProjection(Projection_);
}

void CGraphics::ReleaseUnkeptTextures()
{
    Caches_.ReleaseUnkeptTextures();
    // The particles hold textures of the cache: they go with them.
    if (Particles_)
    {
        Particles_->KillAll();
    }
}

// Setting a mesh's own texture name again makes it take the texture anew after the cache was
// emptied. Null entries, dead objects and objects without a graphics component are passed over.
void CGraphics::RestoreListTextures(const std::vector<NObject::CGameObject*>& list)
{
    for (NObject::CGameObject* object : list)
    {
        if (!object || object->IsDead() || !object->Get<NObject::CGraphicsComponent>())
        {
            continue;
        }
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object))
        {
            // The name is copied first, so SetTexture's argument cannot change while it works on
            // the same mesh.
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
        else if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object))
        {
            sprite->ReloadTextures();
        }
    }
}

void CGraphics::RestoreObjectTextures()
{
    RestoreListTextures(ListMesh);
    RestoreListTextures(List2D);
    RestoreListTextures(ListBillboardTransparent);
    RestoreListTextures(ListBillboardOpaque);
    RestoreListTextures(ListUI);
    // Jobs already queued with the shader manager are restored separately from the lists.
    if (ShaderManager_)
    {
        ShaderManager_->RestoreQueuedTextures();
    }
}

void CGraphics::RestoreRenderLists()
{
    // The interface goes first, so any change it makes to the lists is seen by the walk below.
    if (UserInterface_)
    {
        UserInterface_->OnRenderListsRestored();
    }
    RestoreObjectTextures();
    // The materials' targets went with ReleaseRenderTargets.
    ReloadMaterials();
}

void CGraphics::ReloadMeshTextures()
{
    for (NObject::CGameObject* object : ListMesh)
    {
        NObject::CMeshComponent* mesh =
            object && !object->IsDead() ? NObject::CMeshComponent::Of(*object) : nullptr;
        // Limited to live paintable meshes with a real texture; the name "NONE" means there is
        // nothing to load.
        if (mesh && mesh->IsPaintable() && mesh->GetTextureName() != "NONE")
        {
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
    }
}

void CGraphics::ReleaseAll()
{
    // Materials first: they delete their parameter blocks from the effects.
    Caches_.ReleaseMaterials();
    if (ShaderManager_)
    {
        // The jobs are dropped before the effects they would be drawn with.
        ShaderManager_->ClearJobs();
        ShaderManager_->ReleaseEffects();
    }
    Caches_.ReleaseTextures();
    Caches_.ReleaseMeshes();
    DebugLines_.Clear();
    PendingSplats_.clear();
    ReleaseRenderTargets();
    Targets_.ClearStack();
    Sprite2D_.reset();
    SpriteBillboard_.reset();
    SpriteUI_.reset();
    Sprite4_.reset();
    Line_.reset();
    if (TextManager_)
    {
        // Only the manager's contents are released. The object stays, and g_pTextManager with it,
        // until the destructor.
        TextManager_->Release();
    }
    g_pPaintQuadDeclaration = g_pScreenQuadDeclaration = g_pMeshDeclaration = nullptr;
}

// Drops the renderer's plain pointers to game objects without destroying the objects. It has to
// run while the object factory still exists, because the renderer outlives the factory and would
// otherwise keep pointers to objects that are gone.
void CGraphics::ReleaseObjectReferences()
{
    Camera_.ReleaseObject();
    ScreenOverlay_ = nullptr;
    PendingSplats_.clear();
    if (ShaderManager_)
    {
        ShaderManager_->ClearJobs();
    }
    for (auto* list : {&List2D, &ListBillboardOpaque, &ListBillboardTransparent, &ListMesh, &ListUI,
                       &ListHighlight, &ListSkybox})
    {
        list->clear();
    }
}

void CGraphics::ClearLights()
{
    Lights.fill(NMath::Vector4(0, 0, 0, 0));
}

// ---- Render targets ------------------------------------------------------------------------

void CGraphics::ReleaseRenderTargets()
{
    // Covers the paint targets and the cached ones; the target stack is left alone and is cleared
    // separately in ReleaseAll.
    Caches_.ReleasePaintTargets();
    Targets_.ReleaseCached();
}

// ---- Video memory --------------------------------------------------------------------------

std::uint32_t CGraphics::ComputeTextureScaleLevel(std::uint64_t megabytes)
{
    // Below 1 MB (and the 0 of a failed query) there is nothing to divide by: full size.
    if (megabytes == 0)
    {
        return 0;
    }
    // 256 / MB - 1 in signed arithmetic: unsigned, 257 MB and more would wrap to 2^32 - 1.
    const long long level = (long long)(256 / megabytes) - 1;
    // 64 MB gives 256 / 64 - 1 = 3, 128 MB gives 1 and 256 MB gives 0. The division drops the
    // remainder, so 100 MB gives 2 - 1 = 1. At 512 MB the result is -1, which is raised to 0.
    return std::uint32_t(std::max(0LL, level));
}

void CGraphics::QueryVideoMemory()
{
    const NPlatform::VideoMemoryAnswer answer = NPlatform::QueryVideoMemory();
    if (!answer.found)
    {
        LogError("Could not get video memory with any available methods");
    }
    VideoMemoryBytes = answer.bytes;
    VideoMemoryMethod = answer.method;
    // The shift turns bytes into whole megabytes, rounding down: 134217728 bytes become 128, which
    // is level 1.
    TextureScaleLevel = ComputeTextureScaleLevel(answer.bytes >> 20);
}
} // namespace NGraphics
