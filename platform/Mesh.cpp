// CPU side of the mesh: layouts, element access, clone, normals, tangents, attribute sort.

#include "platform/Mesh.h"

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "platform/MeshBvh.h"
#include "platform/MeshGpuCopy.h"
#include "platform/TriangleTest.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace NPlatform
{
namespace
{
// How many floats an element holds; GetVector, SetVector and Clone size their copies by it, so a
// result of 0 makes them copy nothing.
int FloatsOf(VertexElementType type)
{
    switch (type)
    {
    case VertexElementType::Float1:
        return 1;
    case VertexElementType::Float2:
        return 2;
    case VertexElementType::Float3:
        return 3;
    case VertexElementType::Float4:
        return 4;
    default:
        return 0; // packed bytes: not read or written as vectors
    }
}

// The first element with this usage, or null when the layout has none.
const VertexElement* FindElement(const CVertexDeclaration& layout, VertexUsage usage)
{
    for (const VertexElement& e : layout.GetElements())
    {
        if (e.usage == usage)
        {
            return &e;
        }
    }
    return nullptr;
}
} // namespace

// Elements are compared pairwise in their listed order, so the same elements listed in another
// order count as a different layout.
bool SameLayout(const CVertexDeclaration& a, const CVertexDeclaration& b)
{
    if (a.GetStride() != b.GetStride() || a.GetElements().size() != b.GetElements().size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.GetElements().size(); ++i)
    {
        const VertexElement &x = a.GetElements()[i], &y = b.GetElements()[i];
        if (x.offset != y.offset || x.type != y.type || x.usage != y.usage)
        {
            return false;
        }
    }
    return true;
}

// The elements follow each other without gaps: four Float3 of 12 bytes and a Float2 of 8 make 56
// bytes a vertex.
const CVertexDeclaration& StaticMeshLayout()
{
    static const CVertexDeclaration layout(
        {{0, VertexElementType::Float3, VertexUsage::Position},
         {12, VertexElementType::Float3, VertexUsage::Normal},
         {24, VertexElementType::Float3, VertexUsage::Tangent},
         {36, VertexElementType::Float3, VertexUsage::Binormal},
         {48, VertexElementType::Float2, VertexUsage::TexCoord0}});
    return layout;
}

const CVertexDeclaration& PositionNormalLayout()
{
    static const CVertexDeclaration layout({{0, VertexElementType::Float3, VertexUsage::Position},
                                            {12, VertexElementType::Float3, VertexUsage::Normal}});
    return layout;
}

CMesh::CMesh(const CVertexDeclaration& layout, std::uint32_t vertexCount, std::uint32_t faceCount)
    : m_Layout(layout), m_VertexCount(vertexCount), m_FaceCount(faceCount),
      m_Vertices(std::size_t(vertexCount) * std::size_t(layout.GetStride())),
      m_Indices(std::size_t(faceCount) * 3), m_Attributes(faceCount)
{
}

// Defined here, where CMeshBvh and CMeshGpuCopy are complete types, as a unique_ptr needs to
// delete what it owns.
CMesh::~CMesh() = default;

std::shared_ptr<CMesh> CMesh::Create(const CVertexDeclaration& layout, std::uint32_t vertexCount,
                                     std::uint32_t faceCount)
{
    // Exactly 65536 is allowed: the highest index is then 65535, the largest a 16-bit index can
    // hold.
    if (vertexCount > 65536u)
    {
        LogError("Mesh: too many vertices for 16-bit indices");
        return nullptr;
    }
    if (layout.GetStride() <= 0 || !layout.Has(VertexUsage::Position))
    {
        LogError("Mesh: vertex layout without positions");
        return nullptr;
    }
    return std::shared_ptr<CMesh>(new CMesh(layout, vertexCount, faceCount));
}

// Every change to the mesh data must pass through here. The BVH is dropped and rebuilt by the next
// Intersect, while the GPU copy is kept and only told which of its parts are out of date.
void CMesh::Touch(bool vertices, bool indices)
{
    ++m_Version;
    m_Bvh.reset();
    if (m_Gpu && vertices)
    {
        m_Gpu->MarkVerticesStale();
    }
    if (m_Gpu && indices)
    {
        m_Gpu->MarkIndicesStale();
    }
}

// The change is recorded now, before the caller writes. Ask for a new pointer for each round of
// writing: data written through an old one after an Intersect or a draw would go unnoticed by the
// BVH and the GPU copy.
std::byte* CMesh::VertexDataForWrite()
{
    Touch(true, false);
    return m_Vertices.data();
}

std::uint16_t* CMesh::IndexDataForWrite()
{
    Touch(false, true);
    return m_Indices.data();
}

// The attribute table is not rebuilt by this; after writing, call UpdateAttributeTable or
// OptimizeInPlace.
std::uint32_t* CMesh::AttributeDataForWrite()
{
    // The attributes stay on the CPU: the draw reads the table from here.
    Touch(false, false);
    return m_Attributes.data();
}

// A missing element or a vertex out of range gives a default vector. Components the element lacks
// read as 0, so a Float2 texture coordinate comes back as (u, v, 0).
NMath::Vector3 CMesh::GetVector(VertexUsage usage, std::uint32_t vertex) const
{
    const VertexElement* e = FindElement(m_Layout, usage);
    NMath::Vector3 out;
    if (e == nullptr || vertex >= m_VertexCount)
    {
        return out;
    }
    float f[3] = {0, 0, 0};
    // The vertices are raw bytes in a layout chosen at run time, hence memcpy instead of a float
    // pointer. The limit of 3 leaves out the fourth component of a Float4, which would overrun f.
    std::memcpy(
        f, m_Vertices.data() + std::size_t(vertex) * std::size_t(m_Layout.GetStride()) + e->offset,
        4u * std::size_t(std::min(FloatsOf(e->type), 3)));
    return {f[0], f[1], f[2]};
}

// Does nothing for a missing element or a vertex out of range. A Float2 takes only x and y, and a
// Float4 keeps its old fourth component. Each successful call goes through VertexDataForWrite and
// so raises the version and drops the BVH.
void CMesh::SetVector(VertexUsage usage, std::uint32_t vertex, const NMath::Vector3& value)
{
    const VertexElement* e = FindElement(m_Layout, usage);
    if (e == nullptr || vertex >= m_VertexCount)
    {
        return;
    }
    const float f[3] = {value.x, value.y, value.z};
    std::memcpy(VertexDataForWrite() + std::size_t(vertex) * std::size_t(m_Layout.GetStride()) +
                    e->offset,
                f, 4u * std::size_t(std::min(FloatsOf(e->type), 3)));
}

// Matches elements by usage, so their order and offsets may differ between the layouts. The copy
// starts without a BVH or GPU copy of its own.
std::shared_ptr<CMesh> CMesh::Clone(const CVertexDeclaration& layout) const
{
    std::shared_ptr<CMesh> out = Create(layout, m_VertexCount, m_FaceCount);
    if (!out)
    {
        return nullptr;
    }
    std::byte* dst = out->m_Vertices.data();
    for (const VertexElement& de : layout.GetElements())
    {
        const VertexElement* se = FindElement(m_Layout, de.usage);
        // The new mesh's vertices start zeroed, so an element the source lacks stays zero.
        if (se == nullptr)
        {
            continue;
        }
        // Equal types are copied whole, packed bytes included. Otherwise only the floats both have
        // are copied: Float3 to Float2 takes 8 bytes, and a packed type to a float type takes
        // none.
        const std::size_t bytes =
            se->type == de.type ? std::size_t(CVertexDeclaration::SizeOf(de.type))
                                : 4u * std::size_t(std::min(FloatsOf(se->type), FloatsOf(de.type)));
        for (std::uint32_t i = 0; i < m_VertexCount; ++i)
        {
            std::memcpy(dst + std::size_t(i) * std::size_t(layout.GetStride()) + de.offset,
                        m_Vertices.data() + std::size_t(i) * std::size_t(m_Layout.GetStride()) +
                            se->offset,
                        bytes);
        }
    }
    out->m_Indices = m_Indices;
    out->m_Attributes = m_Attributes;
    out->m_AttributeTable = m_AttributeTable;
    return out;
}

// Sums the face normals at each vertex and normalizes the sums, replacing the stored normals;
// false when the layout has no place for them.
bool CMesh::ComputeNormals()
{
    if (!HasNormals())
    {
        return false;
    }
    std::vector<NMath::Vector3> sum(m_VertexCount);
    for (std::uint32_t f = 0; f < m_FaceCount; ++f)
    {
        const std::uint16_t* idx = &m_Indices[std::size_t(f) * 3];
        // A triangle with a bad index is skipped whole, because sum is indexed below without a
        // check.
        if (idx[0] >= m_VertexCount || idx[1] >= m_VertexCount || idx[2] >= m_VertexCount)
        {
            continue;
        }
        const NMath::Vector3 p0 = GetPosition(idx[0]), p1 = GetPosition(idx[1]),
                             p2 = GetPosition(idx[2]);
        // Left-handed, clockwise front faces: (p1 - p0) x (p2 - p0) points out of the front.
        const NMath::Vector3 n = NMath::Cross(p1 - p0, p2 - p0);
        // The cross product is added at its full length, twice the triangle's area, so large faces
        // weigh more in a shared vertex's normal. Right-angled triangles with legs of 1 and 2 add
        // vectors of length 1 and 4.
        for (int k = 0; k < 3; ++k)
        {
            sum[idx[k]] += n;
        }
    }
    for (std::uint32_t i = 0; i < m_VertexCount; ++i)
    {
        SetVector(VertexUsage::Normal, i, NMath::Normalize(sum[i]));
    }
    return true;
}

// Normals are optional, but where the layout has them they must be up to date first, since the
// tangents are adjusted to them.
bool CMesh::ComputeTangents()
{
    if (!m_Layout.Has(VertexUsage::Tangent) || !m_Layout.Has(VertexUsage::Binormal) ||
        !m_Layout.Has(VertexUsage::TexCoord0))
    {
        return false;
    }
    std::vector<NMath::Vector3> tan(m_VertexCount), bin(m_VertexCount);
    for (std::uint32_t f = 0; f < m_FaceCount; ++f)
    {
        const std::uint16_t* idx = &m_Indices[std::size_t(f) * 3];
        if (idx[0] >= m_VertexCount || idx[1] >= m_VertexCount || idx[2] >= m_VertexCount)
        {
            continue;
        }
        const NMath::Vector3 p0 = GetPosition(idx[0]), p1 = GetPosition(idx[1]),
                             p2 = GetPosition(idx[2]);
        const NMath::Vector3 t0 = GetVector(VertexUsage::TexCoord0, idx[0]),
                             t1 = GetVector(VertexUsage::TexCoord0, idx[1]),
                             t2 = GetVector(VertexUsage::TexCoord0, idx[2]);
        const NMath::Vector3 e1 = p1 - p0, e2 = p2 - p0;
        const float du1 = t1.x - t0.x, dv1 = t1.y - t0.y, du2 = t2.x - t0.x, dv2 = t2.y - t0.y;
        const float det = du1 * dv2 - du2 * dv1;
        // The triangle covers no area in texture space, for example when all three corners share
        // one coordinate, so it has no tangent direction and r would divide by zero.
        if (det == 0.0f)
        {
            continue;
        }
        const float r = 1.0f / det;
        // Solves e1 = t * du1 + b * dv1 and e2 = t * du2 + b * dv2 for t and b, the directions in
        // which u and v grow. With du1 = 1, dv1 = 0, du2 = 0 and dv2 = 1, det is 1, t is e1 and b
        // is e2.
        const NMath::Vector3 t = (e1 * dv2 - e2 * dv1) * r;
        const NMath::Vector3 b = (e2 * du1 - e1 * du2) * r;
        for (int k = 0; k < 3; ++k)
        {
            tan[idx[k]] += t;
            bin[idx[k]] += b;
        }
    }
    for (std::uint32_t i = 0; i < m_VertexCount; ++i)
    {
        const NMath::Vector3 n = GetVector(VertexUsage::Normal, i);
        NMath::Vector3 t = tan[i];
        if (HasNormals())
        {
            // Gram-Schmidt against the normal keeps the basis orthogonal for the bump maps.
            t = t - n * NMath::Dot(n, t);
        }
        SetVector(VertexUsage::Tangent, i, NMath::Normalize(t));
        SetVector(VertexUsage::Binormal, i, NMath::Normalize(bin[i]));
    }
    return true;
}

// Groups the faces by attribute id so that each id becomes one range in the table. Face numbers
// are sorted rather than the faces: attributes {1, 0, 1, 0} give the order {1, 3, 0, 2}. The
// stable sort keeps the faces of one id in their old order. Vertices do not move, but face numbers
// held elsewhere no longer fit.
void CMesh::OptimizeInPlace()
{
    std::vector<std::uint32_t> order(m_FaceCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b)
                     { return m_Attributes[a] < m_Attributes[b]; });
    // An order still ascending means the faces were grouped already, and the BVH and GPU indices
    // can be kept.
    if (!std::is_sorted(order.begin(), order.end()))
    {
        // Gathered in new arrays, as writing in place would overwrite faces still to be read.
        std::vector<std::uint16_t> indices(m_Indices.size());
        std::vector<std::uint32_t> attributes(m_FaceCount);
        for (std::uint32_t f = 0; f < m_FaceCount; ++f)
        {
            std::memcpy(&indices[std::size_t(f) * 3], &m_Indices[std::size_t(order[f]) * 3],
                        3 * sizeof(std::uint16_t));
            attributes[f] = m_Attributes[order[f]];
        }
        m_Indices.swap(indices);
        m_Attributes.swap(attributes);
        Touch(false, true);
    }
    // Needed even when nothing moved, since the attributes may have been written after the table
    // was last built.
    UpdateAttributeTable();
}

