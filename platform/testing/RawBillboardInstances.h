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
    float X, Y, Z;
    float Width, Height;
    float Angle;
    float U0, V0, U1, V1;
    std::uint32_t Argb;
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
    CRenderDevice& Device_;
    unsigned Program_ = 0, VertexArray_ = 0, Buffer_ = 0;
    int ViewProjectionLocation_ = -1, RightLocation_ = -1, UpLocation_ = -1;
    int TextureLocation_ = -1, FallbackLocation_ = -1;
};
} // namespace NPlatform
