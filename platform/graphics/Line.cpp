/*
 * Turns a strip of points into camera-independent wide lines by building one quad per segment on
 * the CPU, already in clip space. Begin builds the shader program on first use, saves the device's
 * render states and sets those for blended, unculled drawing. DrawTransform works only between
 * Begin and End, and sends its quads to the device in a single DrawQuadsUP call. End puts the
 * saved states back, so a Begin without its End leaves the changed states in force.
 */
#include "platform/graphics/Line.h"

#include "core/NMath.h"

#include <cmath>

namespace NPlatform
{
namespace
{
const char* kLineVertex = R"(
out vec4 vColor;
void main()
{
    gl_Position = inPosition;
    vColor = inColor;
}
)";
const char* kLineFragment = R"(
in vec4 vColor;
void main() { FragColor = vColor; }
)";
constexpr float kNearW = 1e-4f;
} // namespace

CLine::CLine(CRenderDevice& device) : m_Device(device) {}

CLine::~CLine()
{
    m_Device.ReleaseProgram(m_Program);
}

Result CLine::Begin()
{
    if (m_InBegin || !m_Device.IsCreated())
    {
        return kErrInvalidCall;
    }
    // One failed build is remembered, so later calls return kErrCompileFailed without compiling
    // again each frame.
    if (!m_Program.program && !m_ProgramFailed)
    {
        std::string errors;
        m_ProgramFailed =
            !m_Device.BuildProgram(kLineVertex, 1, kLineFragment, 1, "", m_Program, errors);
    }
    if (!m_Program.program)
    {
        return kErrCompileFailed;
    }
    m_InBegin = true;
    // Saved only after every early return, so a refused Begin has nothing to undo.
    m_SavedStates = m_Device.GetRenderStates();
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    m_Device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_Device.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    m_Device.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    m_Device.SetRenderState(RenderState::AlphaTestEnable, 0);
    return kOk;
}

Result CLine::DrawTransform(const NMath::Vector3* points, int count, const NMath::Matrix& transform,
                            std::uint32_t argb)
{
    if (!m_InBegin || !points || count < 2)
    {
        return kErrInvalidCall;
    }
    const Viewport viewport = m_Device.GetViewport();
    const float halfW = float(viewport.width) * 0.5f, halfH = float(viewport.height) * 0.5f;
    m_Vertices.clear();
    for (int i = 0; i + 1 < count; ++i)
    {
        NMath::Vector4 a = NMath::Transform(points[i], transform);
        NMath::Vector4 b = NMath::Transform(points[i + 1], transform);
        // With both ends behind the limit there is nothing to cut to, and dividing by such a w
        // would mirror the points or blow them up.
        if (a.w < kNearW && b.w < kNearW)
        {
            continue;
        }
        // Cut the segment where it crosses in front of the eye.
        if (a.w < kNearW || b.w < kNearW)
        {
            // The fraction of the way from a to b at which w reaches kNearW: with a.w = -1 and b.w
            // = 3 it is about 0.25. The two w lie on different sides of the limit, so the divisor
            // is not zero.
            const float t = (kNearW - a.w) / (b.w - a.w);
            const NMath::Vector4 cut = a + (b - a) * t;
            (a.w < kNearW ? a : b) = cut;
        }
        // The perpendicular in pixels, back to clip space at each end's w.
        const float ax = a.x / a.w * halfW, ay = a.y / a.w * halfH;
        const float bx = b.x / b.w * halfW, by = b.y / b.w * halfH;
        float nx = -(by - ay), ny = bx - ax;
        const float length = std::sqrt(nx * nx + ny * ny);
        if (length <= 0.0f)
        {
            continue;
        }
        // Half the width goes to each side, converted from pixels to normalized units: a width of
        // 2 in an 800 pixel viewport gives 1 / 400 = 0.0025. Multiplying by p.w below cancels the
        // perspective divide, so both ends keep the same pixel width.
        nx = nx / length * m_Width * 0.5f / halfW;
        ny = ny / length * m_Width * 0.5f / halfH;
        const auto at = [&](const NMath::Vector4& p, float side) {
            return Vertex{p.x + nx * side * p.w, p.y + ny * side * p.w, p.z, p.w, argb};
        };
        // Both corners of a, then both of b: the order the device's quad indices (0, 1, 2 and 2,
        // 1, 3) expect.
        m_Vertices.push_back(at(a, 1.0f));
        m_Vertices.push_back(at(a, -1.0f));
        m_Vertices.push_back(at(b, 1.0f));
        m_Vertices.push_back(at(b, -1.0f));
    }
    if (m_Vertices.empty())
    {
        return kOk;
    }
    // Static because the device keeps only the pointer, which must still be valid after this call
    // returns.
    static const CVertexDeclaration declaration(
        {{0, VertexElementType::Float4, VertexUsage::Position},
         {16, VertexElementType::Color, VertexUsage::Color}},
        int(sizeof(Vertex)));
    m_Device.UseProgram(&m_Program);
    m_Device.SetVertexDeclaration(&declaration);
    const Result drawn =
        m_Device.DrawQuadsUP(int(m_Vertices.size() / 4), m_Vertices.data(), int(sizeof(Vertex)));
    m_Device.UseProgram(nullptr);
    return drawn;
}

Result CLine::End()
{
    if (!m_InBegin)
    {
        return kErrInvalidCall;
    }
    m_InBegin = false;
    m_Device.SetRenderStates(m_SavedStates);
    return kOk;
}
} // namespace NPlatform
