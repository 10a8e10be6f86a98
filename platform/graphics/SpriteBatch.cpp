/*
 * Draws textured, tinted rectangles in batches. Begin saves the device's render states and sets
 * those for sprites; Draw turns a rectangle into clip-space corners on the CPU, and DrawQuad
 * appends them to a vertex list. The list goes to the device in one call when the texture changes,
 * when it is full, or at End, which then restores the saved states. Quads therefore appear in the
 * order they were given, but with the render states, target and viewport in force when the list is
 * flushed, not when they were added.
 */
#include "platform/graphics/SpriteBatch.h"

#include "core/NMath.h"
#include "platform/graphics/GLCommon.h"

namespace NPlatform
{
namespace
{
// The list holds at most 4096 * 4 = 16384 vertices, reserved once in the constructor, so adding
// quads does not reallocate.
constexpr std::size_t kMaxQuads = 4096;

const CVertexDeclaration& SpriteDeclaration()
{
    // The offsets must match CSpriteBatch::Vertex: four floats of position end at byte 16, two of
    // texture coordinates at 24, then the packed colour. It is static because the device keeps the
    // pointer after the draw.
    static const CVertexDeclaration declaration(
        {{0, VertexElementType::Float4, VertexUsage::Position},
         {16, VertexElementType::Float2, VertexUsage::TexCoord0},
         {24, VertexElementType::Color, VertexUsage::Color}},
        int(sizeof(CSpriteBatch::Vertex)));
    return declaration;
}

const char* kSpriteVertex = R"(
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    gl_Position = inPosition;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor;
}
)";

const char* kSpriteFragment = R"(
uniform sampler2D SpriteTex;
in vec2 vTexCoord;
in vec4 vColor;
void main()
{
    FragColor = texture(SpriteTex, vTexCoord) * vColor;
}
)";
} // namespace

CSpriteBatch::CSpriteBatch(CRenderDevice& device) : m_Device(device)
{
    m_Vertices.reserve(kMaxQuads * 4);
}

CSpriteBatch::~CSpriteBatch()
{
    // The device is held by reference and used here, so it must outlive the batch.
    m_Device.ReleaseProgram(m_Program);
}

bool CSpriteBatch::EnsureProgram()
{
    // Built on first use. A failed build is remembered, so Begin does not compile the same sources
    // again each time.
    if (m_Program.program || m_ProgramFailed)
    {
        return m_Program.program != 0;
    }
    std::string errors;
    if (!m_Device.BuildProgram(kSpriteVertex, 1, kSpriteFragment, 1, "", m_Program, errors))
    {
        m_ProgramFailed = true;
        return false;
    }
    m_TextureLocation = glGetUniformLocation(m_Program.program, "SpriteTex");
    return true;
}

Result CSpriteBatch::Begin(unsigned flags)
{
    if (m_InBegin || !m_Device.IsCreated() || !EnsureProgram())
    {
        return kErrInvalidCall;
    }
    m_InBegin = true;
    m_Flags = flags;
    m_ToClipValid = false;
    // Saved before the first change, since End puts this whole block back.
    m_SavedStates = m_Device.GetRenderStates();
    if (flags & kAlphaBlend)
    {
        m_Device.SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_Device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
        m_Device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
        m_Device.SetRenderState(RenderState::AlphaTestEnable, 1);
        // Drops fragments whose alpha rounds to 0 of 255, so fully transparent texels leave no
        // depth either. Alpha 0.001 gives floor(0.255 + 0.5) = 0 and is discarded; 0.002 gives 1
        // and is drawn.
        m_Device.SetRenderState(RenderState::AlphaFunc, kCmpGreater);
        m_Device.SetRenderState(RenderState::AlphaRef, 0);
    }
    // A transform that mirrors a sprite reverses its winding, and culling would then hide it.
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    return kOk;
}

