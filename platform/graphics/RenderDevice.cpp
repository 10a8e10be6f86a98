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
constexpr std::size_t kStreamVertexBytes = 4u << 20;
constexpr std::size_t kStreamIndexBytes = 1u << 20;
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

GLenum CompareToGL(std::uint32_t value)
{
    switch (value)
    {
    case kCmpNever:
        return GL_NEVER;
    case kCmpLess:
        return GL_LESS;
    case kCmpEqual:
        return GL_EQUAL;
    case kCmpLessEqual:
        return GL_LEQUAL;
    case kCmpGreater:
        return GL_GREATER;
    case kCmpNotEqual:
        return GL_NOTEQUAL;
    case kCmpGreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum BlendToGL(std::uint32_t value)
{
    switch (value)
    {
    case kBlendZero:
        return GL_ZERO;
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcColor:
        return GL_SRC_COLOR;
    case kBlendInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
        return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
        return GL_DST_COLOR;
    case kBlendInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// The states a fresh device starts with (those of the design's device with a depth buffer).
RenderStateBlock DefaultStates()
{
    RenderStateBlock s{};
    s[std::size_t(RenderState::ZEnable)] = 1;
    s[std::size_t(RenderState::ZWriteEnable)] = 1;
    s[std::size_t(RenderState::ZFunc)] = kCmpLessEqual;
    s[std::size_t(RenderState::AlphaBlendEnable)] = 0;
    s[std::size_t(RenderState::SrcBlend)] = kBlendOne;
    s[std::size_t(RenderState::DestBlend)] = kBlendZero;
    s[std::size_t(RenderState::AlphaTestEnable)] = 0;
    s[std::size_t(RenderState::AlphaFunc)] = kCmpAlways;
    s[std::size_t(RenderState::AlphaRef)] = 0;
    s[std::size_t(RenderState::CullMode)] = kCullCCW;
    return s;
}

// Prepended to every vertex program: the fixed attribute locations of VertexDeclaration.h.
const char* kVertexPrelude = "#version 330 core\n"
                             "layout(location = 0) in vec4 inPosition;\n"
                             "layout(location = 1) in vec4 inNormal;\n"
                             "layout(location = 2) in vec4 inTangent;\n"
                             "layout(location = 3) in vec4 inBinormal;\n"
                             "layout(location = 4) in vec4 inTexCoord0;\n"
                             "layout(location = 5) in vec4 inTexCoord1;\n"
                             "layout(location = 6) in vec4 inBlendWeights;\n"
                             "layout(location = 7) in vec4 inBlendIndices;\n"
                             "layout(location = 8) in vec4 inColor;\n";

const char* kFragmentPrelude = "#version 330 core\n"
                               "layout(location = 0) out vec4 FragColor;\n"
                               "uniform int kovAlphaFunc;\n"
                               "uniform float kovAlphaRef;\n";

// The alpha test of the fixed-function design, after the program's own main().
const char* kFragmentEpilogue = "\n#undef main\n"
                                "bool kovAlphaPass(float a)\n"
                                "{\n"
                                "    float v = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);\n"
                                "    if (kovAlphaFunc == 1) return false;\n"
                                "    if (kovAlphaFunc == 2) return v < kovAlphaRef;\n"
                                "    if (kovAlphaFunc == 3) return v == kovAlphaRef;\n"
                                "    if (kovAlphaFunc == 4) return v <= kovAlphaRef;\n"
                                "    if (kovAlphaFunc == 5) return v > kovAlphaRef;\n"
                                "    if (kovAlphaFunc == 6) return v != kovAlphaRef;\n"
                                "    if (kovAlphaFunc == 7) return v >= kovAlphaRef;\n"
                                "    return true;\n"
                                "}\n"
                                "void main()\n"
                                "{\n"
                                "    kovUserMain();\n"
                                "    if (!kovAlphaPass(FragColor.a)) discard;\n"
                                "}\n";

bool CompileStage(GLenum stage, const std::string& source, GLuint& shader, std::string& errors)
{
    shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        errors += (stage == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ");
        errors += log.c_str();
        errors += "\n";
        glDeleteShader(shader);
        shader = 0;
        return false;
    }
    return true;
}
} // namespace

bool HasCurrentGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

CRenderDevice::CRenderDevice() : m_States(DefaultStates()) {}

CRenderDevice::~CRenderDevice()
{
    Destroy();
}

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
    if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33)
    {
        SDL_GL_DeleteContext(context);
        return kErrNotSupported;
    }
    m_Window = window;
    m_Context = context;
    m_Parameters = parameters;

    m_ClipControl = !parameters.forceClipFallback &&
                    (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
    if (m_ClipControl)
    {
        // Window row 0 at the top and depth straight from clip z, as the renderer expects.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        // The origin flip turns the window's y axis, and GL measures winding in window
        // coordinates: seen on the screen, clockwise is GL's clockwise again.
        m_ClockwiseFace = GL_CW;
    }
    else
    {
        // Every program flips y and remaps z itself (BuildProgram); the y flip mirrors the
        // winding in window coordinates, so clockwise on the screen is GL's
        // counter-clockwise.
        m_ClockwiseFace = GL_CCW;
    }

    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    for (int location = 0; location < kVertexUsageCount; ++location)
    {
        glVertexAttrib4f(GLuint(location), 0.0f, 0.0f, 0.0f, 1.0f);
    }
    glGenBuffers(1, &m_StreamVertices);
    glBindBuffer(GL_ARRAY_BUFFER, m_StreamVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamVertexBytes), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &m_StreamIndices);
    glBindBuffer(GL_ARRAY_BUFFER, m_StreamIndices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamIndexBytes), nullptr, GL_STREAM_DRAW);
    {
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
        glGenBuffers(1, &m_QuadIndices);
        glBindBuffer(GL_ARRAY_BUFFER, m_QuadIndices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * 2), quads.data(), GL_STATIC_DRAW);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_SwapControl = SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0) == 0;
    const Result made = MakeBackBuffer();
    if (Failed(made))
    {
        Destroy();
        return made;
    }
    m_States = DefaultStates();
    ApplyAllStates();
    return kOk;
}

