#include "platform/testing/RawSplatStamper.h"

#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

namespace NPlatform
{
namespace
{
// The device's convention: clip y up with row 0 at the top, through ARB_clip_control when
// it has it, else by flipping y in the program.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 transformProjection;
uniform float flipY;
out vec2 vTexCoord;
void main()
{
    gl_Position = vec4(position, 0.0, 1.0) * transformProjection;
    gl_Position.y *= flipY;
    vTexCoord = texCoord;
}
)";
const char* kFragment = R"(#version 330 core
uniform sampler2D image;
uniform vec4 colour;
in vec2 vTexCoord;
out vec4 fragColor;
void main() { fragColor = vec4(colour.rgb, texture(image, vTexCoord).a * colour.a); }
)";
} // namespace

CRawSplatStamper::CRawSplatStamper(CRenderDevice& device) : m_Device(device)
{
    m_Program = LinkRawProgram(kVertex, kFragment);
    m_MatrixLocation = glGetUniformLocation(m_Program, "transformProjection");
    m_ColourLocation = glGetUniformLocation(m_Program, "colour");
    m_ImageLocation = glGetUniformLocation(m_Program, "image");
    m_FlipLocation = glGetUniformLocation(m_Program, "flipY");
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_Buffer);
    glGenSamplers(1, &m_Sampler);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

CRawSplatStamper::~CRawSplatStamper()
{
    if (!HasCurrentGLContext())
    {
        return;
    }
    for (const STarget& target : m_Targets)
    {
        glDeleteFramebuffers(1, &target.Framebuffer);
        glDeleteTextures(1, &target.Texture);
    }
    glDeleteSamplers(1, &m_Sampler);
    glDeleteBuffers(1, &m_Buffer);
    glDeleteVertexArrays(1, &m_VertexArray);
    glDeleteProgram(m_Program);
}

int CRawSplatStamper::AddTarget(int width, int height, const std::vector<std::uint8_t>& bgra)
{
    STarget target;
    target.Width = width;
    target.Height = height;
    glGenTextures(1, &target.Texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 bgra.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &target.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.Texture, 0);
    m_Targets.push_back(target);
    m_Device.RestoreGLState();
    return int(m_Targets.size()) - 1;
}

void CRawSplatStamper::Stamp(int index, const CTexture& image,
                             const NMath::Matrix& transformProjection, const NMath::Vector4& colour)
{
    const STarget& target = m_Targets[std::size_t(index)];
    const float w = float(image.GetWidth()), h = float(image.GetHeight());
    const float quad[6][4] = {{0, 0, 0, 0}, {0, h, 0, 1}, {w, 0, 1, 0},
                              {w, h, 1, 1}, {w, 0, 1, 0}, {0, h, 0, 1}};
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(0, 0, target.Width, target.Height);
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUseProgram(m_Program);
    glUniformMatrix4fv(m_MatrixLocation, 1, GL_TRUE, &transformProjection.m[0][0]);
    glUniform4f(m_ColourLocation, colour.x, colour.y, colour.z, colour.w);
    glUniform1i(m_ImageLocation, 0);
    glUniform1f(m_FlipLocation, m_Device.UsesClipControl() ? 1.0f : -1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.GetGLName());
    glBindSampler(0, m_Sampler);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void CRawSplatStamper::Done()
{
    glBindSampler(0, 0);
    m_Device.RestoreGLState();
}

void CRawSplatStamper::Read(int index, std::vector<std::uint8_t>& bgra) const
{
    const STarget& target = m_Targets[std::size_t(index)];
    ReadTexture(target.Texture, target.Width, target.Height, bgra);
}

void CRawSplatStamper::ReadTexture(unsigned name, int width, int height,
                                   std::vector<std::uint8_t>& bgra)
{
    bgra.resize(std::size_t(width) * std::size_t(height) * 4);
    // The unit the device keeps for itself, so that its record of unit 0 stays true.
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
}
} // namespace NPlatform
