// Uploading a mesh's CPU copies and drawing one subset through the device.

#include "platform/MeshGpuCopy.h"

#include "platform/Mesh.h"
#include "platform/graphics/RenderDevice.h"

namespace NPlatform
{
// The two stale flags are independent, so skinning, which changes only vertices, costs no index
// upload. A flag is cleared only after its upload succeeded; a failed upload returns early and the
// next call tries again.
Result CMeshGpuCopy::Draw(CRenderDevice& device, const CMesh& mesh, std::uint32_t attributeId)
{
    // An empty mesh succeeds before any buffer is touched, and its stale flags stay set.
    if (mesh.GetNumFaces() == 0)
    {
        return kOk;
    }
    if (m_VerticesStale)
    {
        const std::size_t bytes = std::size_t(mesh.GetNumVertices()) * mesh.GetStride();
        // A buffer that already has the right size is refilled in place; a changed vertex count or
        // stride goes through Create instead.
        const Result r = m_Vertices.IsValid() && m_Vertices.GetSize() == bytes
                             ? m_Vertices.Update(0, bytes, mesh.VertexData())
                             : m_Vertices.Create(bytes, mesh.VertexData());
        if (Failed(r))
        {
            return r;
        }
        m_VerticesStale = false;
    }
    if (m_IndicesStale)
    {
        const std::size_t count = std::size_t(mesh.GetNumFaces()) * 3;
        const Result r = m_Indices.IsValid() && m_Indices.GetCount() == count
                             ? m_Indices.Update(0, count, mesh.IndexData())
                             : m_Indices.Create(count, false, mesh.IndexData());
        if (Failed(r))
        {
            return r;
        }
        m_IndicesStale = false;
    }
    device.SetVertexDeclaration(&mesh.GetLayout());
    if (mesh.GetAttributeTable().empty())
    {
        // Without a table the whole mesh counts as attribute 0, and other ids draw nothing yet
        // still succeed.
        return attributeId != 0
                   ? kOk
                   : device.DrawIndexedPrimitive(PrimitiveType::TriangleList, m_Vertices, m_Indices,
                                                 0, 0, int(mesh.GetNumFaces()));
    }
    Result result = kOk;
    for (const AttributeRange& range : mesh.GetAttributeTable())
    {
        if (range.attributeId == attributeId)
        {
            // Faces become indices by tripling: a range from face 10 with 20 faces starts at index
            // 30.
            const Result r =
                device.DrawIndexedPrimitive(PrimitiveType::TriangleList, m_Vertices, m_Indices, 0,
                                            int(range.faceStart) * 3, int(range.faceCount));
            // An attribute may own several ranges; a failing one does not stop the rest, and the
            // last failure is returned.
            result = Failed(r) ? r : result;
        }
    }
    return result;
}
} // namespace NPlatform
