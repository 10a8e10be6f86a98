#pragma once
// The scene benchmark's baseline: meshes drawn by the plainest OpenGL loop, with the shading
// the game's cel material draws them with. The GLSL is the program the effect runtime builds
// from CelShader.fx's technique Cel (its preludes, parameters, shared functions, LitVS, CelFS
// and the alpha-test epilogue), written out here by hand, so the two sides run the same
// shader without sharing the code that is compared. One program; the textures, their
// samplers and the frame's constants set once; per subset of each mesh two matrices, a
// colour and one indexed draw.

#include "core/NMathTypes.h"
#include "platform/Mesh.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

#include <array>
#include <vector>

namespace NPlatform
{
class CRawMeshLoop
{
public:
    explicit CRawMeshLoop(CRenderDevice& device);
    ~CRawMeshLoop();
    CRawMeshLoop(const CRawMeshLoop&) = delete;
    CRawMeshLoop& operator=(const CRawMeshLoop&) = delete;

    // Uploads a mesh in the 56-byte layout, every subset; its number.
    int AddMesh(const CMesh& mesh);

    struct Item
    {
        int mesh = 0;
        NMath::Matrix worldViewProjection, world;
        NMath::Vector4 color{1, 1, 1, 1};
    };
    // What stays the same for every item of a frame.
    struct FrameConstants
    {
        NMath::Vector4 eye;
        std::array<NMath::Vector4, 5> lights{};
        const CTexture* diffuse = nullptr;
        const CTexture* bump = nullptr;
    };
    // Draws every subset of the items' meshes with depth test (less or equal) and the cel
    // material's culling, the diffuse texture on unit 0 and the bump texture on unit 1.
    bool Draw(const std::vector<Item>& items, const FrameConstants& frame);

private:
    struct Subset
    {
        int firstIndex = 0, indexCount = 0;
    };
    struct Uploaded
    {
        unsigned vertexArray = 0, vertices = 0, indices = 0;
        std::vector<Subset> subsets;
    };
    CRenderDevice& m_Device;
    unsigned m_Program = 0;
    unsigned m_Sampler = 0;
    int m_WvpLocation = -1, m_WorldLocation = -1, m_ColorLocation = -1, m_EyeLocation = -1,
        m_LightsLocation = -1, m_BumpScaleLocation = -1, m_DiffuseLocation = -1,
        m_BumpLocation = -1, m_AlphaFuncLocation = -1;
    std::vector<Uploaded> m_Meshes;
};
} // namespace NPlatform
