#pragma once
// The scene benchmark's baseline: meshes drawn by the plainest OpenGL loop (one program set
// once; per mesh two matrices, a colour and one indexed draw), to compare the shader
// manager's queues with.

#include "core/NMathTypes.h"
#include "platform/Mesh.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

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

    // Uploads a mesh in the 56-byte layout (its first subset's faces); its number.
    int AddMesh(const CMesh& mesh);

    struct Item
    {
        int mesh = 0;
        NMath::Matrix worldViewProjection, world;
        NMath::Vector4 color{1, 1, 1, 1};
    };
    // Draws the items with depth test and back-face culling, the texture on unit 0.
    bool Draw(const std::vector<Item>& items, const CTexture& texture);

private:
    struct Uploaded
    {
        unsigned vertexArray = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    CRenderDevice& m_Device;
    unsigned m_Program = 0;
    int m_WvpLocation = -1, m_WorldLocation = -1, m_ColorLocation = -1, m_TextureLocation = -1,
        m_ZRemapLocation = -1;
    std::vector<Uploaded> m_Meshes;
};
} // namespace NPlatform
