#pragma once
// The drawing copy of a mesh: vertex and index buffers on the GPU, made from the CPU copies.

#include "platform/ResultCodes.h"
#include "platform/graphics/Buffers.h"

#include <cstdint>

namespace NPlatform
{
class CMesh;
class CRenderDevice;

class CMeshGpuCopy
{
public:
    // The vertices or the indices changed (a skinned copy changes only its vertices).
    void MarkVerticesStale() { m_VerticesStale = true; }
    void MarkIndicesStale() { m_IndicesStale = true; }
    // Uploads what is stale, then draws the faces of one attribute (all faces when the mesh
    // has no attribute table and the attribute is 0).
    Result Draw(CRenderDevice& device, const CMesh& mesh, std::uint32_t attributeId);

private:
    bool m_VerticesStale = true;
    bool m_IndicesStale = true;
    CVertexBuffer m_Vertices;
    CIndexBuffer m_Indices;
};
} // namespace NPlatform
