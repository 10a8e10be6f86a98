// The CPU mesh: exact ray picking against a plain loop, the debug shapes' winding, clones,
// normals and tangents, the attribute sort.

#include "platform/Mesh.h"
#include "core/NMath.h"
#include "platform/MeshBvh.h"
#include "platform/MeshFile.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace NPlatform;
using KovTest::ExpectNear;
using NMath::Vector3;

namespace
{
// A bumpy grid of (n x n) quads: enough faces for the tree to have depth, with shared
// edges and vertices where ties and edge hits happen.
std::shared_ptr<CMesh> MakeGrid(int n, float bump)
{
    // Indices are 16 bits wide, so the last vertex number, (n + 1) * (n + 1) - 1, must not pass
    // 65535; that holds up to n = 255. n = 40 gives 1681 vertices and 3200 faces.
    auto mesh = CMesh::Create(StaticMeshLayout(), std::uint32_t((n + 1) * (n + 1)),
                              std::uint32_t(2 * n * n));
    for (int i = 0; i <= n; ++i)
    {
        for (int j = 0; j <= n; ++j)
        {
            const float x = float(j) / n, z = float(i) / n;
            // Positions are ten times the texture coordinates along the same axes, which the
            // tangent test relies on. With bump 0 the whole grid lies in the plane y = 0.
            mesh->SetVector(
                VertexUsage::Position, std::uint32_t(i * (n + 1) + j),
                {x * 10.0f, bump * std::sin(x * 17.0f) * std::cos(z * 11.0f), z * 10.0f});
            mesh->SetVector(VertexUsage::TexCoord0, std::uint32_t(i * (n + 1) + j), {x, z, 0});
        }
    }
    std::uint16_t* idx = mesh->IndexDataForWrite();
    int f = 0;
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            // a is the quad's corner in row i and column j, c the corner one row further in z. For
            // n = 2, i = 1, j = 0 they are 3 and 6, and the two faces are (3, 6, 4) and (4, 6, 7),
            // sharing the diagonal 4-6.
            const std::uint16_t a = std::uint16_t(i * (n + 1) + j), c = std::uint16_t(a + n + 1);
            const std::uint16_t tri[6] = {
                a, c, std::uint16_t(a + 1), std::uint16_t(a + 1), c, std::uint16_t(c + 1)};
            // f counts quads here, not faces, hence the step of six indices.
            std::copy(tri, tri + 6, idx + 6 * f++);
        }
    }
    mesh->UpdateAttributeTable();
    return mesh;
}
} // namespace

TEST(MeshIntersect, TreeAgreesWithBruteForceOnRandomRays)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-2.0f, 12.0f), dir(-1.0f, 1.0f), pick(0.0f, 1.0f);
    for (float bump : {0.0f, 0.7f})
    {
        auto mesh = MakeGrid(40, bump);
        int hits = 0;
        for (int r = 0; r < 4000; ++r)
        {
            // Origins spread over -2 to 12 in x and z and -1 to 6 in y, so rays start beside,
            // above and below the 10 x 10 grid and some of them miss.
            Vector3 o(pos(rng), pos(rng) * 0.5f, pos(rng)), d(dir(rng), dir(rng), dir(rng));
            if (r % 4 == 0)
            {
                // Aim at a vertex or an edge midpoint, where ties between faces happen.
                const std::uint32_t v = std::uint32_t(pick(rng) * (mesh->GetNumVertices() - 2));
                // v is scaled by the vertex count less two, so v + 1 below is still a valid
                // vertex: with 1681 vertices, v is at most 1679.
                Vector3 target = mesh->GetPosition(v);
                // r % 8 == 0 aims between v and v + 1, the other half of the aimed rays exactly at
                // v. The two are neighbours along x except at the end of a row, where v + 1 starts
                // the next row.
                if (r % 8 == 0)
                {
                    target = (target + mesh->GetPosition(v + 1)) * 0.5f;
                }
                // The direction is left unnormalised, so the target itself lies at distance 1.
                d = target - o;
            }
            if (r % 16 == 1)
            {
                d = Vector3(0, -1, 0); // axis-parallel: the zero components of the slab test
                o.y = 5.0f;
            }
            MeshHit a, b;
            const bool ha = mesh->Intersect(o, d, a), hb = mesh->IntersectBruteForce(o, d, b);
            // The answers can be compared only when both searches hit, so a disagreement here ends
            // the test.
            ASSERT_EQ(ha, hb) << "ray " << r;
            if (ha)
            {
                ++hits;
                // Where a ray meets a shared edge or corner, several faces can tie; equal face
                // numbers mean that both searches settle the tie in the same way. The floats are
                // compared exactly, without a tolerance.
                EXPECT_EQ(a.face, b.face) << "ray " << r;
                EXPECT_EQ(a.distance, b.distance);
                EXPECT_EQ(a.u, b.u);
                EXPECT_EQ(a.v, b.v);
            }
        }
        // Guards against agreement that means nothing because nearly all rays missed.
        EXPECT_GT(hits, 1000);
    }
}

