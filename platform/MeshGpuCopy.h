#pragma once
// The drawing copy of a mesh: vertex and index buffers on the GPU, made from the CPU copies.

#include "platform/ResultCodes.h"

#include <cstdint>

namespace NPlatform
{
class CMesh;

class CMeshGpuCopy
{
public:
    CMeshGpuCopy() = default;
    ~CMeshGpuCopy();
    CMeshGpuCopy(const CMeshGpuCopy&) = delete;
    CMeshGpuCopy& operator=(const CMeshGpuCopy&) = delete;

    void MarkStale() { m_Stale = true; }
    // Uploads when stale, then draws the faces of one attribute.
    Result Draw(const CMesh& mesh, std::uint32_t attributeId);

private:
    bool m_Stale = true;
    std::uint32_t m_VertexArray = 0;
    std::uint32_t m_VertexBuffer = 0;
    std::uint32_t m_IndexBuffer = 0;
};
} // namespace NPlatform
