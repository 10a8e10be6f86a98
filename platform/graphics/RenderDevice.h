#pragma once
// The graphics device: one OpenGL 3.3 core context on the game's window, in the shape the
// renderer relies on:
//
// - The back buffer is an off-screen colour buffer (RGBA8) with a depth buffer (24 bits) of
//   the back-buffer size. Present copies it to the window and swaps; its content stays
//   readable after Present (screenshots are taken after it).
// - Row 0 of every target is the top; clip space has y up and z in [0, 1]; with the default
//   cull mode (kCullCCW) triangles that run clockwise on the screen are drawn.
// - Render states persist across frames until set again.
// - SetRenderTarget resets the viewport to the whole target. Every target of the back
//   buffer's size shares the back buffer's depth buffer, unless it is set without depth (the
//   paint targets, whose passes never test depth). Only textures made as render targets can
//   be set.
// - The device is never lost: TestCooperativeLevel is always kOk, and Reset (a new size or
//   display mode) resizes the back buffer and the window.
//
// What the renderer asks of it, by group:
//   Create / Reset / Destroy        once at start-up, on display-mode changes, at shutdown
//   BeginScene / EndScene / Present around each frame
//   Clear, Set/GetRenderState       any time inside a scene
//   Set/GetRenderTarget, viewport   render-target passes
//   CreateTexture, Load*Texture     resources (Texture.h), effects (Effect.h)
//   SetVertexDeclaration, Draw*     geometry (Buffers.h, VertexDeclaration.h)
//   ReadBackBuffer / SaveBackBufferToPNG  screenshots and tests

#include "platform/ResultCodes.h"
#include "platform/Window.h"
#include "platform/graphics/Buffers.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/VertexDeclaration.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Window;

namespace NPlatform
{
struct PresentParameters
{
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    bool windowed = true;
    // Full screen: the display mode to switch to (0 x 0: the desktop's).
    int fullscreenWidth = 0, fullscreenHeight = 0;
    bool vsync = false; // swap interval 1 when set, else 0
    // Tests: ignore ARB_clip_control and take the shader-side y flip and z remap instead.
    bool forceClipFallback = false;
};

using RenderStateBlock = std::array<std::uint32_t, std::size_t(RenderState::Count)>;

// How a pass samples one texture (Effect.h's sampler statement).
struct SamplerState
{
    enum Filter : std::uint8_t
    {
        kNone,
        kPoint,
        kLinear
    };
    enum Address : std::uint8_t
    {
        kWrap,
        kClamp,
        kMirror
    };
    Filter filter = kLinear;
    Filter mipFilter = kLinear;
    Address addressU = kWrap;
    Address addressV = kWrap;
    auto operator<=>(const SamplerState&) const = default;
};

// A linked GLSL program and where its alpha-test uniforms are (ShaderProgram.h).
struct SProgramBinding
{
    unsigned program = 0;
    int alphaFuncLocation = -1;
    int alphaRefLocation = -1;
    std::uint64_t alphaVersion = 0; // the device's alpha-test version last uploaded
};

class CRenderDevice
{
public:
    CRenderDevice();
    ~CRenderDevice();
    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;

    // Makes the GL 3.3 core context on the window (created with SDL_WINDOW_OPENGL) and the
    // back buffer. kErrNotSupported when the system has no OpenGL 3.3 core.
    Result Create(SDL_Window* window, const PresentParameters& parameters);
    // The same on the game's window.
    Result Create(WindowHandle window, const PresentParameters& parameters);
    void Destroy();
    bool IsCreated() const { return Context_ != nullptr; }
    Result TestCooperativeLevel() const { return kOk; }
    // Applies new present parameters: window mode and size, swap interval, back buffer.
    Result Reset(const PresentParameters& parameters);
    const PresentParameters& GetPresentParameters() const { return Parameters_; }
    int GetBackBufferWidth() const { return Parameters_.backBufferWidth; }
    int GetBackBufferHeight() const { return Parameters_.backBufferHeight; }
    // The window's drawable size in pixels (HiDPI aware).
    void GetDrawableSize(int& width, int& height) const;
    bool UsesClipControl() const { return ClipControl_; }
    // The swap interval in force (1 with vsync, 0 without; -1 when the system cannot say).
    int GetSwapInterval() const;
    std::string GetRendererName() const;

