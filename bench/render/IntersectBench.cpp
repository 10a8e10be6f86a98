// Ray picking on a 20,000-triangle mesh: the mesh's tree against a plain loop over every
// triangle (the same triangle test). Rays come from all around and are aimed at the mesh,
// as paint and picking rays are.

#include "core/NMath.h"
#include "platform/Mesh.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace NPlatform;

namespace
{
// A bumpy 100 x 100 grid: 20,000 triangles over 10,201 vertices.
std::shared_ptr<CMesh> MakeTerrain()
{
    constexpr int n = 100;
    // The indices are 16 bits wide, so the vertex count must stay within 65,536; a larger n has to
    // respect that.
    auto mesh = CMesh::Create(StaticMeshLayout(), (n + 1) * (n + 1), 2 * n * n);
    for (int i = 0; i <= n; ++i)
    {
        for (int j = 0; j <= n; ++j)
        {
            const float x = float(j), z = float(i);
            mesh->SetVector(VertexUsage::Position, std::uint32_t(i * (n + 1) + j),
                            {x, 3.0f * std::sin(x * 0.21f) * std::cos(z * 0.17f), z});
        }
    }
    std::uint16_t* idx = mesh->IndexDataForWrite();
    for (int i = 0, f = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j, ++f)
        {
            // a is this cell's corner and c the one a row further on. Cell (0, 0) has a = 0 and c
            // = 101, giving triangles 0, 101, 1 and 1, 101, 102, which share an edge.
            const std::uint16_t a = std::uint16_t(i * (n + 1) + j), c = std::uint16_t(a + n + 1);
            const std::uint16_t tri[6] = {
                a, c, std::uint16_t(a + 1), std::uint16_t(a + 1), c, std::uint16_t(c + 1)};
            std::copy(tri, tri + 6, idx + 6 * f);
        }
    }
    return mesh;
}

struct Ray
{
    NMath::Vector3 origin, direction;
};

std::vector<Ray> MakeRays(int count)
{
    // The fixed seed gives both benchmarks the same rays, so their times can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 100.0f), h(5.0f, 40.0f), a(0.0f, 6.2831f);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i)
    {
        // Targets lie on y = 0 within the grid, while the surface swings between -3 and 3. Origins
        // are 30 units away horizontally and at least 5 high, so they start above every bump.
        const NMath::Vector3 target(u(rng), 0.0f, u(rng));
        const float angle = a(rng);
        const NMath::Vector3 origin(target.x + 30.0f * std::cos(angle), h(rng),
                                    target.z + 30.0f * std::sin(angle));
        rays.push_back({origin, NMath::Normalize(target - origin)});
    }
    return rays;
}

// Both benchmarks share one mesh, built on first use and kept when the library calls a benchmark
// function again.
const std::shared_ptr<CMesh>& Terrain()
{
    static const std::shared_ptr<CMesh> mesh = MakeTerrain();
    return mesh;
}

void BM_IntersectTree(benchmark::State& state)
{
    const auto& mesh = Terrain();
    const std::vector<Ray> rays = MakeRays(256);
    MeshHit hit;
    mesh->Intersect(rays[0].origin, rays[0].direction, hit); // build the tree outside timing
    std::size_t i = 0;
    for (auto _ : state)
    {
        // The mask wraps the index only because 256 is a power of two; it must change together
        // with the count given to MakeRays.
        const Ray& r = rays[i++ & 255];
        benchmark::DoNotOptimize(mesh->Intersect(r.origin, r.direction, hit));
    }
}
BENCHMARK(BM_IntersectTree);

void BM_IntersectBrute(benchmark::State& state)
{
    const auto& mesh = Terrain();
    const std::vector<Ray> rays = MakeRays(256);
    MeshHit hit;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Ray& r = rays[i++ & 255];
        benchmark::DoNotOptimize(mesh->IntersectBruteForce(r.origin, r.direction, hit));
    }
}
BENCHMARK(BM_IntersectBrute);

// The strings repeat the registered benchmark names, so renaming a function means changing them
// here too.
KOV_BENCH_RATIO("intersect_vs_brute", "BM_IntersectTree", "BM_IntersectBrute");
} // namespace
