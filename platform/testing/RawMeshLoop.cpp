#include "platform/testing/RawMeshLoop.h"

#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

namespace NPlatform
{
namespace
{
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
uniform mat4 wvp;
uniform mat4 world;
uniform float zRemap; // 1 without clip control: z from [0, w] to GL's [-w, w]
out vec3 vNormal;
out vec2 vTexCoord;
void main()
{
    gl_Position = vec4(position, 1.0) * wvp;
    gl_Position.z = mix(gl_Position.z, gl_Position.z * 2.0 - gl_Position.w, zRemap);
    vNormal = (vec4(normal, 0.0) * world).xyz;
    vTexCoord = texCoord;
}
)";
const char* kFragment = R"(#version 330 core
uniform sampler2D tex;
uniform vec4 color;
in vec3 vNormal;
in vec2 vTexCoord;
out vec4 fragColor;
void main()
{
    float d = max(dot(normalize(vNormal), normalize(vec3(0.4, 0.6, 0.7))), 0.0);
    float band = d > 0.6 ? 1.0 : (d > 0.25 ? 0.72 : 0.45);
    fragColor = texture(tex, vTexCoord) * color * vec4(vec3(band), 1.0);
}
)";

} // namespace

CRawMeshLoop::CRawMeshLoop(CRenderDevice& device) : m_Device(device)
{
    m_Program = LinkRawProgram(kVertex, kFragment);
    m_WvpLocation = glGetUniformLocation(m_Program, "wvp");
    m_WorldLocation = glGetUniformLocation(m_Program, "world");
    m_ColorLocation = glGetUniformLocation(m_Program, "color");
    m_TextureLocation = glGetUniformLocation(m_Program, "tex");
    m_ZRemapLocation = glGetUniformLocation(m_Program, "zRemap");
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
    glDeleteProgram(m_Program);
}

int CRawMeshLoop::AddMesh(const CMesh& mesh)
{
    Uploaded up;
    const AttributeRange* range = nullptr;
    for (const AttributeRange& r : mesh.GetAttributeTable())
    {
        if (r.attributeId == 0)
        {
            range = &r;
        }
    }
    const std::uint32_t firstFace = range ? range->faceStart : 0;
    const std::uint32_t faces = range ? range->faceCount : mesh.GetNumFaces();
    up.indexCount = int(faces * 3);
    glGenVertexArrays(1, &up.vertexArray);
    glGenBuffers(1, &up.vertices);
    glGenBuffers(1, &up.indices);
    glBindVertexArray(up.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, up.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.GetNumVertices() * mesh.GetStride()),
                 mesh.VertexData(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, up.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(up.indexCount * 2),
                 mesh.IndexData() + firstFace * 3, GL_STATIC_DRAW);
    const GLsizei stride = GLsizei(mesh.GetStride());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(48));
    for (GLuint i = 0; i < 3; ++i)
    {
        glEnableVertexAttribArray(i);
    }
    m_Meshes.push_back(up);
    m_Device.RestoreGLState();
    return int(m_Meshes.size()) - 1;
}

bool CRawMeshLoop::Draw(const std::vector<Item>& items, const CTexture& texture)
{
    glUseProgram(m_Program);
    glUniform1i(m_TextureLocation, 0);
    glUniform1f(m_ZRemapLocation, m_Device.UsesClipControl() ? 0.0f : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    glBindSampler(0, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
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
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    m_Device.RestoreGLState();
    return true;
}
} // namespace NPlatform
