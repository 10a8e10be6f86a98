#include "platform/testing/RawMeshLoop.h"

#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

#include <string>

namespace NPlatform
{
namespace
{
// What the effect runtime declares for CelShader.fx: its parameters, then its common block.
const char* const kDeclarations = R"(
uniform mat4 WorldViewProjection;
uniform mat4 World;
uniform mat4 View;
uniform vec4 Eye;
uniform vec4 DiffuseColor;
uniform sampler2D DiffuseTex;
uniform sampler2D BumpTex;
uniform sampler2D ShadowMapTex;
uniform vec4 Lights[5];
uniform float BumpScale;
vec3 SunDirection() { return normalize(vec3(0.4, 0.6, 0.7)); }
float PointLight(vec3 worldPos, vec3 n, vec4 light)
{
    if (dot(light.xyz, light.xyz) == 0.0)
        return 0.0;
    vec3 d = light.xyz - worldPos;
    float dist = length(d);
    float fall = clamp(1.0 - dist / 60.0, 0.0, 1.0);
    return max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
}
float Diffuse(vec3 worldPos, vec3 n)
{
    float sum = max(dot(n, SunDirection()), 0.0) * 0.85;
    for (int i = 0; i < 5; ++i)
        sum += PointLight(worldPos, n, Lights[i]) * 0.8;
    return sum;
}
float CelBand(float d)
{
    return d > 0.6 ? 1.0 : (d > 0.25 ? 0.72 : 0.45);
}
)";

const char* const kVertexHead = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inBinormal;
layout(location = 4) in vec4 inTexCoord0;
)";

const char* const kVertexBody = R"(
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec3 vObjectPos;
out vec2 vUV;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vWorldPos = (vec4(inPosition.xyz, 1.0) * World).xyz;
    vNormal = (vec4(inNormal.xyz, 0.0) * World).xyz;
    vTangent = (vec4(inTangent.xyz, 0.0) * World).xyz;
    vBinormal = (vec4(inBinormal.xyz, 0.0) * World).xyz;
    vObjectPos = inPosition.xyz;
    vUV = inTexCoord0.xy;
)";

// Without clip control: row 0 at the top by flipping y, z from [0, 1] to GL's [-1, 1].
const char* const kVertexClipFallback = R"(
    gl_Position.y = -gl_Position.y;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
)";

const char* const kFragmentHead = R"(#version 330 core
layout(location = 0) out vec4 FragColor;
uniform int kovAlphaFunc;
uniform float kovAlphaRef;
)";

const char* const kFragmentBody = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec3 vObjectPos;
in vec2 vUV;
bool kovAlphaPass(float a)
{
    float v = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);
    if (kovAlphaFunc == 1) return false;
    if (kovAlphaFunc == 2) return v < kovAlphaRef;
    if (kovAlphaFunc == 3) return v == kovAlphaRef;
    if (kovAlphaFunc == 4) return v <= kovAlphaRef;
    if (kovAlphaFunc == 5) return v > kovAlphaRef;
    if (kovAlphaFunc == 6) return v != kovAlphaRef;
    if (kovAlphaFunc == 7) return v >= kovAlphaRef;
    return true;
}
void main()
{
    vec4 base = texture(DiffuseTex, vUV) * DiffuseColor;
    vec3 n = normalize(vNormal);
    vec3 bump = texture(BumpTex, vUV * 4.0).xyz * 2.0 - 1.0;
    if (dot(vTangent, vTangent) > 0.0 && dot(vBinormal, vBinormal) > 0.0)
        n = normalize(n + (normalize(vTangent) * bump.x + normalize(vBinormal) * bump.y) * BumpScale);
    float light = CelBand(Diffuse(vWorldPos, n)) + 0.12;
    vec3 toEye = normalize(Eye.xyz - vWorldPos);
    float rim = 1.0 - 0.35 * pow(1.0 - clamp(abs(dot(n, toEye)), 0.0, 1.0), 3.0);
    FragColor = vec4(base.rgb * light * rim, base.a);
    if (!kovAlphaPass(FragColor.a)) discard;
}
)";

// The cel material's BumpScale default and the alpha test's "always".
constexpr float kBumpScale = 0.35f;
constexpr int kAlphaAlways = 8;
} // namespace

