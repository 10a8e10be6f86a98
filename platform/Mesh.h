#pragma once
// A triangle mesh the way the renderer uses it: CPU copies of the vertices (in a declared
// layout), 16-bit indices, one attribute (material subset id) per face and an attribute
// table. The CPU copies are what ray picking, painting and paint read-back look at; the
// drawing copy on the GPU is made from them on first draw and again after they change.
//
// Face order is the file's (an "optimise" sorts faces by attribute only, stably), so the
// face index an intersection reports always addresses the same three indices that
// IndexData() shows.

#include "core/NMathTypes.h"
#include "platform/ResultCodes.h"
#include "platform/graphics/VertexDeclaration.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace NPlatform
{
// Two layouts are the same when their elements and strides are.
bool SameLayout(const CVertexDeclaration& a, const CVertexDeclaration& b);

// Position, normal, tangent, binormal, texture coordinate: 56 bytes, the uv at byte 48.
// Every mesh the loader makes, and every static (picking and painting) copy, uses it.
const CVertexDeclaration& StaticMeshLayout();
// Position and normal (24 bytes): the debug sphere and box.
const CVertexDeclaration& PositionNormalLayout();

// The closest hit of a ray on a mesh. The hit point is v0 + u (v1 - v0) + v (v2 - v0) of
// the face's three corners; distance is in units of the ray direction's length.
struct MeshHit
{
    std::uint32_t face = 0;
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
};

// One run of faces sharing an attribute, as the attribute table lists it.
struct AttributeRange
{
    std::uint32_t attributeId = 0;
    std::uint32_t faceStart = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t vertexStart = 0;
    std::uint32_t vertexCount = 0;
};

class CMeshGpuCopy;
class CRenderDevice;
class CMeshBvh;

class CMesh
{
public:
    // Zeroed vertices, indices and attributes. More than 65536 vertices cannot be indexed
    // with 16 bits: Create then gives null (and logs).
    static std::shared_ptr<CMesh> Create(const CVertexDeclaration& layout,
                                         std::uint32_t vertexCount, std::uint32_t faceCount);
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    const CVertexDeclaration& GetLayout() const { return m_Layout; }
    bool HasNormals() const { return m_Layout.Has(VertexUsage::Normal); }
    std::uint32_t GetNumVertices() const { return m_VertexCount; }
    std::uint32_t GetNumFaces() const { return m_FaceCount; }
    std::uint32_t GetStride() const { return std::uint32_t(m_Layout.GetStride()); }

    // Read-only views of the CPU copies (the "locks" of picking and paint read-back).
    const std::byte* VertexData() const { return m_Vertices.data(); }
    const std::uint16_t* IndexData() const { return m_Indices.data(); }
    const std::uint32_t* AttributeData() const { return m_Attributes.data(); }
    // Writable views: the GPU copy and the picking tree are rebuilt on next use.
    std::byte* VertexDataForWrite();
    std::uint16_t* IndexDataForWrite();
    std::uint32_t* AttributeDataForWrite();

    // A float3 (or float2 with z = 0) element of one vertex; zero when the layout lacks it.
    NMath::Vector3 GetVector(VertexUsage usage, std::uint32_t vertex) const;
    // Ignored when the layout lacks the element.
    void SetVector(VertexUsage usage, std::uint32_t vertex, const NMath::Vector3& value);
    NMath::Vector3 GetPosition(std::uint32_t vertex) const
    {
        return GetVector(VertexUsage::Position, vertex);
    }

    // A copy in another layout; elements both layouts have are copied, the others are zero.
    std::shared_ptr<CMesh> Clone(const CVertexDeclaration& layout) const;
    // Area-weighted smooth normals over shared vertices. False without a normal element.
    bool ComputeNormals();
    // Tangents and binormals from the first texture coordinate (u along the tangent, v along
    // the binormal). False when the layout lacks any of them.
    bool ComputeTangents();
    // Sorts faces by attribute (stable, so an already sorted mesh keeps its face order) and
    // rebuilds the attribute table.
    void OptimizeInPlace();
    // Builds the attribute table from the face attributes as they stand.
    void UpdateAttributeTable();
    const std::vector<AttributeRange>& GetAttributeTable() const { return m_AttributeTable; }

    // Exact closest hit (two-sided, distance >= 0) over every face; ties go to the lower
    // face index. A bounding-volume tree, built on first use, skips what the ray misses.
    bool Intersect(const NMath::Vector3& origin, const NMath::Vector3& direction,
                   MeshHit& hit) const;
    // The same answer by a plain loop over every face: the reference the tree is held to.
    bool IntersectBruteForce(const NMath::Vector3& origin, const NMath::Vector3& direction,
                             MeshHit& hit) const;

    // Draws the faces of one attribute with the program and states bound now (an effect
    // pass). The GPU copy is (re)built here when the CPU copies changed.
    Result DrawSubset(CRenderDevice& device, std::uint32_t attributeId) const;
    // Drops the GPU copy (it is rebuilt on the next draw).
    void ReleaseGpuCopy() const;

private:
    CMesh(const CVertexDeclaration& layout, std::uint32_t vertexCount, std::uint32_t faceCount);
    // A CPU copy changed: the picking tree goes, the GPU copy uploads what changed.
    void Touch(bool vertices, bool indices);

    CVertexDeclaration m_Layout;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_FaceCount = 0;
    std::vector<std::byte> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    std::vector<std::uint32_t> m_Attributes;
    std::vector<AttributeRange> m_AttributeTable;
    std::uint64_t m_Version = 1;
    mutable std::unique_ptr<CMeshBvh> m_Bvh;
    mutable std::unique_ptr<CMeshGpuCopy> m_Gpu;
};

// The ray-triangle test both intersections use: two-sided, t >= 0, edges inclusive.
bool IntersectTriangle(const NMath::Vector3& origin, const NMath::Vector3& direction,
                       const NMath::Vector3& v0, const NMath::Vector3& v1, const NMath::Vector3& v2,
                       float& t, float& u, float& v);

// A sphere about the origin (the poles on y) and an axis-aligned box centred on it, both in
// the position-and-normal layout with one subset. Null (and a log line) on bad sizes.
std::shared_ptr<CMesh> CreateSphere(float radius, std::uint32_t slices, std::uint32_t stacks);
std::shared_ptr<CMesh> CreateBox(float width, float height, float depth);
} // namespace NPlatform