// Makes one range for each run of equal ids, so unsorted faces can give an id several ranges: {0,
// 0, 1, 0} gives faces 0-1, 2 and 3 as three ranges.
void CMesh::UpdateAttributeTable()
{
    m_AttributeTable.clear();
    for (std::uint32_t f = 0; f < m_FaceCount; ++f)
    {
        const std::uint32_t id = m_Attributes[f];
        if (m_AttributeTable.empty() || m_AttributeTable.back().attributeId != id ||
            m_AttributeTable.back().faceStart + m_AttributeTable.back().faceCount != f)
        {
            // The highest possible vertexStart makes the first std::min below take a real index.
            m_AttributeTable.push_back({id, f, 0, 0xFFFFFFFFu, 0});
        }
        AttributeRange& r = m_AttributeTable.back();
        ++r.faceCount;
        // A new range has vertexCount 0 and must start hi at 0; its placeholder start would
        // otherwise win every std::max. Indices 4, 2 and 7 then give lo 2 and hi 8, stored as
        // start 2 and count 6.
        std::uint32_t lo = r.vertexStart,
                      hi = r.vertexCount == 0 ? 0 : r.vertexStart + r.vertexCount;
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t i = m_Indices[std::size_t(f) * 3 + k];
            lo = std::min(lo, i);
            hi = std::max(hi, i + 1);
        }
        r.vertexStart = lo;
        r.vertexCount = hi - lo;
    }
}

