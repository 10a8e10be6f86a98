// Placeholder until the OpenGL device layer lands: the buffers are made with its vertex
// declarations and attribute locations. Drawing reports "not supported" meanwhile.

#include "platform/MeshGpuCopy.h"

#include "platform/Mesh.h"

namespace NPlatform
{
CMeshGpuCopy::~CMeshGpuCopy() = default;

Result CMeshGpuCopy::Draw(const CMesh& mesh, std::uint32_t attributeId)
{
    (void)mesh;
    (void)attributeId;
    return kErrNotSupported;
}
} // namespace NPlatform