Result CRenderDevice::Create(WindowHandle window, const PresentParameters& parameters)
{
    return Create(SdlWindowFromHandle(window), parameters);
}

void CRenderDevice::Destroy()
{
    if (!m_Context)
    {
        return;
    }
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    m_Target.reset();
    ReleaseBackBuffer();
    for (auto& [state, name] : m_Samplers)
    {
        glDeleteSamplers(1, &name);
    }
    m_Samplers.clear();
    glDeleteBuffers(1, &m_StreamVertices);
    glDeleteBuffers(1, &m_StreamIndices);
    glDeleteBuffers(1, &m_QuadIndices);
    glDeleteVertexArrays(1, &m_VertexArray);
    m_StreamVertices = m_StreamIndices = m_QuadIndices = m_VertexArray = 0;
    m_StreamVertexHead = m_StreamIndexHead = 0;
    m_Declaration = m_BoundDeclaration = nullptr;
    m_BoundBuffer = 0;
    m_Program = nullptr;
    SDL_GL_MakeCurrent(m_Window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    m_Window = nullptr;
    m_InScene = false;
}

Result CRenderDevice::MakeBackBuffer()
{
    const int w = std::max(1, m_Parameters.backBufferWidth);
    const int h = std::max(1, m_Parameters.backBufferHeight);
    m_Parameters.backBufferWidth = w;
    m_Parameters.backBufferHeight = h;
    glGenRenderbuffers(1, &m_BackColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_BackColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &m_BackFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_BackColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        return glGetError() == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kErrDriverInternalError;
    }
    m_Target.reset();
    m_Viewport = {0, 0, w, h, 0.0f, 1.0f};
    glViewport(0, 0, w, h);
    glDepthRange(0.0, 1.0);
    return kOk;
}

void CRenderDevice::ReleaseBackBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_BackFramebuffer);
    glDeleteRenderbuffers(1, &m_BackColor);
    glDeleteRenderbuffers(1, &m_DepthBuffer);
    m_BackFramebuffer = m_BackColor = m_DepthBuffer = 0;
}

