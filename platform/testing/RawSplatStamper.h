#pragma once
// The paint bench's baseline: splat images stamped into plain render-target textures the
// plainest way OpenGL allows (its own textures and framebuffers, one program, one quad
// upload and one draw per splat), and those textures read back with a bare glGetTexImage.
// It draws what the paint pass draws (the quad of the splat image's size through the same
// matrix, its alpha times the paint colour blended over the target) so that both can be held
// to the same texels.

#include "core/NMathTypes.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
class CRawSplatStamper
{
public:
    explicit CRawSplatStamper(CRenderDevice& device);
    ~CRawSplatStamper();
    CRawSplatStamper(const CRawSplatStamper&) = delete;
    CRawSplatStamper& operator=(const CRawSplatStamper&) = delete;

    // A target of its own, starting with the B, G, R, A texels (rows from the top); its
    // index.
    int AddTarget(int width, int height, const std::vector<std::uint8_t>& bgra);
    // Stamps the image into the target: the quad (0, 0)-(image size) through transform x
    // projection (row-major, row vectors), in the colour (r, g, b, a).
    void Stamp(int target, const CTexture& image, const NMath::Matrix& transformProjection,
               const NMath::Vector4& colour);
    // Puts the device's own GL state back (after the stamps of a frame).
    void Done();
    // A bare glGetTexImage of the target, B, G, R, A.
    void Read(int target, std::vector<std::uint8_t>& bgra) const;
    // The same of any 2D texture by its GL name.
    static void ReadTexture(unsigned name, int width, int height, std::vector<std::uint8_t>& bgra);

private:
    struct STarget
    {
        unsigned Texture = 0, Framebuffer = 0;
        int Width = 0, Height = 0;
    };
    CRenderDevice& Device_;
    unsigned Program_ = 0, VertexArray_ = 0, Buffer_ = 0, Sampler_ = 0;
    int MatrixLocation_ = -1, ColourLocation_ = -1, ImageLocation_ = -1, FlipLocation_ = -1;
    std::vector<STarget> Targets_;
};
} // namespace NPlatform
