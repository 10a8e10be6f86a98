// The graphics device itself: the context and the back buffer, resets, the frame, clears,
// render targets and the viewport, read-back, the draws and the texture bindings. Its render
// states are in RenderDeviceStates.cpp, its programs in RenderDevicePrograms.cpp.

#include "platform/graphics/RenderDevice.h"

#include "core/Color.h"
#include "platform/graphics/GLCommon.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace NPlatform
{
namespace
{
// Size of the buffer that all UP draws share, and so the limit on the vertex data of one batch.
constexpr std::size_t kStreamVertexBytes = 4u << 20;
constexpr int kMaxQuadsPerDraw = 16384; // 65536 vertices: 16-bit indices

GLenum PrimitiveMode(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

// Strips share vertices between neighbours: 4 primitives take 8 vertices as a line list but 5 as a
// line strip, and 12 as a triangle list but 6 as a triangle strip. The indexed draw uses the same
// number as its index count.
int VertexCount(PrimitiveType type, int primitives)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return primitives;
    case PrimitiveType::LineList:
        return primitives * 2;
    case PrimitiveType::LineStrip:
        return primitives + 1;
    case PrimitiveType::TriangleList:
        return primitives * 3;
    case PrimitiveType::TriangleStrip:
        return primitives + 2;
    }
    return 0;
}

} // namespace

// Lets code that deletes GL objects find out first whether a context is there to take the call;
// ForgetBufferArrays asks before each delete.
bool HasCurrentGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

CRenderDevice::CRenderDevice() : States_(DefaultStates()) {}

CRenderDevice::~CRenderDevice()
{
    Destroy();
}

// Builds everything that lives as long as the context: vertex array, stream buffer, quad indices,
// back buffer and default states. An existing context is destroyed first, even when the new window
// turns out to be null. Any failure leaves the device without a context.
Result CRenderDevice::Create(SDL_Window* window, const PresentParameters& parameters)
{
    Destroy();
    if (!window)
    {
        return kErrInvalidCall;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        return kErrNotSupported;
    }
    // The version can only be asked once the context is current. Context_ is still unset here, so
    // Destroy would not find this context and it has to be deleted on the spot.
    if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33)
    {
        SDL_GL_DeleteContext(context);
        return kErrNotSupported;
    }
    Window_ = window;
    Context_ = context;
    BoundProgram_ = 0; // a new context has no program bound
    ForgetTextureUnits();
    Parameters_ = parameters;

    // Clip control is core from OpenGL 4.5 and an extension before that. The choice holds for the
    // life of the context, as the winding here and the programs built later both depend on it.
    ClipControl_ = !parameters.forceClipFallback &&
                   (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
    if (ClipControl_)
    {
        // Window row 0 at the top and depth straight from clip z, as the renderer expects.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        // The origin flip turns the window's y axis, and GL measures winding in window
        // coordinates: seen on the screen, clockwise is GL's clockwise again.
        ClockwiseFace_ = GL_CW;
    }
    else
    {
        // Every program flips y and remaps z itself (BuildProgram); the y flip mirrors the
        // winding in window coordinates, so clockwise on the screen is GL's
        // counter-clockwise.
        ClockwiseFace_ = GL_CCW;
    }

    glGenVertexArrays(1, &VertexArray_);
    glBindVertexArray(VertexArray_);
    CurrentArray_ = VertexArray_;
    BufferArrays_.clear(); // the old context's arrays went with it
    for (int location = 0; location < kVertexUsageCount; ++location)
    {
        // A location whose array is switched off reads this constant, so a shader input the
        // declaration lacks gets (0, 0, 0, 1). These values belong to the context and not to a
        // vertex array, so setting them once covers the arrays made by ArrayFor too.
        glVertexAttrib4f(GLuint(location), 0.0f, 0.0f, 0.0f, 1.0f);
    }
    glGenBuffers(1, &StreamVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, StreamVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamVertexBytes), nullptr, GL_STREAM_DRAW);
    {
        // Indices for the largest batch, made once, since each quad repeats the same pattern: quad
        // 1 is 4, 5, 6 and 6, 5, 7. The last quad starts at 65532 and ends at 65535, the highest
        // value 16 bits hold.
        std::vector<std::uint16_t> quads(std::size_t(kMaxQuadsPerDraw) * 6);
        for (int q = 0; q < kMaxQuadsPerDraw; ++q)
        {
            const auto base = std::uint16_t(q * 4);
            std::uint16_t* out = &quads[std::size_t(q) * 6];
            out[0] = base;
            out[1] = std::uint16_t(base + 1);
            out[2] = std::uint16_t(base + 2);
            out[3] = std::uint16_t(base + 2);
            out[4] = std::uint16_t(base + 1);
            out[5] = std::uint16_t(base + 3);
        }
        glGenBuffers(1, &QuadIndices_);
        // Uploaded through the array buffer target because the element buffer binding is part of
        // the bound vertex array; DrawQuadsUP binds it there when it draws.
        glBindBuffer(GL_ARRAY_BUFFER, QuadIndices_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * 2), quads.data(), GL_STATIC_DRAW);
    }
    // Rows are packed without padding in both directions; ReadBackBuffer sizes its vector on that.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // SDL returns 0 when the interval was accepted. GetSwapInterval reports -1 if it was not.
    SwapControl_ = SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0) == 0;
    const Result made = MakeBackBuffer();
    if (Failed(made))
    {
        // Context_ is set by now, so Destroy also releases whatever part of the back buffer was
        // made.
        Destroy();
        return made;
    }
    States_ = DefaultStates();
    ApplyAllStates();
    return kOk;
}