Result CRenderDevice::Reset(const PresentParameters& parameters)
{
    if (!m_Context)
    {
        return kErrInvalidCall;
    }
    const bool modeChange = parameters.windowed != m_Parameters.windowed;
    if (!parameters.windowed)
    {
        SDL_DisplayMode wanted{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(m_Window));
        SDL_GetDesktopDisplayMode(display, &wanted);
        if (parameters.fullscreenWidth > 0 && parameters.fullscreenHeight > 0)
        {
            wanted.w = parameters.fullscreenWidth;
            wanted.h = parameters.fullscreenHeight;
        }
        SDL_DisplayMode closest{};
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest))
        {
            SDL_SetWindowDisplayMode(m_Window, &closest);
        }
        if (modeChange && SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN) != 0)
        {
            return kErrNotSupported;
        }
    }
    else
    {
        if (modeChange)
        {
            SDL_SetWindowFullscreen(m_Window, 0);
        }
        SDL_SetWindowSize(m_Window, parameters.backBufferWidth, parameters.backBufferHeight);
    }
    const bool forceFallback = m_Parameters.forceClipFallback;
    m_Parameters = parameters;
    m_Parameters.forceClipFallback = forceFallback;
    m_SwapControl = SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0) == 0;
    m_Target.reset();
    ReleaseBackBuffer();
    const Result made = MakeBackBuffer();
    ApplyAllStates();
    return made;
}

void CRenderDevice::GetDrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Window)
    {
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
    }
}

int CRenderDevice::GetSwapInterval() const
{
    return m_Context && m_SwapControl ? SDL_GL_GetSwapInterval() : -1;
}

std::string CRenderDevice::GetRendererName() const
{
    if (!m_Context)
    {
        return {};
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
}

Result CRenderDevice::BeginScene()
{
    if (!m_Context || m_InScene)
    {
        return kErrInvalidCall;
    }
    m_InScene = true;
    return kOk;
}

Result CRenderDevice::EndScene()
{
    if (!m_InScene)
    {
        return kErrInvalidCall;
    }
    m_InScene = false;
    return kOk;
}

Result CRenderDevice::Present()
{
    if (!m_Context)
    {
        return kErrInvalidCall;
    }
    int dw = 0, dh = 0;
    GetDrawableSize(dw, dh);
    const int w = m_Parameters.backBufferWidth, h = m_Parameters.backBufferHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Our row 0 is the top; the window's is the bottom.
    glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                      (w == dw && h == dh) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_Window);
    BindTargetFramebuffer(m_Target.get());
    return glGetError() == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kOk;
}

Result CRenderDevice::Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t)
{
    if (!m_Context)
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
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask)
    {
        return kOk;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(m_States[std::size_t(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
    return kOk;
}

Result CRenderDevice::SetRenderState(RenderState state, std::uint32_t value)
{
    const auto index = std::size_t(state);
    if (index >= m_States.size())
    {
        return kErrInvalidCall;
    }
    if (m_States[index] != value)
    {
        m_States[index] = value;
        if (m_Context)
        {
            ApplyState(state, value);
        }
    }
    return kOk;
}

std::uint32_t CRenderDevice::GetRenderState(RenderState state) const
{
    const auto index = std::size_t(state);
    return index < m_States.size() ? m_States[index] : 0;
}

void CRenderDevice::SetRenderStates(const RenderStateBlock& states)
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        SetRenderState(RenderState(i), states[i]);
    }
}

void CRenderDevice::ApplyState(RenderState state, std::uint32_t value)
{
    const auto get = [this](RenderState s) { return m_States[std::size_t(s)]; };
    switch (state)
    {
    case RenderState::ZEnable:
        value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        break;
    case RenderState::ZWriteEnable:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case RenderState::ZFunc:
        glDepthFunc(CompareToGL(value));
        break;
    case RenderState::AlphaBlendEnable:
        value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        glBlendFunc(BlendToGL(get(RenderState::SrcBlend)), BlendToGL(get(RenderState::DestBlend)));
        break;
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaFunc:
    case RenderState::AlphaRef:
        ++m_AlphaVersion; // uploaded into the bound program at the next draw
        break;
    case RenderState::CullMode:
        if (value == kCullNone)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            const GLenum other = m_ClockwiseFace == GL_CW ? GL_CCW : GL_CW;
            // kCullCCW keeps clockwise triangles: they are the front.
            glFrontFace(value == kCullCW ? other : m_ClockwiseFace);
        }
        break;
    case RenderState::Count:
        break;
    }
}

void CRenderDevice::ApplyAllStates()
{
    for (std::size_t i = 0; i < m_States.size(); ++i)
    {
        ApplyState(RenderState(i), m_States[i]);
    }
    ++m_AlphaVersion;
}

