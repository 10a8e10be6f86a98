/*
 * Draws lists of uploaded meshes with one GLSL program put together from the string pieces below.
 * The constructor links the program, looks up its uniforms and makes one sampler. AddMesh turns a
 * mesh into a vertex array, two buffers and a list of index ranges, and returns its position in
 * Meshes_, which is the number an Item names in Draw. Draw sets the frame's shared values once and
 * then loops over the items and their ranges. AddMesh and Draw change GL state directly, so both
 * end by having the device restore its own.
 */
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

// Locations 0 to 4 must match the attribute indices AddMesh sets up. The buffer holds two or three
// floats per attribute; GL fills the rest of each vec4 with 0 for y and z and 1 for w, so
// inPosition arrives with the w of 1 the projection needs.
const char* const kVertexHead = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inBinormal;
layout(location = 4) in vec4 inTexCoord0;
)";

// Vectors stand left of the matrices, as rows, to suit the row-major matrices Draw uploads. A w of
// 1 lets World move the position, while a w of 0 keeps its translation out of the normal, tangent
// and binormal. The string ends with main still open, so that more statements can follow.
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

// GLSL wants the version line before anything else, so this head has to precede kDeclarations in
// the joined source.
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
// A value outside 1 to 7 falls through every comparison in kovAlphaPass to its final return true,
// so nothing is discarded and kovAlphaRef does not matter.
constexpr int kAlphaAlways = 8;
} // namespace