Result CRenderDevice::Create(WindowHandle window, const PresentParameters& parameters)
{
    return Create(SdlWindowFromHandle(window), parameters);
}

// Without a context this does nothing, so it can be called repeatedly and on a device never
// created. Otherwise the GL objects go first, while their context is current, and the context
// last.
void CRenderDevice::Destroy()
{
    if (!Context_)
    {
        return;
    }
    // GL deletes act on the current context. With another one current, the same numbers could name
    // that context's objects.
    SDL_GL_MakeCurrent(Window_, static_cast<SDL_GLContext>(Context_));
    // Drops the device's reference to the target texture while the context is still there.
    Target_.reset();
    ReleaseBackBuffer();
    for (auto& [state, name] : Samplers_)
    {
        glDeleteSamplers(1, &name);
    }
    Samplers_.clear();
    glDeleteBuffers(1, &StreamVertices_);
    glDeleteBuffers(1, &QuadIndices_);
    // Must come before VertexArray_ is deleted, because it may bind that array again.
    ForgetBufferArrays();
    glDeleteVertexArrays(1, &VertexArray_);
    StreamVertices_ = QuadIndices_ = VertexArray_ = CurrentArray_ = 0;
    StreamVertexHead_ = 0;
    Declaration_ = BoundDeclaration_ = nullptr;
    BoundBuffer_ = 0;
    Program_ = nullptr;
    SDL_GL_MakeCurrent(Window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context_));
    Context_ = nullptr;
    BoundProgram_ = 0;
    Window_ = nullptr;
    InScene_ = false;
}

// Creates the offscreen framebuffer the game draws into; Present copies it to the window. Create
// and Reset both call it, and Reset releases the old one first, as the names here are simply
// overwritten. On success the back buffer is the target and the viewport covers it.
Result CRenderDevice::MakeBackBuffer()
{
    // A size of zero or less becomes 1. It is written back to Parameters_ because Present,
    // ReadBackBuffer and the depth sharing test take the size from there.
    const int w = std::max(1, Parameters_.backBufferWidth);
    const int h = std::max(1, Parameters_.backBufferHeight);
    Parameters_.backBufferWidth = w;
    Parameters_.backBufferHeight = h;
    glGenRenderbuffers(1, &BackColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, BackColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &DepthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &BackFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, BackFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, BackColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        return glGetError() == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kErrDriverInternalError;
    }
    Target_.reset();
    Viewport_ = {0, 0, w, h, 0.0f, 1.0f};
    glViewport(0, 0, w, h);
    glDepthRange(0.0, 1.0);
    return kOk;
}