void CRenderDevice::BindTargetFramebuffer(CTexture* target)
{
    if (!target)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_BackFramebuffer);
        return;
    }
    if (!target->m_Framebuffer)
    {
        glGenFramebuffers(1, &target->m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_Name,
                               0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_Framebuffer);
    // The device's depth buffer follows every target of its size, as Direct3D keeps its
    // depth surface bound across render-target changes; other sizes draw without depth.
    const bool sameSize = target->m_Width == m_Parameters.backBufferWidth &&
                          target->m_Height == m_Parameters.backBufferHeight;
    const unsigned depth = sameSize ? m_DepthBuffer : 0;
    if (target->m_AttachedDepth != depth)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        target->m_AttachedDepth = depth;
    }
}

Result CRenderDevice::SetRenderTarget(const TexturePtr& target)
{
    if (!m_Context)
    {
        return kErrInvalidCall;
    }
    if (target && (!target->IsRenderTarget() || target->GetKind() != CTexture::Kind::Texture2D))
    {
        return kErrInvalidCall;
    }
    BindTargetFramebuffer(target.get());
    if (target && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        BindTargetFramebuffer(m_Target.get());
        return kErrInvalidCall;
    }
    if (target)
    {
        target->MarkDrawnInto();
    }
    m_Target = target;
    const int w = target ? target->GetWidth() : m_Parameters.backBufferWidth;
    const int h = target ? target->GetHeight() : m_Parameters.backBufferHeight;
    return SetViewport({0, 0, w, h, 0.0f, 1.0f});
}

Result CRenderDevice::SetViewport(const Viewport& viewport)
{
    if (viewport.width <= 0 || viewport.height <= 0)
    {
        return kErrInvalidCall;
    }
    m_Viewport = viewport;
    if (m_Context)
    {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glDepthRange(viewport.minZ, viewport.maxZ);
    }
    return kOk;
}

Result CRenderDevice::ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (!m_Context)
    {
        return kErrInvalidCall;
    }
    width = m_Parameters.backBufferWidth;
    height = m_Parameters.backBufferHeight;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    BindTargetFramebuffer(m_Target.get());
    return kOk;
}

void CRenderDevice::SetVertexDeclaration(const CVertexDeclaration* declaration)
{
    m_Declaration = declaration;
}

void CRenderDevice::UseProgram(SProgramBinding* program)
{
    m_Program = program;
    glUseProgram(program ? program->program : 0);
}

void CRenderDevice::ReleaseProgram(SProgramBinding& program)
{
    if (m_Program == &program)
    {
        UseProgram(nullptr);
    }
    if (program.program && HasCurrentGLContext())
    {
        glDeleteProgram(program.program);
    }
    program.program = 0;
}

void CRenderDevice::FlushProgramState()
{
    if (!m_Program || m_Program->alphaVersion == m_AlphaVersion)
    {
        return;
    }
    const bool test = m_States[std::size_t(RenderState::AlphaTestEnable)] != 0;
    const std::uint32_t func = test ? m_States[std::size_t(RenderState::AlphaFunc)] : kCmpAlways;
    glUniform1i(m_Program->alphaFuncLocation, GLint(func));
    glUniform1f(m_Program->alphaRefLocation, float(m_States[std::size_t(RenderState::AlphaRef)]));
    m_Program->alphaVersion = m_AlphaVersion;
}