CRawMeshLoop::CRawMeshLoop(CRenderDevice& device) : Device_(device)
{
    std::string vertex = kVertexHead;
    vertex += kDeclarations;
    vertex += kVertexBody;
    // The correction works on the finished gl_Position, so it must come behind the body. A z of 0
    // becomes -w and a z of w stays w.
    if (!device.UsesClipControl())
    {
        vertex += kVertexClipFallback;
    }
    // Closes the main that kVertexBody leaves open, with or without the fallback.
    vertex += "}\n";
    const std::string fragment = std::string(kFragmentHead) + kDeclarations + kFragmentBody;
    Program_ = LinkRawProgram(vertex.c_str(), fragment.c_str());
    // A uniform the linker has dropped yields -1, which the glUniform calls silently ignore, so
    // Draw can set them without checks.
    WvpLocation_ = glGetUniformLocation(Program_, "WorldViewProjection");
    WorldLocation_ = glGetUniformLocation(Program_, "World");
    ColorLocation_ = glGetUniformLocation(Program_, "DiffuseColor");
    EyeLocation_ = glGetUniformLocation(Program_, "Eye");
    LightsLocation_ = glGetUniformLocation(Program_, "Lights");
    BumpScaleLocation_ = glGetUniformLocation(Program_, "BumpScale");
    DiffuseLocation_ = glGetUniformLocation(Program_, "DiffuseTex");
    BumpLocation_ = glGetUniformLocation(Program_, "BumpTex");
    AlphaFuncLocation_ = glGetUniformLocation(Program_, "kovAlphaFunc");
    // The cel material's samplers: linear with linear mipmaps, wrapping.
    glGenSamplers(1, &Sampler_);
    // A sampler bound to a unit overrides the texture's own filter and wrap settings, so Draw need
    // not alter the textures it is given.
    glSamplerParameteri(Sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(Sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(Sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(Sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(Sampler_, GL_TEXTURE_WRAP_R, GL_REPEAT);
}

CRawMeshLoop::~CRawMeshLoop()
{
    // GL names can be deleted only with a context current; without one they are left alone.
    if (!HasCurrentGLContext())
    {
        return;
    }
    for (const Uploaded& mesh : Meshes_)
    {
        glDeleteBuffers(1, &mesh.Vertices);
        glDeleteBuffers(1, &mesh.Indices);
        glDeleteVertexArrays(1, &mesh.VertexArray);
    }
    glDeleteSamplers(1, &Sampler_);
    glDeleteProgram(Program_);
}

// glBufferData copies the vertices and indices, so the GL side does not depend on the mesh
// afterwards. Meshes_ only grows, so a returned number keeps its meaning for the life of this
// object.
int CRawMeshLoop::AddMesh(const CMesh& mesh)
{
    Uploaded up;
    for (const AttributeRange& range : mesh.GetAttributeTable())
    {
        // Ranges are kept in indices, three per face: faceStart 10 and faceCount 4 become
        // FirstIndex 30 and IndexCount 12.
        up.Subsets.push_back({int(range.faceStart * 3), int(range.faceCount * 3)});
    }
    // A mesh with no attribute table is drawn whole, as a single range over its faces.
    if (up.Subsets.empty())
    {
        up.Subsets.push_back({0, int(mesh.GetNumFaces() * 3)});
    }
    glGenVertexArrays(1, &up.VertexArray);
    glGenBuffers(1, &up.Vertices);
    glGenBuffers(1, &up.Indices);
    // The vertex array must be bound first, since it records the element buffer binding and the
    // attribute pointers made below; Draw then binds only the vertex array.
    glBindVertexArray(up.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, up.Vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.GetNumVertices() * mesh.GetStride()),
                 mesh.VertexData(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, up.Indices);
    // Three indices of 2 bytes per face, the width Draw states as GL_UNSIGNED_SHORT.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.GetNumFaces() * 3 * 2), mesh.IndexData(),
                 GL_STATIC_DRAW);
    // Position, normal, tangent, binormal, texture coordinates.
    const GLsizei stride = GLsizei(mesh.GetStride());
    const int sizes[5] = {3, 3, 3, 3, 2};
    // Byte offsets follow from the sizes before them: four attributes of three floats take 4 x 12
    // = 48 bytes, and the two texture floats end at 56.
    const std::size_t offsets[5] = {0, 12, 24, 36, 48};
    for (GLuint i = 0; i < 5; ++i)
    {
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsets[i]));
        glEnableVertexAttribArray(i);
    }
    Meshes_.push_back(std::move(up));
    Device_.RestoreGLState();
    return int(Meshes_.size()) - 1;
}

bool CRawMeshLoop::Draw(const std::vector<Item>& items, const FrameConstants& frame)
{
    glUseProgram(Program_);
    glUniform1i(DiffuseLocation_, 0);
    glUniform1i(BumpLocation_, 1);
    glUniform1f(BumpScaleLocation_, kBumpScale);
    glUniform1i(AlphaFuncLocation_, kAlphaAlways);
    glUniform4f(EyeLocation_, frame.Eye.x, frame.Eye.y, frame.Eye.z, frame.Eye.w);
    // Sends all five lights as 20 consecutive floats. PointLight returns 0 for a light whose xyz
    // is zero, so unused entries can stay at their default.
    glUniform4fv(LightsLocation_, 5, &frame.Lights[0].x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.Diffuse ? frame.Diffuse->GetGLName() : 0);
    glBindSampler(0, Sampler_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.Bump ? frame.Bump->GetGLName() : 0);
    glBindSampler(1, Sampler_);
    // The cel pass's states: ZEnable, ZFunc LESSEQUAL, CullMode CCW (through the device,
    // which knows which winding that keeps).
    Device_.SetRenderState(RenderState::CullMode, kCullCCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Neighbouring items with the same mesh share one vertex array binding, so a list grouped by
    // mesh binds least. The -1 equals no valid number, so the first item drawn always binds.
    int bound = -1;
    for (const Item& item : items)
    {
        // An item with an unknown mesh number is skipped without notice; the result is still true.
        if (item.Mesh < 0 || std::size_t(item.Mesh) >= Meshes_.size())
        {
            continue;
        }
        const Uploaded& mesh = Meshes_[std::size_t(item.Mesh)];
        if (item.Mesh != bound)
        {
            glBindVertexArray(mesh.VertexArray);
            bound = item.Mesh;
        }
        // GL_TRUE tells GL that the matrix is stored row by row, as the shader's row-vector
        // products expect.
        glUniformMatrix4fv(WvpLocation_, 1, GL_TRUE, &item.WorldViewProjection.m[0][0]);
        glUniformMatrix4fv(WorldLocation_, 1, GL_TRUE, &item.World.m[0][0]);
        glUniform4f(ColorLocation_, item.Color.x, item.Color.y, item.Color.z, item.Color.w);
        for (const Subset& subset : mesh.Subsets)
        {
            // With an element buffer in use the last argument is a byte offset into it: FirstIndex
            // 30 starts at byte 60.
            glDrawElements(GL_TRIANGLES, subset.IndexCount, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(std::size_t(subset.FirstIndex) * 2));
        }
    }
    // Left bound, the sampler would keep overriding the settings of whatever texture is used on
    // these units next.
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    Device_.RestoreGLState();
    return true;
}
} // namespace NPlatform
