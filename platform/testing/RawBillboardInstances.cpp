/*
 * Draws a list of quads with raw OpenGL in one instanced call. The constructor builds the program
 * and buffers once; each Draw uploads the quads as per-instance data, sets the camera uniforms and
 * all the state it relies on, draws, and then has the device restore its own GL state. The vertex
 * shader makes the four corners from the vertex number, so no corner data is uploaded. A GL
 * context must be current for construction and drawing.
 */
#include "platform/testing/RawBillboardInstances.h"

#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

#include <cstddef>

namespace NPlatform
{
namespace
{
// The low bit of gl_VertexID picks left or right and the next bit top or bottom: vertex 1 gives
// corner (1, 0), so a is half the width and b half the height, the top-right. The angle turns that
// offset before the camera axes carry it into the world. With clipFallback set, y is flipped and
// depth is stretched from 0..w to -w..w: z 0.25 with w 1 becomes -0.5.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 sizeAngle;
layout(location = 2) in vec4 texRect;
layout(location = 3) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 right;
uniform vec3 up;
uniform int clipFallback;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    // Strip corners 0..3: top-left, top-right, bottom-left, bottom-right.
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    float a = (corner.x - 0.5) * sizeAngle.x;
    float b = (0.5 - corner.y) * sizeAngle.y;
    float c = cos(sizeAngle.z), s = sin(sizeAngle.z);
    vec3 world = position + right * (a * c - b * s) + up * (a * s + b * c);
    gl_Position = viewProjection * vec4(world, 1.0);
    if (clipFallback != 0)
    {
        gl_Position.y = -gl_Position.y;
        gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
    }
    vTexCoord = mix(texRect.xy, texRect.zw, corner);
    vColor = color;
}
)";
const char* const kFragment = R"(#version 330 core
uniform sampler2D tex;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = texture(tex, vTexCoord) * vColor;
    if (floor(clamp(fragColor.a, 0.0, 1.0) * 255.0 + 0.5) <= 0.0)
        discard;
}
)";
} // namespace

CRawBillboardInstances::CRawBillboardInstances(CRenderDevice& device) : Device_(device)
{
    Program_ = LinkRawProgram(kVertex, kFragment);
    ViewProjectionLocation_ = glGetUniformLocation(Program_, "viewProjection");
    RightLocation_ = glGetUniformLocation(Program_, "right");
    UpLocation_ = glGetUniformLocation(Program_, "up");
    TextureLocation_ = glGetUniformLocation(Program_, "tex");
    FallbackLocation_ = glGetUniformLocation(Program_, "clipFallback");
    glGenVertexArrays(1, &VertexArray_);
    glGenBuffers(1, &Buffer_);
}

CRawBillboardInstances::~CRawBillboardInstances()
{
    // GL calls need a current context; when it has gone already, there is nothing left here to
    // delete through.
    if (HasCurrentGLContext())
    {
        glDeleteBuffers(1, &Buffer_);
        glDeleteVertexArrays(1, &VertexArray_);
        glDeleteProgram(Program_);
    }
}

bool CRawBillboardInstances::Draw(const std::vector<RawBillboard>& quads, const CTexture& texture,
                                  const NMath::Matrix& view, const NMath::Matrix& projection)
{
    if (quads.empty())
    {
        return true;
    }
    NMath::Matrix viewProjection;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                // View comes first because points are row vectors: p * view * projection.
                sum += view.m[r][k] * projection.m[k][c];
            }
            viewProjection.m[r][c] = sum;
        }
    }
    glBindVertexArray(VertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer_);
    // Fresh storage for each draw, so the driver need not wait for an earlier draw still reading
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(RawBillboard)), quads.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = GLsizei(sizeof(RawBillboard));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RawBillboard, X)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RawBillboard, Width)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RawBillboard, U0)));
    // Argb sits in memory as B, G, R, A on a little-endian machine; GL_BGRA puts the channels back
    // in order and GL_TRUE scales them to 0..1. 0x80FF0000 arrives as red 1 with alpha about 0.5.
    glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RawBillboard, Argb)));
    for (GLuint i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(i);
        // Steps the attribute once per instance, so all four corners of a quad read the same
        // record.
        glVertexAttribDivisor(i, 1);
    }
    glUseProgram(Program_);
    // Row-vector matrices read column by column are their transposes: clip = M^T p.
    glUniformMatrix4fv(ViewProjectionLocation_, 1, GL_FALSE, &viewProjection.m[0][0]);
    // With row vectors the camera's axes are the columns of the view's upper 3x3: right is the
    // first and up the second.
    glUniform3f(RightLocation_, view.m[0][0], view.m[1][0], view.m[2][0]);
    glUniform3f(UpLocation_, view.m[0][1], view.m[1][1], view.m[2][1]);
    glUniform1i(FallbackLocation_, Device_.UsesClipControl() ? 0 : 1);
    glUniform1i(TextureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    // A bound sampler object would override the texture's own filter and wrap settings made below.
    glBindSampler(0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The fallback's y flip reverses the winding, so culling could remove the quads in one of the
    // two clip modes.
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(quads.size()));
    for (GLuint i = 0; i < 4; ++i)
    {
        glVertexAttribDivisor(i, 0);
    }
    // Blending, depth, program and bindings were changed behind the device's back; this must run
    // before the device draws again.
    Device_.RestoreGLState();
    return true;
}
} // namespace NPlatform