Result CRenderDevice::PrepareDraw(const void* vertexBase, unsigned vertexBuffer)
{
    if (!m_Context || !m_Declaration || !m_Program)
    {
        return kErrInvalidCall;
    }
    FlushProgramState();
    if (m_BoundDeclaration == m_Declaration && m_BoundBuffer == vertexBuffer &&
        m_BoundBase == vertexBase)
    {
        return kOk;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    bool used[kVertexUsageCount] = {};
    const auto* base = static_cast<const std::uint8_t*>(vertexBase);
    const GLsizei stride = m_Declaration->GetStride();
    for (const VertexElement& element : m_Declaration->GetElements())
    {
        const auto location = GLuint(element.usage);
        used[location] = true;
        const void* pointer = base + element.offset;
        switch (element.type)
        {
        case VertexElementType::Float1:
        case VertexElementType::Float2:
        case VertexElementType::Float3:
        case VertexElementType::Float4:
            glVertexAttribPointer(location, CVertexDeclaration::SizeOf(element.type) / 4, GL_FLOAT,
                                  GL_FALSE, stride, pointer);
            break;
        case VertexElementType::Color:
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case VertexElementType::UByte4:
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
    m_BoundDeclaration = m_Declaration;
    m_BoundBuffer = vertexBuffer;
    m_BoundBase = vertexBase;
    return kOk;
}

Result CRenderDevice::DrawPrimitive(PrimitiveType type, const CVertexBuffer& vertices,
                                    int startVertex, int primitiveCount)
{
    if (primitiveCount <= 0 || !vertices.IsValid())
    {
        return kErrInvalidCall;
    }
    const Result prepared = PrepareDraw(nullptr, vertices.GetGLName());
    if (Failed(prepared))
    {
        return prepared;
    }
    glDrawArrays(PrimitiveMode(type), startVertex, VertexCount(type, primitiveCount));
    ++m_DrawCalls;
    return kOk;
}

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
    const Result prepared = PrepareDraw(nullptr, vertices.GetGLName());
    if (Failed(prepared))
    {
        return prepared;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetGLName());
    const std::size_t size = indices.Is32Bit() ? 4 : 2;
    glDrawElementsBaseVertex(
        PrimitiveMode(type), count, indices.Is32Bit() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(std::size_t(startIndex) * size), baseVertex);
    ++m_DrawCalls;
    return kOk;
}

std::size_t CRenderDevice::Stream(unsigned buffer, std::size_t& head, std::size_t capacity,
                                  const void* data, std::size_t size)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    head = (head + 15) & ~std::size_t(15);
    if (head + size > capacity)
    {
        // Orphan the storage: the draws still reading it keep theirs.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        head = 0;
    }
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

Result CRenderDevice::DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices,
                                      int stride)
{
    if (primitiveCount <= 0 || !vertices || stride <= 0 || !m_Declaration)
    {
        return kErrInvalidCall;
    }
    const std::size_t size = std::size_t(VertexCount(type, primitiveCount)) * std::size_t(stride);
    if (size > kStreamVertexBytes)
    {
        return kErrInvalidCall;
    }
    const std::size_t offset =
        Stream(m_StreamVertices, m_StreamVertexHead, kStreamVertexBytes, vertices, size);
    m_BoundBuffer = 0; // the offset changes: set the pointers again
    const Result prepared = PrepareDraw(reinterpret_cast<const void*>(offset), m_StreamVertices);
    if (Failed(prepared))
    {
        return prepared;
    }
    glDrawArrays(PrimitiveMode(type), 0, VertexCount(type, primitiveCount));
    ++m_DrawCalls;
    return kOk;
}

Result CRenderDevice::DrawIndexedPrimitiveUP(PrimitiveType type, int vertexCount,
                                             int primitiveCount, const void* indices,
                                             bool indices32, const void* vertices, int stride)
{
    if (primitiveCount <= 0 || vertexCount <= 0 || !indices || !vertices || stride <= 0 ||
        !m_Declaration)
    {
        return kErrInvalidCall;
    }
    const int count = VertexCount(type, primitiveCount);
    const std::size_t vertexBytes = std::size_t(vertexCount) * std::size_t(stride);
    const std::size_t indexBytes = std::size_t(count) * (indices32 ? 4 : 2);
    if (vertexBytes > kStreamVertexBytes || indexBytes > kStreamIndexBytes)
    {
        return kErrInvalidCall;
    }
    const std::size_t vertexOffset =
        Stream(m_StreamVertices, m_StreamVertexHead, kStreamVertexBytes, vertices, vertexBytes);
    const std::size_t indexOffset =
        Stream(m_StreamIndices, m_StreamIndexHead, kStreamIndexBytes, indices, indexBytes);
    m_BoundBuffer = 0;
    const Result prepared =
        PrepareDraw(reinterpret_cast<const void*>(vertexOffset), m_StreamVertices);
    if (Failed(prepared))
    {
        return prepared;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_StreamIndices);
    glDrawElements(PrimitiveMode(type), count, indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(indexOffset));
    ++m_DrawCalls;
    return kOk;
}

Result CRenderDevice::DrawQuadsUP(int quadCount, const void* vertices, int stride)
{
    if (quadCount <= 0 || !vertices || stride <= 0 || !m_Declaration)
    {
        return kErrInvalidCall;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    while (quadCount > 0)
    {
        const int quads = std::min(quadCount, kMaxQuadsPerDraw);
        const std::size_t size = std::size_t(quads) * 4 * std::size_t(stride);
        if (size > kStreamVertexBytes)
        {
            return kErrInvalidCall;
        }
        const std::size_t offset =
            Stream(m_StreamVertices, m_StreamVertexHead, kStreamVertexBytes, bytes, size);
        m_BoundBuffer = 0;
        const Result prepared =
            PrepareDraw(reinterpret_cast<const void*>(offset), m_StreamVertices);
        if (Failed(prepared))
        {
            return prepared;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndices);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++m_DrawCalls;
        bytes += size;
        quadCount -= quads;
    }
    return kOk;
}

void CRenderDevice::RestoreGLState()
{
    if (!m_Context)
    {
        return;
    }
    glBindVertexArray(m_VertexArray);
    m_BoundDeclaration = nullptr;
    m_BoundBuffer = 0;
    m_BoundBase = nullptr;
    UseProgram(nullptr);
    BindTargetFramebuffer(m_Target.get());
    SetViewport(m_Viewport);
    ApplyAllStates();
}

void CRenderDevice::Finish()
{
    if (m_Context)
    {
        glFinish();
    }
}

unsigned CRenderDevice::SamplerFor(const SamplerState& sampler)
{
    auto found = m_Samplers.find(sampler);
    if (found != m_Samplers.end())
    {
        return found->second;
    }
    GLuint name = 0;
    glGenSamplers(1, &name);
    const bool linear = sampler.filter != SamplerState::kPoint;
    GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (sampler.mipFilter == SamplerState::kLinear)
    {
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    else if (sampler.mipFilter == SamplerState::kPoint)
    {
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    const auto wrap = [](SamplerState::Address a)
    {
        return a == SamplerState::kClamp    ? GL_CLAMP_TO_EDGE
               : a == SamplerState::kMirror ? GL_MIRRORED_REPEAT
                                            : GL_REPEAT;
    };
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, GLint(wrap(sampler.addressU)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, GLint(wrap(sampler.addressV)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_R, GLint(wrap(sampler.addressV)));
    m_Samplers.emplace(sampler, name);
    return name;
}

void CRenderDevice::BindTexture(int unit, CTexture* texture, const SamplerState& sampler)
{
    BindTexture(unit, texture, texture ? SamplerFor(sampler) : 0u);
}

void CRenderDevice::BindTexture(int unit, CTexture* texture, unsigned sampler)
{
    if (texture && texture != m_Target.get())
    {
        // Rebuilding the mips binds the texture on the scratch unit: before choosing ours.
        texture->PrepareForSampling();
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        return;
    }
    if (texture == m_Target.get())
    {
        // Sampling the target being drawn is a feedback loop in GL; keep the draw defined
        // by leaving the unit empty.
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glBindTexture(texture->GetKind() == CTexture::Kind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                  texture->GetGLName());
    glBindSampler(GLuint(unit), GLuint(sampler));
}

bool CRenderDevice::BuildProgram(const std::string& vertexBody, int vertexLine,
                                 const std::string& fragmentBody, int fragmentLine,
                                 const std::string& sharedHeader, SProgramBinding& out,
                                 std::string& errors)
{
    std::string vertex = kVertexPrelude;
    vertex += sharedHeader;
    vertex += "\n#define main kovUserMain\n#line " + std::to_string(vertexLine) + "\n";
    vertex += vertexBody;
    vertex += "\n#undef main\nvoid main()\n{\n    kovUserMain();\n";
    if (!m_ClipControl)
    {
        // Without ARB_clip_control: row 0 at the top by flipping y, z from [0, 1] to GL's
        // [-1, 1].
        vertex += "    gl_Position.y = -gl_Position.y;\n"
                  "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
    }
    vertex += "}\n";

    std::string fragment = kFragmentPrelude;
    fragment += sharedHeader;
    fragment += "\n#define main kovUserMain\n#line " + std::to_string(fragmentLine) + "\n";
    fragment += fragmentBody;
    fragment += kFragmentEpilogue;

    GLuint vs = 0, fs = 0;
    const bool vsOk = CompileStage(GL_VERTEX_SHADER, vertex, vs, errors);
    const bool fsOk = CompileStage(GL_FRAGMENT_SHADER, fragment, fs, errors);
    if (!vsOk || !fsOk)
    {
        if (vs)
        {
            glDeleteShader(vs);
        }
        if (fs)
        {
            glDeleteShader(fs);
        }
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        errors += "link: ";
        errors += log.c_str();
        errors += "\n";
        glDeleteProgram(program);
        return false;
    }
    out.program = program;
    out.alphaFuncLocation = glGetUniformLocation(program, "kovAlphaFunc");
    out.alphaRefLocation = glGetUniformLocation(program, "kovAlphaRef");
    out.alphaVersion = 0;
    return true;
}
} // namespace NPlatform