// GL ignores the name 0 in deletes, so this also works when only some of the objects exist or none
// do.
void CRenderDevice::ReleaseBackBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &BackFramebuffer_);
    glDeleteRenderbuffers(1, &BackColor_);
    glDeleteRenderbuffers(1, &DepthBuffer_);
    BackFramebuffer_ = BackColor_ = DepthBuffer_ = 0;
}

// Changes window mode, size and vsync but keeps the context, so textures, buffers and programs
// survive. Only the back buffer is made anew. The target returns to the back buffer, and the
// render states are applied again with the values they had.
Result CRenderDevice::Reset(const PresentParameters& parameters)
{
    if (!Context_)
    {
        return kErrInvalidCall;
    }
    const bool modeChange = parameters.windowed != Parameters_.windowed;
    if (!parameters.windowed)
    {
        SDL_DisplayMode wanted{};
        // SDL returns a negative index on failure, which becomes display 0.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(Window_));
        SDL_GetDesktopDisplayMode(display, &wanted);
        // Without a wanted fullscreen size the desktop's mode stands. SDL then picks the nearest
        // mode the display offers, so the result can differ from the request.
        if (parameters.fullscreenWidth > 0 && parameters.fullscreenHeight > 0)
        {
            wanted.w = parameters.fullscreenWidth;
            wanted.h = parameters.fullscreenHeight;
        }
        SDL_DisplayMode closest{};
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest))
        {
            SDL_SetWindowDisplayMode(Window_, &closest);
        }
        if (modeChange && SDL_SetWindowFullscreen(Window_, SDL_WINDOW_FULLSCREEN) != 0)
        {
            // Leaves before Parameters_ and the back buffer are touched, so the device still
            // describes the old ones.
            return kErrNotSupported;
        }
    }
    else
    {
        if (modeChange)
        {
            SDL_SetWindowFullscreen(Window_, 0);
        }
        SDL_SetWindowSize(Window_, parameters.backBufferWidth, parameters.backBufferHeight);
    }
    // The clip convention was settled in Create and existing programs are built for it, so the
    // caller's new value is ignored.
    const bool forceFallback = Parameters_.forceClipFallback;
    Parameters_ = parameters;
    Parameters_.forceClipFallback = forceFallback;
    SwapControl_ = SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0) == 0;
    Target_.reset();
    ReleaseBackBuffer();
    const Result made = MakeBackBuffer();
    ApplyAllStates();
    return made;
}

// The size in pixels, which on high-density displays can exceed the window's size in screen units.
// Both are 0 without a window.
void CRenderDevice::GetDrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (Window_)
    {
        SDL_GL_GetDrawableSize(Window_, &width, &height);
    }
}

int CRenderDevice::GetSwapInterval() const
{
    return Context_ && SwapControl_ ? SDL_GL_GetSwapInterval() : -1;
}

