/*
 * Blends splat images into textures of its own through framebuffers and reads the texels back.
 * AddTarget makes a texture with its framebuffer and returns the index that Stamp and Read take.
 * Stamp sets all the state it uses but restores none, so a run of stamps must be closed with one
 * Done before the device draws again. Read can follow and does not depend on the framebuffer
 * binding.
 */
#include "platform/testing/RawSplatStamper.h"

#include "platform/graphics/GLCommon.h"
#include "platform/testing/RawProgram.h"

namespace NPlatform
{
namespace
{
// The device's convention: clip y up with row 0 at the top, through ARB_clip_control when
// it has it, else by flipping y in the program.
constexpr const char* kVertex = R"(#version 330 core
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
// Only the image's alpha counts; the rgb comes from the uniform. An image alpha of 0.5 with a
// colour alpha of 0.5 gives 0.25, so the blend takes a quarter of the paint and three quarters of
// the target's rgb.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D image;
uniform vec4 colour;
in vec2 vTexCoord;
out vec4 fragColor;
void main() { fragColor = vec4(colour.rgb, texture(image, vTexCoord).a * colour.a); }
)";
} // namespace

CRawSplatStamper::CRawSplatStamper(CRenderDevice& device) : Device_(device)
{
    Program_ = LinkRawProgram(kVertex, kFragment);
    MatrixLocation_ = glGetUniformLocation(Program_, "transformProjection");
    ColourLocation_ = glGetUniformLocation(Program_, "colour");
    ImageLocation_ = glGetUniformLocation(Program_, "image");
    FlipLocation_ = glGetUniformLocation(Program_, "flipY");
    glGenVertexArrays(1, &VertexArray_);
    glGenBuffers(1, &Buffer_);
    glGenSamplers(1, &Sampler_);
    // Plain linear filtering needs no mipmaps, and clamping keeps the opposite edge of the image
    // from bleeding in at the quad's border.
    glSamplerParameteri(Sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(Sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(Sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(Sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

CRawSplatStamper::~CRawSplatStamper()
{
    // Deleting needs a current context; without one the GL names are left as they are.
    if (!HasCurrentGLContext())
    {
        return;
    }
    for (const STarget& target : Targets_)
    {
        glDeleteFramebuffers(1, &target.Framebuffer);
        glDeleteTextures(1, &target.Texture);
    }
    glDeleteSamplers(1, &Sampler_);
    glDeleteBuffers(1, &Buffer_);
    glDeleteVertexArrays(1, &VertexArray_);
    glDeleteProgram(Program_);
}

// The vector must hold at least width x height x 4 bytes, because glTexImage2D reads that many
// from the bare pointer. The first row given becomes texture row 0.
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
    // Only level 0 exists. Without this limit the default minifying filter would expect a full
    // mipmap chain and the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &target.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.Texture, 0);
    Targets_.push_back(target);
    Device_.RestoreGLState();
    return int(Targets_.size()) - 1;
}

// The index must come from AddTarget, as it is used without a range check.
void CRawSplatStamper::Stamp(int index, const CTexture& image,
                             const NMath::Matrix& transformProjection, const NMath::Vector4& colour)
{
    const STarget& target = Targets_[std::size_t(index)];
    const float w = float(image.GetWidth()), h = float(image.GetHeight());
    // Corners are in image pixels and the matrix places them: a 64 x 32 image spans (0, 0) to (64,
    // 32), while its texture coordinates run from 0 to 1.
    const float quad[6][4] = {{0, 0, 0, 0}, {0, h, 0, 1}, {w, 0, 1, 0},
                              {w, h, 1, 1}, {w, 0, 1, 0}, {0, h, 0, 1}};
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    // The viewport has to follow the target's size, since targets may differ from each other and
    // from the screen.
    glViewport(0, 0, target.Width, target.Height);
    glBindVertexArray(VertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUseProgram(Program_);
    glUniformMatrix4fv(MatrixLocation_, 1, GL_TRUE, &transformProjection.m[0][0]);
    glUniform4f(ColourLocation_, colour.x, colour.y, colour.z, colour.w);
    glUniform1i(ImageLocation_, 0);
    // Chosen to match the device, so that row 0 is the top row of the target either way.
    glUniform1f(FlipLocation_, Device_.UsesClipControl() ? 1.0f : -1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.GetGLName());
    // Stays bound between stamps and overrides the image's own filter and wrap settings until Done
    // removes it.
    glBindSampler(0, Sampler_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void CRawSplatStamper::Done()
{
    glBindSampler(0, 0);
    Device_.RestoreGLState();
}

void CRawSplatStamper::Read(int index, std::vector<std::uint8_t>& bgra) const
{
    const STarget& target = Targets_[std::size_t(index)];
    ReadTexture(target.Texture, target.Width, target.Height, bgra);
}

// Static because it needs only the texture's name and the size of its level 0. The width and
// height must be the real ones, as they alone decide how much room glGetTexImage has to write
// into.
void CRawSplatStamper::ReadTexture(unsigned name, int width, int height,
                                   std::vector<std::uint8_t>& bgra)
{
    // Four bytes per texel, so 16 x 8 needs 512. Widening before the multiplication keeps a large
    // size from overflowing int.
    bgra.resize(std::size_t(width) * std::size_t(height) * 4);
    // The unit the device keeps for itself, so that its record of unit 0 stays true.
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    // Reading into client memory waits until GL has finished the earlier drawing to this texture,
    // so the stamps issued before are included.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
}
} // namespace NPlatform
