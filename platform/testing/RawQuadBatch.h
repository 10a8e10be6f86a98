#pragma once
// The benchmarks' baseline: textured, coloured screen quads drawn the plainest way OpenGL
// allows (one program, one buffer upload, one draw call per texture), to compare the sprite
// and text paths with.

#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
struct RawQuad
{
    float left, top, right, bottom; // pixels
    float u0, v0, u1, v1;
    std::uint32_t argb;
};

class CRawQuadBatch
{
public:
    explicit CRawQuadBatch(CRenderDevice& device);
    ~CRawQuadBatch();
    CRawQuadBatch(const CRawQuadBatch&) = delete;
    CRawQuadBatch& operator=(const CRawQuadBatch&) = delete;

    // Draws the quads with alpha blending over the whole viewport, in one draw call.
    bool Draw(const std::vector<RawQuad>& quads, const CTexture& texture);

private:
    CRenderDevice& m_Device;
    unsigned m_Program = 0, m_VertexArray = 0, m_Buffer = 0;
    int m_ScreenLocation = -1, m_TextureLocation = -1;
    std::vector<float> m_Vertices;
};
} // namespace NPlatform
