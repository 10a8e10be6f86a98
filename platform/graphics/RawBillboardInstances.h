#pragma once
// The benchmarks' baseline for particles: camera-facing textured quads drawn the plainest
// fast way OpenGL allows, one instance per quad and one instanced draw call, the corners
// made in the vertex shader from the camera's right and up axes. It draws what the
// billboard pass draws (quads centred on their positions, turned about the view axis,
// alpha-blended, texels of alpha 0 dropped, depth tested and written as the device's
// defaults are), so the two pictures can be compared.

#include "core/NMathTypes.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
struct RawBillboard
{
    float x, y, z;
    float width, height;
    float angle;
    float u0, v0, u1, v1;
    std::uint32_t argb;
};

class CRawBillboardInstances
{
public:
    explicit CRawBillboardInstances(CRenderDevice& device);
    ~CRawBillboardInstances();
    CRawBillboardInstances(const CRawBillboardInstances&) = delete;
    CRawBillboardInstances& operator=(const CRawBillboardInstances&) = delete;

    // Draws the quads in order in one draw call; view and projection in the renderer's
    // row-vector convention.
    bool Draw(const std::vector<RawBillboard>& quads, const CTexture& texture,
              const NMath::Matrix& view, const NMath::Matrix& projection);

private:
    CRenderDevice& m_Device;
    unsigned m_Program = 0, m_VertexArray = 0, m_Buffer = 0;
    int m_ViewProjectionLocation = -1, m_RightLocation = -1, m_UpLocation = -1;
    int m_TextureLocation = -1, m_FallbackLocation = -1;
};
} // namespace NPlatform