std::string CRenderDevice::GetRendererName() const
{
    if (!Context_)
    {
        return {};
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
}

// The scene calls only check that they come in pairs; the draws do not look at InScene_.
Result CRenderDevice::BeginScene()
{
    if (!Context_ || InScene_)
    {
        return kErrInvalidCall;
    }
    InScene_ = true;
    return kOk;
}

Result CRenderDevice::EndScene()
{
    if (!InScene_)
    {
        return kErrInvalidCall;
    }
    InScene_ = false;
    return kOk;
}

// Copies the back buffer to the window, stretched to its drawable size, and swaps. The render
// target is bound again afterwards, so drawing can go on as before.
Result CRenderDevice::Present()
{
    if (!Context_)
    {
        return kErrInvalidCall;
    }
    int dw = 0, dh = 0;
    GetDrawableSize(dw, dh);
    const int w = Parameters_.backBufferWidth, h = Parameters_.backBufferHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, BackFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would also clip the blit.
    glDisable(GL_SCISSOR_TEST);
    // Our row 0 is the top; the window's is the bottom.
    glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                      (w == dw && h == dh) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(Window_);
    BindTargetFramebuffer(Target_.get(), TargetDepth_);
    return glGetError() == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kOk;
}

// Clears colour, depth or both inside the current viewport only. The last argument is ignored, as
// the back buffer has no stencil.
Result CRenderDevice::Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t)
{
    if (!Context_)
    {
        return kErrInvalidCall;
    }
    GLbitfield mask = 0;
    if (flags & kClearTarget)
    {
        const NMath::ColorF colour = NMath::UnpackColor(argb);
        glClearColor(colour.r, colour.g, colour.b, colour.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer)
    {
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        // glClear obeys the depth mask, so with depth writes off the clear would do nothing. The
        // mask is set back from States_ below.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask)
    {
        return kOk;
    }
    // glClear does not heed the viewport, so a scissor rectangle of the same size limits it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(Viewport_.x, Viewport_.y, Viewport_.width, Viewport_.height);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(States_[std::size_t(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
    return kOk;
}

void CRenderDevice::BindTargetFramebuffer(CTexture* target, ETargetDepth depthUse)
{
    if (!target)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, BackFramebuffer_);
        return;
    }
    // The framebuffer is made on the texture's first use as a target and kept in the texture, so
    // later switches only bind it.
    if (!target->m_Framebuffer)
    {
        glGenFramebuffers(1, &target->m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_Name,
                               0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_Framebuffer);
    // The device's depth buffer stays bound for every target of its size, so that passes drawn
    // into a screen-sized target still test against the scene's depth; other sizes, and
    // targets set without depth, draw without it.
    const bool sameSize = target->m_Width == Parameters_.backBufferWidth &&
                          target->m_Height == Parameters_.backBufferHeight;
    const unsigned depth = sameSize && depthUse == ETargetDepth::kShared ? DepthBuffer_ : 0;
    if (target->m_AttachedDepth != depth)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        target->m_AttachedDepth = depth;
    }
}

// A null target means the back buffer. Cube textures and textures not made as render targets are
// refused, and a refused call leaves the previous target bound and recorded.
Result CRenderDevice::SetRenderTarget(const TexturePtr& target, ETargetDepth depth)
{
    if (!Context_)
    {
        return kErrInvalidCall;
    }
    if (target && (!target->IsRenderTarget() || target->GetKind() != CTexture::Kind::Texture2D))
    {
        return kErrInvalidCall;
    }
    BindTargetFramebuffer(target.get(), depth);
    // Completeness can only be tested on the bound framebuffer, so the new one is bound before
    // Target_ changes and the old one is bound again on failure.
    if (target && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        BindTargetFramebuffer(Target_.get(), TargetDepth_);
        return kErrInvalidCall;
    }
    if (target)
    {
        target->MarkDrawnInto();
    }
    Target_ = target;
    TargetDepth_ = target ? depth : ETargetDepth::kShared;
    const int w = target ? target->GetWidth() : Parameters_.backBufferWidth;
    const int h = target ? target->GetHeight() : Parameters_.backBufferHeight;
    // Each change of target resets the viewport to the whole of it; a smaller viewport has to be
    // set after the target, not before.
    return SetViewport({0, 0, w, h, 0.0f, 1.0f});
}

// The viewport is recorded even without a context, but Create replaces it with the whole back
// buffer.
Result CRenderDevice::SetViewport(const Viewport& viewport)
{
    if (viewport.width <= 0 || viewport.height <= 0)
    {
        return kErrInvalidCall;
    }
    Viewport_ = viewport;
    if (Context_)
    {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glDepthRange(viewport.minZ, viewport.maxZ);
    }
    return kOk;
}

// Reads the back buffer whatever the current target is, then binds that target again. Row 0 of the
// framebuffer is the top of the picture, so the rows come out from the top without flipping.
Result CRenderDevice::ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (!Context_)
    {
        return kErrInvalidCall;
    }
    width = Parameters_.backBufferWidth;
    height = Parameters_.backBufferHeight;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, BackFramebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    BindTargetFramebuffer(Target_.get(), TargetDepth_);
    return kOk;
}

// Only the pointer is kept, so the declaration must outlive the draws that use it. The attributes
// are set when a draw needs them.
void CRenderDevice::SetVertexDeclaration(const CVertexDeclaration* declaration)
{
    Declaration_ = declaration;
}