// The tree and the plain loop give the same answer, bit for bit.
void ExpectSameAnswers(const CMesh& mesh, const std::vector<std::pair<Vector3, Vector3>>& rays,
                       const std::string& name, int* hitCount = nullptr)
{
    // ASSERT_EQ returns from this helper only: a mismatch skips the remaining rays of this mesh,
    // and the calling test goes on with its next mesh.
    for (std::size_t r = 0; r < rays.size(); ++r)
    {
        MeshHit a, b;
        const bool ha = mesh.Intersect(rays[r].first, rays[r].second, a);
        const bool hb = mesh.IntersectBruteForce(rays[r].first, rays[r].second, b);
        ASSERT_EQ(ha, hb) << name << " ray " << r;
        if (ha)
        {
            EXPECT_EQ(a.face, b.face) << name << " ray " << r;
            EXPECT_EQ(a.distance, b.distance) << name << " ray " << r;
            EXPECT_EQ(a.u, b.u) << name << " ray " << r;
            EXPECT_EQ(a.v, b.v) << name << " ray " << r;
            // The count is added to, not reset, so one counter can run over many meshes; the
            // caller must start it at zero.
            if (hitCount)
            {
                ++*hitCount;
            }
        }
    }
}

TEST(MeshIntersect, TreeAgreesWithBruteForceOnTheGamesMeshes)
{
    namespace fs = std::filesystem;
    // One generator serves all the meshes, so the rays that a mesh gets depend on its place in the
    // directory listing.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int meshes = 0, hits = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KOV_SOURCE_DIR) / "data" / "Assets" / "Meshes"))
    {
        MeshFileHierarchy hierarchy;
        std::string error;
        bool normals = false;
        ASSERT_TRUE(LoadMeshHierarchyFile(entry.path().string(), hierarchy, error)) << error;
        const std::shared_ptr<CMesh> mesh = MergeMeshHierarchy(hierarchy, normals, error);
        ASSERT_TRUE(mesh) << error;
        ++meshes;
        std::vector<std::pair<Vector3, Vector3>> rays;
        for (int r = 0; r < 200; ++r)
        {
            // From around the mesh at one of its vertices (ties at shared corners), at random,
            // and along the axes (zero direction components).
            const Vector3 o(unit(rng) * 30.0f, unit(rng) * 30.0f, unit(rng) * 30.0f);
            // The stride scatters the targets over the vertices, and the remainder keeps them in
            // range: with 1000 vertices, r = 1 aims at 919 and r = 2 at 838.
            const Vector3 target =
                mesh->GetPosition(std::uint32_t(r * 7919) % mesh->GetNumVertices());
            Vector3 d = r % 3 == 0 ? Vector3(unit(rng), unit(rng), unit(rng)) : target - o;
            if (r % 10 == 1)
            {
                // r % 3 picks the axis: r = 1 looks along +x, r = 11 along -y and r = 21 along +z.
                d = Vector3(r % 3 == 1 ? 1.0f : 0.0f, r % 3 == 2 ? -1.0f : 0.0f,
                            r % 3 == 0 ? 1.0f : 0.0f);
                // Starting 40 units back along the axis sends the ray straight through the vertex,
                // in place of the origin drawn above.
                rays.push_back({Vector3(target.x, target.y, target.z) - d * 40.0f, d});
                continue;
            }
            rays.push_back({o, d});
        }
        ExpectSameAnswers(*mesh, rays, entry.path().filename().string(), &hits);
    }
    EXPECT_GT(meshes, 50);
    // On average, more than a quarter of the 200 rays per mesh have to hit.
    EXPECT_GT(hits, meshes * 50);
}