Result CSpriteBatch::Draw(const TexturePtr& texture, const IntRect* source,
                          const NMath::Vector3* centre, const NMath::Vector3* position,
                          std::uint32_t argb)
{
    if (!m_InBegin || !texture || texture->GetKind() != CTexture::Kind::Texture2D)
    {
        return kErrInvalidCall;
    }
    const IntRect rect =
        source ? *source : IntRect{0, 0, texture->GetWidth(), texture->GetHeight()};
    const float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
    const NMath::Vector3 c = centre ? *centre : NMath::Vector3();
    const NMath::Vector3 p = position ? *position : NMath::Vector3();

    const Viewport viewport = m_Device.GetViewport();
    // The matrix is kept between calls and rebuilt when the viewport's size changes. m_Transform
    // is not compared, so whatever changes it must clear m_ToClipValid.
    if (!m_ToClipValid || viewport.width != m_ViewportWidth || viewport.height != m_ViewportHeight)
    {
        m_ToClip = m_Transform;
        if (!(m_Flags & kObjectSpace))
        {
            // Maps pixels from the top left to clip space after the sprite's own transform. On an
            // 800 x 600 viewport, (200, 150) becomes (-0.5, 0.5). With kObjectSpace the transform
            // alone must lead to clip space.
            m_ToClip = NMath::Multiply(
                m_Transform, NMath::OrthoOffCenterLH(0.0f, float(viewport.width),
                                                     float(viewport.height), 0.0f, 0.0f, 1.0f));
        }
        m_ViewportWidth = viewport.width;
        m_ViewportHeight = viewport.height;
        m_ToClipValid = true;
    }
    // The quad is affine in x and y: one corner through the matrix, the others by its rows.
    const NMath::Matrix& m = m_ToClip;
    // The centre is subtracted before the matrix, so rotation and scale turn about it: position
    // (100, 50) with centre (16, 16) puts the top-left corner at (84, 34).
    const NMath::Vector4 origin =
        NMath::Transform(NMath::Vector4(p.x - c.x, p.y - c.y, p.z - c.z, 1.0f), m);
    // Vectors are rows, so row 0 times the width is the step along the top edge and row 1 times
    // the height the step down the side. The w parts are kept so that perspective transforms work.
    const NMath::Vector4 dx(m.m[0][0] * w, m.m[0][1] * w, m.m[0][2] * w, m.m[0][3] * w);
    const NMath::Vector4 dy(m.m[1][0] * h, m.m[1][1] * h, m.m[1][2] * h, m.m[1][3] * h);
    return DrawQuad(texture, rect, origin, dx, dy, argb);
}

Result CSpriteBatch::DrawQuad(const TexturePtr& texture, const IntRect& source,
                              const NMath::Vector4& origin, const NMath::Vector4& dx,
                              const NMath::Vector4& dy, std::uint32_t argb)
{
    if (!m_InBegin || !texture || texture->GetKind() != CTexture::Kind::Texture2D)
    {
        return kErrInvalidCall;
    }
    // Flush needs the old texture, so m_Texture changes only after it.
    if (texture != m_Texture || m_Vertices.size() >= kMaxQuads * 4)
    {
        Flush();
        m_Texture = texture;
    }
    const float tw = float(texture->GetWidth()), th = float(texture->GetHeight());
    // Texels to 0..1, with right and bottom exclusive: 32 to 64 in a texture 128 wide gives 0.25
    // to 0.5.
    const float u0 = float(source.left) / tw, u1 = float(source.right) / tw;
    const float v0 = float(source.top) / th, v1 = float(source.bottom) / th;
    const NMath::Vector4 right = origin + dx, bottom = origin + dy, far = right + dy;
    // Top left, top right, bottom left, bottom right: the strip order DrawQuadsUP expects.
    m_Vertices.push_back({origin.x, origin.y, origin.z, origin.w, u0, v0, argb});
    m_Vertices.push_back({right.x, right.y, right.z, right.w, u1, v0, argb});
    m_Vertices.push_back({bottom.x, bottom.y, bottom.z, bottom.w, u0, v1, argb});
    m_Vertices.push_back({far.x, far.y, far.z, far.w, u1, v1, argb});
    return kOk;
}

Result CSpriteBatch::Flush()
{
    if (m_Vertices.empty() || !m_Texture)
    {
        m_Vertices.clear();
        return kOk;
    }
    static const SamplerState kSampler{SamplerState::kLinear, SamplerState::kNone,
                                       SamplerState::kClamp, SamplerState::kClamp};
    m_Device.UseProgram(&m_Program);
    m_Device.BindTexture(0, m_Texture.get(), kSampler);
    // glUniform1i acts on the current program, so this has to follow UseProgram. The 0 is the unit
    // bound just above.
    glUniform1i(m_TextureLocation, 0);
    m_Device.SetVertexDeclaration(&SpriteDeclaration());
    const Result drawn =
        m_Device.DrawQuadsUP(int(m_Vertices.size() / 4), m_Vertices.data(), int(sizeof(Vertex)));
    ++DrawCount_;
    m_Device.UseProgram(nullptr);
    // Cleared even if the draw failed, so a failed batch is not sent again. m_Texture stays, and
    // more quads of the same texture can follow.
    m_Vertices.clear();
    return drawn;
}

Result CSpriteBatch::End()
{
    if (!m_InBegin)
    {
        return kErrInvalidCall;
    }
    // The last quads must be drawn before the saved states return, or they would lose the sprite
    // blending.
    const Result flushed = Flush();
    m_Texture.reset();
    m_InBegin = false;
    m_Device.SetRenderStates(m_SavedStates);
    return flushed;
}
} // namespace NPlatform