// Readies the shared vertex array for the UP draws. The attribute pointers are set again only if
// declaration, buffer or offset differ from those last set in it.
Result CRenderDevice::PrepareDraw(std::size_t vertexOffset, unsigned vertexBuffer)
{
    if (!Context_ || !Declaration_ || !Program_)
    {
        return kErrInvalidCall;
    }
    FlushProgramState();
    if (CurrentArray_ != VertexArray_)
    {
        glBindVertexArray(VertexArray_);
        CurrentArray_ = VertexArray_;
    }
    if (BoundDeclaration_ == Declaration_ && BoundBuffer_ == vertexBuffer &&
        BoundOffset_ == vertexOffset)
    {
        return kOk;
    }
    SpecifyAttributes(vertexOffset, vertexBuffer);
    BoundDeclaration_ = Declaration_;
    BoundBuffer_ = vertexBuffer;
    BoundOffset_ = vertexOffset;
    return kOk;
}

// The declaration's elements as attribute pointers into the buffer, in the vertex array
// bound now; the locations it does not use are switched off.
void CRenderDevice::SpecifyAttributes(std::size_t vertexOffset, unsigned vertexBuffer)
{
    // glVertexAttribPointer records the buffer bound at this moment, so the bind has to come
    // before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    bool used[kVertexUsageCount] = {};
    const GLsizei stride = Declaration_->GetStride();
    for (const VertexElement& element : Declaration_->GetElements())
    {
        const auto location = GLuint(element.usage);
        used[location] = true;
        // The offset in integers: adding it to a null base pointer is undefined.
        const void* pointer =
            reinterpret_cast<const void*>(vertexOffset + std::size_t(element.offset));
        switch (element.type)
        {
        case VertexElementType::Float1:
        case VertexElementType::Float2:
        case VertexElementType::Float3:
        case VertexElementType::Float4:
            // Four bytes to a float: Float3 is 12 bytes, so 3 components.
            glVertexAttribPointer(location, CVertexDeclaration::SizeOf(element.type) / 4, GL_FLOAT,
                                  GL_FALSE, stride, pointer);
            break;
        case VertexElementType::Color:
            // A colour 0xAARRGGBB lies in little-endian memory as B, G, R, A. GL_BGRA puts the
            // channels back in order, and normalizing maps 255 to 1.0: 0xFFFF0000 arrives as
            // opaque red.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case VertexElementType::UByte4:
            // Not normalized, so a byte of 3 reaches the shader as 3.0.
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, pointer);
            break;
        }
        glEnableVertexAttribArray(location);
    }
    for (int location = 0; location < kVertexUsageCount; ++location)
    {
        if (!used[location])
        {
            glDisableVertexAttribArray(GLuint(location));
        }
    }
}

// Finds or makes the vertex array for one pair of declaration and buffer. A new array is left
// bound with its attributes set, while one found is only returned, so the caller must compare it
// with CurrentArray_.
unsigned CRenderDevice::ArrayFor(const CVertexDeclaration& declaration,
                                 const CVertexBuffer& vertices)
{
    constexpr std::size_t kMostArrays = 4096;
    // Entries are not removed singly here, so the map is bounded by emptying it when full. Arrays
    // still needed are made again at their next draw.
    if (BufferArrays_.size() >= kMostArrays)
    {
        ForgetBufferArrays();
    }
    auto [entry, made] =
        BufferArrays_.try_emplace({declaration.GetSerial(), vertices.GetSerial()}, 0u);
    if (made)
    {
        glGenVertexArrays(1, &entry->second);
        glBindVertexArray(entry->second);
        CurrentArray_ = entry->second;
        // Set at offset 0, so that one array serves every draw from the buffer; baseVertex does
        // the shifting.
        SpecifyAttributes(0, vertices.GetGLName());
    }
    return entry->second;
}

