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
        int Mesh = 0;
        NMath::Matrix WorldViewProjection, World;
        NMath::Vector4 Color{1, 1, 1, 1};
    };
    // What stays the same for every item of a frame.
    struct FrameConstants
    {
        NMath::Vector4 Eye;
        std::array<NMath::Vector4, 5> Lights{};
        const CTexture* Diffuse = nullptr;
        const CTexture* Bump = nullptr;
    };
    // Draws every subset of the items' meshes with depth test (less or equal) and the cel
    // material's culling, the diffuse texture on unit 0 and the bump texture on unit 1.
    bool Draw(const std::vector<Item>& items, const FrameConstants& frame);

private:
    struct Subset
    {
        int FirstIndex = 0, IndexCount = 0;
    };
    struct Uploaded
    {
        unsigned VertexArray = 0, Vertices = 0, Indices = 0;
        std::vector<Subset> Subsets;
    };
    CRenderDevice& Device_;
    unsigned Program_ = 0;
    unsigned Sampler_ = 0;
    int WvpLocation_ = -1, WorldLocation_ = -1, ColorLocation_ = -1, EyeLocation_ = -1,
        LightsLocation_ = -1, BumpScaleLocation_ = -1, DiffuseLocation_ = -1, BumpLocation_ = -1,
        AlphaFuncLocation_ = -1;
    std::vector<Uploaded> Meshes_;
};
} // namespace NPlatform