bool IntersectTriangle(const NMath::Vector3& origin, const NMath::Vector3& direction,
                       const NMath::Vector3& v0, const NMath::Vector3& v1, const NMath::Vector3& v2,
                       float& t, float& u, float& v)
{
    return IntersectTriangleEdges(origin, direction, v0, v1 - v0, v2 - v0, t, u, v);
}

// Tests every face without the BVH and keeps the nearest hit. On equal distances the lower face
// number stays, and hit is left untouched when nothing is struck.
bool CMesh::IntersectBruteForce(const NMath::Vector3& origin, const NMath::Vector3& direction,
                                MeshHit& hit) const
{
    bool found = false;
    for (std::uint32_t f = 0; f < m_FaceCount; ++f)
    {
        const std::uint16_t* idx = &m_Indices[std::size_t(f) * 3];
        if (idx[0] >= m_VertexCount || idx[1] >= m_VertexCount || idx[2] >= m_VertexCount)
        {
            continue;
        }
        float t, u, v;
        // The triangle test must stand first: it fills t, which the distance comparison then
        // reads.
        if (IntersectTriangle(origin, direction, GetPosition(idx[0]), GetPosition(idx[1]),
                              GetPosition(idx[2]), t, u, v) &&
            (!found || t < hit.distance))
        {
            hit = {f, u, v, t};
            found = true;
        }
    }
    return found;
}

bool CMesh::Intersect(const NMath::Vector3& origin, const NMath::Vector3& direction,
                      MeshHit& hit) const
{
    // Built on the first query after a change, because Touch drops it; several writes in a row
    // thus cost one rebuild.
    if (!m_Bvh)
    {
        m_Bvh = std::make_unique<CMeshBvh>(*this);
    }
    return m_Bvh->Intersect(origin, direction, hit);
}

Result CMesh::DrawSubset(CRenderDevice& device, std::uint32_t attributeId) const
{
    // The GPU copy is made on the first draw, so a mesh used only for its CPU data does not need
    // one.
    if (!m_Gpu)
    {
        m_Gpu = std::make_unique<CMeshGpuCopy>();
    }
    return m_Gpu->Draw(device, *this, attributeId);
}

// The CPU arrays stay, so the next DrawSubset can start again with a new copy.
void CMesh::ReleaseGpuCopy() const
{
    m_Gpu.reset();
}
} // namespace NPlatform
