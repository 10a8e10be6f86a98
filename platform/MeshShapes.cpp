// The debug sphere and box. Faces are wound clockwise seen from outside (the front faces of
// a left-handed, back-face-culled view), which is checked per face against the outward
// direction instead of being trusted to index arithmetic.

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "platform/Mesh.h"

#include <cmath>
#include <vector>

namespace NPlatform
{
namespace
{
// Collects vertices and indexed triangles for one shape, then copies them into a mesh. Indices are
// 16 bits wide, so a shape must stay within 65536 vertices: CreateSphere checks this first, and a
// box adds only 24.
struct ShapeBuilder
{
    std::vector<NMath::Vector3> positions, normals;
    std::vector<std::uint16_t> indices;

    std::uint16_t Add(const NMath::Vector3& p, const NMath::Vector3& n)
    {
        positions.push_back(p);
        normals.push_back(n);
        return std::uint16_t(positions.size() - 1);
    }
    // Adds one face with its front towards out, whatever order the corners come in. Only the sign
    // of the dot product with out counts, so out need not have unit length. On the box's +x face,
    // corners 0, 1, 2 give a cross product along -x, so b and c are swapped and 0, 2, 1 is stored.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const NMath::Vector3& out)
    {
        const NMath::Vector3 n =
            NMath::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // In the sphere's first row theta is 0, so a and a + 1 coincide and their triangle has no
        // area. The face count therefore comes from the indices stored, not from slices and
        // stacks.
        if (NMath::LengthSq(n) == 0.0f)
        {
            return; // the pole rows of the sphere
        }
        if (NMath::Dot(n, out) < 0.0f)
        {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
    std::shared_ptr<CMesh> Make() const
    {
        std::shared_ptr<CMesh> mesh =
            CMesh::Create(PositionNormalLayout(), std::uint32_t(positions.size()),
                          std::uint32_t(indices.size() / 3));
        if (!mesh)
        {
            return nullptr;
        }
        for (std::uint32_t i = 0; i < positions.size(); ++i)
        {
            mesh->SetVector(VertexUsage::Position, i, positions[i]);
            mesh->SetVector(VertexUsage::Normal, i, normals[i]);
        }
        std::copy(indices.begin(), indices.end(), mesh->IndexDataForWrite());
        mesh->UpdateAttributeTable();
        return mesh;
    }
};
} // namespace

std::shared_ptr<CMesh> CreateSphere(float radius, std::uint32_t slices, std::uint32_t stacks)
{
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > 0.0f) || slices < 2 || stacks < 2 || (slices + 1) * (stacks + 1) > 65536)
    {
        LogError("Mesh: bad sphere size");
        return nullptr;
    }
    ShapeBuilder b;
    for (std::uint32_t i = 0; i <= stacks; ++i)
    {
        const float theta = NMath::Pi * float(i) / float(stacks);
        // The column at j = slices repeats the position of j = 0, so each row holds slices + 1
        // vertices.
        for (std::uint32_t j = 0; j <= slices; ++j)
        {
            const float phi = NMath::TwoPi * float(j) / float(slices);
            const NMath::Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                                   std::sin(theta) * std::sin(phi));
            b.Add(n * radius, n);
        }
    }
    const std::uint32_t row = slices + 1;
    for (std::uint32_t i = 0; i < stacks; ++i)
    {
        for (std::uint32_t j = 0; j < slices; ++j)
        {
            // With 4 slices a row has 5 vertices, so i = 1, j = 2 gives a = 7 and c = 12, and the
            // quad is 7, 8, 12, 13.
            const std::uint16_t a = std::uint16_t(i * row + j), c = std::uint16_t(a + row);
            const NMath::Vector3 out =
                b.normals[a] + b.normals[a + 1] + b.normals[c] + b.normals[c + 1];
            b.Triangle(a, std::uint16_t(a + 1), c, out);
            b.Triangle(std::uint16_t(a + 1), std::uint16_t(c + 1), c, out);
        }
    }
    return b.Make();
}

std::shared_ptr<CMesh> CreateBox(float width, float height, float depth)
{
    if (!(width > 0.0f) || !(height > 0.0f) || !(depth > 0.0f))
    {
        LogError("Mesh: bad box size");
        return nullptr;
    }
    const NMath::Vector3 h(width * 0.5f, height * 0.5f, depth * 0.5f);
    ShapeBuilder b;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Each side gets its own four vertices, because a corner shared by three sides could carry
        // only one normal and the edges would shade as if rounded.
        for (float sign : {-1.0f, 1.0f})
        {
            NMath::Vector3 n;
            n[axis] = sign;
            // The two axes that span the side: for axis 2 they are 0 and 1.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::uint16_t corner[4];
            int k = 0;
            for (float su : {-1.0f, 1.0f})
            {
                for (float sv : {-1.0f, 1.0f})
                {
                    NMath::Vector3 p;
                    p[axis] = sign * h[axis];
                    p[ua] = su * h[ua];
                    p[va] = sv * h[va];
                    corner[k++] = b.Add(p, n);
                }
            }
            // The two triangles share the diagonal from corner 1 to corner 2.
            b.Triangle(corner[0], corner[1], corner[2], n);
            b.Triangle(corner[1], corner[3], corner[2], n);
        }
    }
    return b.Make();
}
} // namespace NPlatform