    Result BeginScene();
    Result EndScene();
    // Copies the back buffer to the window and swaps.
    Result Present();
    // Clears the current target's colour and/or the depth buffer inside the viewport only
    // (stencil is ignored: there is none).
    Result Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil);

    Result SetRenderState(RenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(RenderState state) const;
    RenderStateBlock GetRenderStates() const { return States_; }
    void SetRenderStates(const RenderStateBlock& states);

    // Whether a target of the back buffer's size draws with the back buffer's depth buffer.
    enum class ETargetDepth
    {
        kShared,
        kNone,
    };
    // target null: the back buffer. The viewport becomes the whole target. kErrInvalidCall
    // (nothing changed) for a texture not made as a 2D render target.
    Result SetRenderTarget(const TexturePtr& target, ETargetDepth depth = ETargetDepth::kShared);
    // Null while the back buffer is the target.
    TexturePtr GetRenderTarget() const { return Target_; }
    Result SetViewport(const Viewport& viewport);
    Viewport GetViewport() const { return Viewport_; }

    // levels 0: the full mip chain. A render target has one level unless asked for more.
    TexturePtr CreateTexture(int width, int height, int levels, TextureFormat format,
                             bool renderTarget, Result* result = nullptr);
    // An image file (PNG, JPEG, BMP) as an A8R8G8B8 texture; width/height 0 keep the
    // image's size, others resample it. Pictures beyond ImageFile.h's limits are refused
    // from their header, before decoding. why (when given) says what failed.
    TexturePtr LoadTextureFromFile(const std::string& path, int width = 0, int height = 0,
                                   int levels = 0, bool renderTarget = false,
                                   Result* result = nullptr, std::string* why = nullptr);
    // The pixels LoadTextureFromFile would upload: the image decoded to RGBA bytes, rows from
    // the top, resampled when width/height are not 0; outWidth/outHeight their size. why
    // (when given) says what failed.
    static Result DecodeImageFile(const std::string& path, int width, int height,
                                  std::vector<std::uint8_t>& rgba, int& outWidth, int& outHeight,
                                  std::string* why = nullptr);
    // RGBA bytes, rows from the top.
    TexturePtr CreateTextureFromPixels(const std::uint8_t* rgba, int width, int height, int levels,
                                       bool renderTarget, Result* result = nullptr);
    // A DDS cube map (uncompressed 24- or 32-bit, or DXT1/3/5).
    TexturePtr LoadCubeTextureFromFile(const std::string& path, Result* result = nullptr,
                                       std::string* why = nullptr);
    // Width and height of an image file without loading it (kErrInvalidData beyond the
    // limits of LoadTextureFromFile).
    static Result GetImageInfo(const std::string& path, int& width, int& height,
                               std::string* why = nullptr);

    // The back buffer as RGBA bytes, rows from the top.
    Result ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height);
    Result SaveBackBufferToPNG(const std::string& path);
    static Result SaveTextureToPNG(const CTexture& texture, const std::string& path);

    void SetVertexDeclaration(const CVertexDeclaration* declaration);
    const CVertexDeclaration* GetVertexDeclaration() const { return Declaration_; }
    // Draws with the program bound by an effect pass (or the device's own helpers).
    // Indexed ranges (mesh subsets): indices from startIndex, each added to baseVertex.
    Result DrawIndexedPrimitive(PrimitiveType type, const CVertexBuffer& vertices,
                                const CIndexBuffer& indices, int baseVertex, int startIndex,
                                int primitiveCount);
    // Vertices from memory through the device's streaming buffer.
    Result DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices,
                           int stride);
    // quadCount quads of 4 vertices each (corners 0 1 2 3 as a strip: 0-1-2, 2-1-3).
    Result DrawQuadsUP(int quadCount, const void* vertices, int stride);

    // Waits until the GL has finished every command (benchmarks).
    void Finish();

    // ---- Device-internal (effects, sprites, fonts, lines) --------------------------------
    void UseProgram(SProgramBinding* program);
    // After GL calls made outside the device (the benchmarks' baseline): binds the device's
    // own objects again and applies every state anew.
    void RestoreGLState();
    // Deletes the program (forgetting it if bound).
    void ReleaseProgram(SProgramBinding& program);
    void BindTexture(int unit, CTexture* texture, const SamplerState& sampler);
    // The same with a sampler object SamplerFor gave.
    void BindTexture(int unit, CTexture* texture, unsigned sampler);
    // The device's sampler object for a state: made on first use, valid until Destroy.
    unsigned SamplerFor(const SamplerState& sampler);
    // Compiles and links a program from GLSL bodies written against Effect.h's conventions.
    bool BuildProgram(const std::string& vertexBody, int vertexLine,
                      const std::string& fragmentBody, int fragmentLine,
                      const std::string& sharedHeader, SProgramBinding& out, std::string& errors);