void CRenderDevice::ForgetBufferArrays()
{
    // Deleting the bound array would leave array 0 bound while CurrentArray_ still held the old
    // name, so the shared array is bound first.
    if (CurrentArray_ != VertexArray_ && Context_)
    {
        glBindVertexArray(VertexArray_);
        CurrentArray_ = VertexArray_;
    }
    for (auto& [key, name] : BufferArrays_)
    {
        if (HasCurrentGLContext())
        {
            glDeleteVertexArrays(1, &name);
        }
    }
    BufferArrays_.clear();
}

// Draws from static buffers through a vertex array of their own, without touching the shared one
// the UP draws use. A range beyond the index buffer is refused: 2 triangles of a list from index 6
// need at least 12 indices.
Result CRenderDevice::DrawIndexedPrimitive(PrimitiveType type, const CVertexBuffer& vertices,
                                           const CIndexBuffer& indices, int baseVertex,
                                           int startIndex, int primitiveCount)
{
    if (primitiveCount <= 0 || !vertices.IsValid() || !indices.IsValid())
    {
        return kErrInvalidCall;
    }
    const int count = VertexCount(type, primitiveCount);
    if (startIndex < 0 || std::size_t(startIndex + count) > indices.GetCount())
    {
        return kErrInvalidCall;
    }
    if (!Context_ || !Declaration_ || !Program_)
    {
        return kErrInvalidCall;
    }
    FlushProgramState();
    // A static buffer draws from its own vertex array: switching meshes binds one object.
    const unsigned array = ArrayFor(*Declaration_, vertices);
    if (CurrentArray_ != array)
    {
        glBindVertexArray(array);
        CurrentArray_ = array;
    }
    // The element buffer binding is stored in the bound vertex array, so this has to follow the
    // array's bind. It is set on every draw because one vertex buffer may be drawn with different
    // index buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetGLName());
    const std::size_t size = indices.Is32Bit() ? 4 : 2;
    // GL takes the start as a byte offset: index 6 is byte 12 with 16-bit indices and byte 24 with
    // 32-bit ones.
    glDrawElementsBaseVertex(
        PrimitiveMode(type), count, indices.Is32Bit() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(std::size_t(startIndex) * size), baseVertex);
    return kOk;
}

// Appends data to a buffer used as a ring and returns the byte offset where it went; head moves
// past it. The size must not exceed the capacity, which both callers check first.
std::size_t CRenderDevice::Stream(unsigned buffer, std::size_t& head, std::size_t capacity,
                                  const void* data, std::size_t size)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Rounds up to a multiple of 16: 100 becomes 112, and 112 stays.
    head = (head + 15) & ~std::size_t(15);
    if (head + size > capacity)
    {
        // Orphan the storage: the draws still reading it keep theirs.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        head = 0;
    }
    // Unsynchronized, so GL does not wait for earlier draws. That holds because head only moves
    // forward within one storage: no draw has been given the bytes beyond it.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(head), GLsizeiptr(size),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                        GL_MAP_UNSYNCHRONIZED_BIT);
    if (target)
    {
        std::memcpy(target, data, size);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    else
    {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(head), GLsizeiptr(size), data);
    }
    const std::size_t offset = head;
    head += size;
    return offset;
}

// The vertices are copied into the stream buffer before this returns, so the caller's memory is
// free for reuse.
Result CRenderDevice::DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices,
                                      int stride)
{
    if (primitiveCount <= 0 || !vertices || stride <= 0 || !Declaration_)
    {
        return kErrInvalidCall;
    }
    const std::size_t size = std::size_t(VertexCount(type, primitiveCount)) * std::size_t(stride);
    if (size > kStreamVertexBytes)
    {
        return kErrInvalidCall;
    }
    const std::size_t offset =
        Stream(StreamVertices_, StreamVertexHead_, kStreamVertexBytes, vertices, size);
    BoundBuffer_ = 0; // the offset changes: set the pointers again
    const Result prepared = PrepareDraw(offset, StreamVertices_);
    if (Failed(prepared))
    {
        return prepared;
    }
    glDrawArrays(PrimitiveMode(type), 0, VertexCount(type, primitiveCount));
    return kOk;
}