CRawMeshLoop::CRawMeshLoop(CRenderDevice& device) : m_Device(device)
{
    std::string vertex = kVertexHead;
    vertex += kDeclarations;
    vertex += kVertexBody;
    if (!device.UsesClipControl())
    {
        vertex += kVertexClipFallback;
    }
    vertex += "}\n";
    const std::string fragment = std::string(kFragmentHead) + kDeclarations + kFragmentBody;
    m_Program = LinkRawProgram(vertex.c_str(), fragment.c_str());
    m_WvpLocation = glGetUniformLocation(m_Program, "WorldViewProjection");
    m_WorldLocation = glGetUniformLocation(m_Program, "World");
    m_ColorLocation = glGetUniformLocation(m_Program, "DiffuseColor");
    m_EyeLocation = glGetUniformLocation(m_Program, "Eye");
    m_LightsLocation = glGetUniformLocation(m_Program, "Lights");
    m_BumpScaleLocation = glGetUniformLocation(m_Program, "BumpScale");
    m_DiffuseLocation = glGetUniformLocation(m_Program, "DiffuseTex");
    m_BumpLocation = glGetUniformLocation(m_Program, "BumpTex");
    m_AlphaFuncLocation = glGetUniformLocation(m_Program, "kovAlphaFunc");
    // The cel material's samplers: linear with linear mipmaps, wrapping.
    glGenSamplers(1, &m_Sampler);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_R, GL_REPEAT);
}

CRawMeshLoop::~CRawMeshLoop()
{
    if (!HasCurrentGLContext())
    {
        return;
    }
    for (const Uploaded& mesh : m_Meshes)
    {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteSamplers(1, &m_Sampler);
    glDeleteProgram(m_Program);
}

int CRawMeshLoop::AddMesh(const CMesh& mesh)
{
    Uploaded up;
    for (const AttributeRange& range : mesh.GetAttributeTable())
    {
        up.subsets.push_back({int(range.faceStart * 3), int(range.faceCount * 3)});
    }
    if (up.subsets.empty())
    {
        up.subsets.push_back({0, int(mesh.GetNumFaces() * 3)});
    }
    glGenVertexArrays(1, &up.vertexArray);
    glGenBuffers(1, &up.vertices);
    glGenBuffers(1, &up.indices);
    glBindVertexArray(up.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, up.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.GetNumVertices() * mesh.GetStride()),
                 mesh.VertexData(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, up.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.GetNumFaces() * 3 * 2), mesh.IndexData(),
                 GL_STATIC_DRAW);
    // Position, normal, tangent, binormal, texture coordinates.
    const GLsizei stride = GLsizei(mesh.GetStride());
    const int sizes[5] = {3, 3, 3, 3, 2};
    const std::size_t offsets[5] = {0, 12, 24, 36, 48};
    for (GLuint i = 0; i < 5; ++i)
    {
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsets[i]));
        glEnableVertexAttribArray(i);
    }
    m_Meshes.push_back(std::move(up));
    m_Device.RestoreGLState();
    return int(m_Meshes.size()) - 1;
}

bool CRawMeshLoop::Draw(const std::vector<Item>& items, const FrameConstants& frame)
{
    glUseProgram(m_Program);
    glUniform1i(m_DiffuseLocation, 0);
    glUniform1i(m_BumpLocation, 1);
    glUniform1f(m_BumpScaleLocation, kBumpScale);
    glUniform1i(m_AlphaFuncLocation, kAlphaAlways);
    glUniform4f(m_EyeLocation, frame.eye.x, frame.eye.y, frame.eye.z, frame.eye.w);
    glUniform4fv(m_LightsLocation, 5, &frame.lights[0].x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.diffuse ? frame.diffuse->GetGLName() : 0);
    glBindSampler(0, m_Sampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.bump ? frame.bump->GetGLName() : 0);
    glBindSampler(1, m_Sampler);
    // The cel pass's states: ZEnable, ZFunc LESSEQUAL, CullMode CCW (through the device,
    // which knows which winding that keeps).
    m_Device.SetRenderState(RenderState::CullMode, kCullCCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    int bound = -1;
    for (const Item& item : items)
    {
        if (item.mesh < 0 || std::size_t(item.mesh) >= m_Meshes.size())
        {
            continue;
        }
        const Uploaded& mesh = m_Meshes[std::size_t(item.mesh)];
        if (item.mesh != bound)
        {
            glBindVertexArray(mesh.vertexArray);
            bound = item.mesh;
        }
        glUniformMatrix4fv(m_WvpLocation, 1, GL_TRUE, &item.worldViewProjection.m[0][0]);
        glUniformMatrix4fv(m_WorldLocation, 1, GL_TRUE, &item.world.m[0][0]);
        glUniform4f(m_ColorLocation, item.color.x, item.color.y, item.color.z, item.color.w);
        for (const Subset& subset : mesh.subsets)
        {
            glDrawElements(GL_TRIANGLES, subset.indexCount, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(std::size_t(subset.firstIndex) * 2));
        }
    }
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    m_Device.RestoreGLState();
    return true;
}
} // namespace NPlatform