TEST(MeshIntersect, TreeAgreesOnOneFaceAndOnFacesPiledInOnePlace)
{
    // One face: the tree is a single leaf.
    auto one = CMesh::Create(StaticMeshLayout(), 3, 1);
    // Vertex 0 is not written, here or in the pile below: both triangles count on Create leaving
    // it at the origin.
    one->SetVector(VertexUsage::Position, 1, {1, 0, 0});
    one->SetVector(VertexUsage::Position, 2, {0, 1, 0});
    std::uint16_t* idx = one->IndexDataForWrite();
    idx[0] = 0;
    idx[1] = 1;
    idx[2] = 2;
    ExpectSameAnswers(*one, {{{0.2f, 0.2f, -1}, {0, 0, 1}}, {{2, 2, -1}, {0, 0, 1}}}, "one face");

    // 3,000 faces with one centroid: nothing to split by, so the tree is cut at medians, and
    // every face is hit at the same distance (the lowest face index wins).
    auto pile = CMesh::Create(StaticMeshLayout(), 3, 3000);
    pile->SetVector(VertexUsage::Position, 1, {1, 0, 0});
    pile->SetVector(VertexUsage::Position, 2, {0, 1, 0});
    idx = pile->IndexDataForWrite();
    for (int f = 0; f < 3000; ++f)
    {
        // Each face is the same triangle with the same winding but starts at another corner: (0,
        // 1, 2), (1, 2, 0), (2, 0, 1). At (0.3, 0.3) the corner weights are 0.4, 0.3 and 0.3, so
        // these three faces give different (u, v) pairs, and picking the wrong one of them shows
        // there as well as in the face number.
        idx[3 * f] = std::uint16_t(f % 3);
        idx[3 * f + 1] = std::uint16_t((f + 1) % 3);
        idx[3 * f + 2] = std::uint16_t((f + 2) % 3);
    }
    MeshHit hit;
    ASSERT_TRUE(pile->Intersect({0.3f, 0.3f, -2}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.face, 0u);
    ExpectSameAnswers(*pile, {{{0.3f, 0.3f, -2}, {0, 0, 1}}, {{0.3f, 0.3f, 2}, {0, 0, -1}}},
                      "pile");
    // Halving 3000 faces down to single ones takes about 12 levels. Cuts that split off only a
    // face or two at a time would go far beyond the limit.
    EXPECT_LE(CMeshBvh(*pile).GetDepth(), 48);
}

TEST(MeshIntersect, ReportsFaceBarycentricsAndDistance)
{
    auto mesh = CMesh::Create(StaticMeshLayout(), 3, 1);
    mesh->SetVector(VertexUsage::Position, 0, {0, 0, 0});
    mesh->SetVector(VertexUsage::Position, 1, {1, 0, 0});
    mesh->SetVector(VertexUsage::Position, 2, {0, 1, 0});
    const std::uint16_t idx[3] = {0, 1, 2};
    std::copy(idx, idx + 3, mesh->IndexDataForWrite());
    MeshHit hit;
    // Through (0.25, 0.5) from 4 units in front, with a direction of length 2.
    ASSERT_TRUE(mesh->Intersect({0.25f, 0.5f, -4.0f}, {0, 0, 2.0f}, hit));
    EXPECT_EQ(hit.face, 0u);
    EXPECT_FLOAT_EQ(hit.u, 0.25f);
    EXPECT_FLOAT_EQ(hit.v, 0.5f);
    // Distance counts in lengths of the direction, not in world units: -4 + 2 * 2 reaches z = 0.
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
    // Two-sided, and nothing behind the origin.
    EXPECT_TRUE(mesh->Intersect({0.25f, 0.5f, 4.0f}, {0, 0, -1}, hit));
    EXPECT_FALSE(mesh->Intersect({0.25f, 0.5f, 4.0f}, {0, 0, 1}, hit));
    // 0.8 + 0.8 is more than 1: the ray passes inside the triangle's bounding box but beyond its
    // slanted edge.
    EXPECT_FALSE(mesh->Intersect({0.8f, 0.8f, -4.0f}, {0, 0, 1}, hit));
    // A change of the vertices is seen by the next pick.
    mesh->SetVector(VertexUsage::Position, 0, {0, 0, 1});
    // The ray goes through the moved corner at z = 1, 5 units from z = -4; its old place would
    // give 4.
    ASSERT_TRUE(mesh->Intersect({0.0f, 0.0f, -4.0f}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
}

TEST(MeshShapes, FacesAreClockwiseFromOutsideAndNormalsPointOut)
{
    for (const auto& mesh : {CreateSphere(1.0f, 15, 15), CreateBox(1.0f, 1.0f, 1.0f)})
    {
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(SameLayout(mesh->GetLayout(), PositionNormalLayout()));
        ASSERT_EQ(mesh->GetAttributeTable().size(), 1u);
        for (std::uint32_t f = 0; f < mesh->GetNumFaces(); ++f)
        {
            const std::uint16_t* i = mesh->IndexData() + 3 * f;
            const Vector3 p0 = mesh->GetPosition(i[0]), p1 = mesh->GetPosition(i[1]),
                          p2 = mesh->GetPosition(i[2]);
            // Both shapes are convex and centred on the origin, so the vector to a face's centre
            // also serves as its outward direction.
            const Vector3 centre = (p0 + p1 + p2) / 3.0f;
            // The strict comparison also rules out faces without area, such as a sphere could have
            // at its poles: their cross product is zero.
            EXPECT_GT(NMath::Dot(NMath::Cross(p1 - p0, p2 - p0), centre), 0.0f) << f;
            EXPECT_GT(NMath::Dot(mesh->GetVector(VertexUsage::Normal, i[0]), centre), 0.0f);
        }
    }
    auto box = CreateBox(2.0f, 4.0f, 6.0f);
    MeshHit hit;
    ASSERT_TRUE(box->Intersect({0, 0, -10}, {0, 0, 1}, hit));
    // The sizes are full lengths: a depth of 6 puts the near side at z = -3, 7 units from the
    // origin of the ray.
    EXPECT_FLOAT_EQ(hit.distance, 7.0f);
    EXPECT_FALSE(CreateBox(0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(CreateSphere(1.0f, 1, 5));
}

TEST(MeshClone, CopiesSharedElementsAndZeroesTheRest)
{
    auto src = CreateBox(1, 1, 1);
    auto clone = src->Clone(StaticMeshLayout());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetStride(), 56u);
    for (std::uint32_t v = 0; v < src->GetNumVertices(); ++v)
    {
        EXPECT_EQ(clone->GetPosition(v), src->GetPosition(v));
        EXPECT_EQ(clone->GetVector(VertexUsage::Normal, v), src->GetVector(VertexUsage::Normal, v));
        // The box has positions and normals only, so the texture coordinates have no source to be
        // copied from.
        EXPECT_EQ(clone->GetVector(VertexUsage::TexCoord0, v), Vector3());
    }
    EXPECT_TRUE(std::equal(src->IndexData(), src->IndexData() + 3 * src->GetNumFaces(),
                           clone->IndexData()));
    // 70000 vertices are more than a 16-bit index can address.
    EXPECT_FALSE(CMesh::Create(StaticMeshLayout(), 70000, 1));
}

TEST(MeshNormalsAndTangents, FollowGeometryAndTextureAxes)
{
    auto grid = MakeGrid(4, 0.0f); // flat in y = 0, u along +x, v along +z
    ASSERT_TRUE(grid->ComputeNormals());
    ASSERT_TRUE(grid->ComputeTangents());
    for (std::uint32_t v = 0; v < grid->GetNumVertices(); ++v)
    {
        // Faces a, c, a+1 run clockwise seen from above in a left-handed frame.
        ExpectNear(grid->GetVector(VertexUsage::Normal, v), {0, 1, 0});
        // u grows along +x and v along +z, so the tangent follows the first and the binormal the
        // second.
        ExpectNear(grid->GetVector(VertexUsage::Tangent, v), {1, 0, 0});
        ExpectNear(grid->GetVector(VertexUsage::Binormal, v), {0, 0, 1});
    }
    EXPECT_FALSE(CreateBox(1, 1, 1)->ComputeTangents()); // no tangent element
}

TEST(MeshOptimize, SortsFacesByAttributeStablyAndBuildsTheTable)
{
    auto mesh = MakeGrid(2, 0.0f); // 8 faces
    std::uint32_t* attr = mesh->AttributeDataForWrite();
    const std::uint32_t ids[8] = {1, 0, 1, 0, 2, 2, 0, 1};
    std::copy(ids, ids + 8, attr);
    // Copied first, because the sort rewrites the mesh's own index data.
    std::vector<std::uint16_t> before(mesh->IndexData(), mesh->IndexData() + 24);
    mesh->OptimizeInPlace();
    // order[f] is the old number of the face now at f: attribute 0 was on faces 1, 3 and 6,
    // attribute 1 on 0, 2 and 7, attribute 2 on 4 and 5.
    const std::uint32_t order[8] = {1, 3, 6, 0, 2, 7, 4, 5};
    for (int f = 0; f < 8; ++f)
    {
        EXPECT_EQ(mesh->AttributeData()[f], ids[order[f]]);
        // The first index is enough to tell apart the faces of one attribute: 1, 2, 4 for
        // attribute 0, then 0, 1, 5 and 3, 4. A swap inside a group would show here.
        EXPECT_EQ(mesh->IndexData()[3 * f], before[3 * order[f]]);
    }
    ASSERT_EQ(mesh->GetAttributeTable().size(), 3u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].attributeId, 1u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].faceStart, 3u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].faceCount, 3u);
    // Already sorted: the face order stays as it is.
    std::vector<std::uint16_t> sorted(mesh->IndexData(), mesh->IndexData() + 24);
    mesh->OptimizeInPlace();
    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), mesh->IndexData()));
}