// Draws any number of quads, four vertices each, in batches of at most 16384; 20000 quads make two
// draws, of 16384 and 3616.
Result CRenderDevice::DrawQuadsUP(int quadCount, const void* vertices, int stride)
{
    if (quadCount <= 0 || !vertices || stride <= 0 || !Declaration_)
    {
        return kErrInvalidCall;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    while (quadCount > 0)
    {
        const int quads = std::min(quadCount, kMaxQuadsPerDraw);
        const std::size_t size = std::size_t(quads) * 4 * std::size_t(stride);
        // A full batch of 65536 vertices fits exactly at 64 bytes a vertex. The first batch is the
        // largest, so a stride too big for it fails before anything is drawn.
        if (size > kStreamVertexBytes)
        {
            return kErrInvalidCall;
        }
        const std::size_t offset =
            Stream(StreamVertices_, StreamVertexHead_, kStreamVertexBytes, bytes, size);
        BoundBuffer_ = 0;
        const Result prepared = PrepareDraw(offset, StreamVertices_);
        if (Failed(prepared))
        {
            return prepared;
        }
        // PrepareDraw has bound the shared vertex array by now, and the index binding goes into
        // that one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIndices_);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        bytes += size;
        quadCount -= quads;
    }
    return kOk;
}

// For use after other code has made GL calls of its own: forgets what the device believed was
// bound, then sets its target, viewport and states again. No program is in use afterwards, so one
// must be chosen before the next draw.
void CRenderDevice::RestoreGLState()
{
    if (!Context_)
    {
        return;
    }
    glBindVertexArray(VertexArray_);
    CurrentArray_ = VertexArray_;
    ForgetTextureUnits(); // the caller may have bound textures of its own
    BoundDeclaration_ = nullptr;
    BoundBuffer_ = 0;
    BoundOffset_ = 0;
    UseProgram(nullptr);
    BindTargetFramebuffer(Target_.get(), TargetDepth_);
    SetViewport(Viewport_);
    ApplyAllStates();
}

void CRenderDevice::Finish()
{
    if (Context_)
    {
        glFinish();
    }
}

void CRenderDevice::BindTexture(int unit, CTexture* texture, const SamplerState& sampler)
{
    // The sampler is looked up only when there is a texture to sample.
    BindTexture(unit, texture, texture ? SamplerFor(sampler) : 0u);
}

void CRenderDevice::BindTexture(int unit, CTexture* texture, unsigned sampler)
{
    if (texture && texture != Target_.get())
    {
        // Rebuilding the mips binds the texture on the scratch unit: before choosing ours.
        texture->PrepareForSampling();
    }
    // What the unit is to hold. Sampling the target being drawn is a feedback loop in GL;
    // the draw is kept defined by leaving the unit empty.
    SUnitBinding wanted;
    if (texture && texture != Target_.get())
    {
        wanted.Name = texture->GetGLName();
        wanted.Cube = texture->GetKind() == CTexture::Kind::Cube;
        wanted.Sampler = sampler;
    }
    else
    {
        wanted.Empty = !texture;
    }
    // Every job of a queue binds the same textures: skip what the unit already holds.
    const bool known =
        unit >= 0 && unit < kScratchTextureUnit && UnitsDeletedCount_ == DeletedTextureCount();
    if (known && Units_[std::size_t(unit)] == wanted)
    {
        return;
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    else if (texture == Target_.get())
    {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    else
    {
        glBindTexture(wanted.Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, wanted.Name);
        glBindSampler(GLuint(unit), GLuint(sampler));
    }
    if (unit >= 0 && unit < kScratchTextureUnit)
    {
        if (!known)
        {
            // A deletion puts every unit's record in doubt, not just this one's, so all are
            // dropped before the new binding is noted.
            ForgetTextureUnits();
        }
        Units_[std::size_t(unit)] = wanted;
    }
}

void CRenderDevice::ForgetTextureUnits()
{
    // Names of ~0u match no binding that BindTexture asks for, so the next bind on each unit goes
    // through to GL.
    Units_.fill(SUnitBinding{true, false, ~0u, ~0u});
    UnitsDeletedCount_ = DeletedTextureCount();
}

} // namespace NPlatform
