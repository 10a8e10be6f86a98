/*
 * Expands screen quads into triangles on the CPU and draws them with one program and one call. The
 * constructor makes the program, vertex array and buffer, which Draw reuses each time. Draw fills
 * m_Vertices, uploads it, sets the state it needs and finally has the device restore its own.
 */
#include "platform/testing/RawQuadBatch.h"

#include "core/Color.h"
#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

namespace NPlatform
{
namespace
{
// Turns pixels into clip space with y pointing down the screen: pixel (0, 0) goes to (-1, 1), and
// on a screen 800 wide an x of 200 goes to -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
    vTexCoord = texCoord;
    vColor = color;
}
)";
// The vertex colour scales all four channels, so its alpha fades the texel.
const char* kFragment = R"(#version 330 core
uniform sampler2D tex;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(tex, vTexCoord) * vColor; }
)";

} // namespace

CRawQuadBatch::CRawQuadBatch(CRenderDevice& device) : m_Device(device)
{
    m_Program = LinkRawProgram(kVertex, kFragment);
    m_ScreenLocation = glGetUniformLocation(m_Program, "screen");
    m_TextureLocation = glGetUniformLocation(m_Program, "tex");
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_Buffer);
}

CRawQuadBatch::~CRawQuadBatch()
{
    if (HasCurrentGLContext())
    {
        glDeleteBuffers(1, &m_Buffer);
        glDeleteVertexArrays(1, &m_VertexArray);
        glDeleteProgram(m_Program);
    }
}

bool CRawQuadBatch::Draw(const std::vector<RawQuad>& quads, const CTexture& texture)
{
    // An empty list counts as success and leaves GL untouched.
    if (quads.empty())
    {
        return true;
    }
    // clear keeps the capacity, so batches of similar size do not allocate again. Each quad takes
    // 6 vertices of 8 floats, 48 floats in all.
    m_Vertices.clear();
    m_Vertices.reserve(quads.size() * 6 * 8);
    for (const RawQuad& q : quads)
    {
        const NMath::ColorF colour = NMath::UnpackColor(q.argb);
        const float r = colour.r, g = colour.g, b = colour.b, a = colour.a;
        // Two triangles share the right-top and left-bottom corners, which are written twice
        // because no index buffer is used.
        const float corners[6][4] = {
            {q.left, q.top, q.u0, q.v0},    {q.right, q.top, q.u1, q.v0},
            {q.left, q.bottom, q.u0, q.v1}, {q.left, q.bottom, q.u0, q.v1},
            {q.right, q.top, q.u1, q.v0},   {q.right, q.bottom, q.u1, q.v1}};
        for (const auto& c : corners)
        {
            m_Vertices.insert(m_Vertices.end(), {c[0], c[1], c[2], c[3], r, g, b, a});
        }
    }
    const Viewport viewport = m_Device.GetViewport();
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Vertices.size() * sizeof(float)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    // A vertex is 32 bytes: position at 0, texture coordinates at 8, colour at 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    for (GLuint i = 0; i < 3; ++i)
    {
        glEnableVertexAttribArray(i);
    }
    glUseProgram(m_Program);
    glUniform2f(m_ScreenLocation, float(viewport.width), float(viewport.height));
    glUniform1i(m_TextureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    // With no sampler bound the texture's own settings apply. The filter set next is stored in the
    // texture object, and GL_LINEAR reads only the base level, so no mipmaps are needed.
    glBindSampler(0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.size() * 6));
    m_Device.RestoreGLState();
    return true;
}
} // namespace NPlatform