private:
    // The states a fresh device starts with.
    static RenderStateBlock DefaultStates();
    void ApplyState(RenderState state, std::uint32_t value);
    void ApplyAllStates();
    Result MakeBackBuffer();
    void ReleaseBackBuffer();
    void BindTargetFramebuffer(CTexture* target, ETargetDepth depth);
    // vertexOffset: where the vertices start in the buffer, in bytes (a buffer offset, never
    // a pointer: GL takes offsets in its pointer arguments).
    Result PrepareDraw(std::size_t vertexOffset, unsigned vertexBuffer);
    void FlushProgramState();
    std::size_t Stream(unsigned buffer, std::size_t& head, std::size_t capacity, const void* data,
                       std::size_t size);

    SDL_Window* Window_ = nullptr;
    void* Context_ = nullptr;
    PresentParameters Parameters_;
    bool ClipControl_ = false;
    bool SwapControl_ = false;   // the system took the last swap interval
    unsigned ClockwiseFace_ = 0; // the GL front-face value that means clockwise on screen
    bool InScene_ = false;

    RenderStateBlock States_{};
    std::uint64_t AlphaVersion_ = 1;

    unsigned BackFramebuffer_ = 0, BackColor_ = 0, DepthBuffer_ = 0;
    TexturePtr Target_;
    ETargetDepth TargetDepth_ = ETargetDepth::kShared;
    Viewport Viewport_;

    unsigned VertexArray_ = 0;
    const CVertexDeclaration* Declaration_ = nullptr;
    const CVertexDeclaration* BoundDeclaration_ = nullptr;
    unsigned BoundBuffer_ = 0;
    std::size_t BoundOffset_ = 0;
    unsigned StreamVertices_ = 0, QuadIndices_ = 0;
    std::size_t StreamVertexHead_ = 0;
    SProgramBinding* Program_ = nullptr;
    // The GL name of the program last bound (0: none or not known).
    unsigned BoundProgram_ = 0;
    // What each texture unit below the scratch unit was last given (empty: no texture; a
    // name of ~0: not known), and the deleted-texture count it was recorded under.
    struct SUnitBinding
    {
        bool Empty = false;
        bool Cube = false;
        unsigned Name = 0;
        unsigned Sampler = 0;
        bool operator==(const SUnitBinding&) const = default;
    };
    std::array<SUnitBinding, 15> Units_{};
    // One vertex array object per static vertex buffer and declaration (by their serials),
    // so that a draw of another mesh binds one object rather than setting every attribute
    // again; the default one (VertexArray_) serves the streamed draws. Emptied when it grows
    // past a bound (entries of deleted buffers are never used again).
    std::map<std::pair<std::uint64_t, std::uint64_t>, unsigned> BufferArrays_;
    unsigned CurrentArray_ = 0;
    unsigned ArrayFor(const CVertexDeclaration& declaration, const CVertexBuffer& vertices);
    void SpecifyAttributes(std::size_t vertexOffset, unsigned vertexBuffer);
    void ForgetBufferArrays();
    std::uint64_t UnitsDeletedCount_ = ~std::uint64_t(0);
    void ForgetTextureUnits();
    std::map<SamplerState, unsigned> Samplers_;
};
} // namespace NPlatform
