// Ray against mesh, as paint splats and buff detection cast it: every one of the game's own
// meshes (their static copies, frames baked in, faces in the order the renderer keeps), with
// rays aimed at points on their faces from all around and some that miss, through the
// mesh's own tree (CMesh::Intersect) against Embree's single-ray query on a scene of the same
// triangles (compared on CPU time). Both must agree on every ray (hit or miss, distance, and face
// with its barycentrics unless two faces meet the ray at the same distance) before anything is
// timed.

#include "core/NMath.h"
#include "platform/Mesh.h"
#include "platform/MeshFile.h"
#include "support/EmbreeRay.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kRaysPerMesh = 64;

struct SRay
{
    NMath::Vector3 Origin, Direction;
};

struct SMeshCase
{
    std::string Name;
    std::shared_ptr<NPlatform::CMesh> Mesh;
    RTCScene Scene = nullptr;
    std::vector<SRay> Rays;
};

struct SBench
{
    RTCDevice Device = nullptr;
    std::vector<SMeshCase> Meshes;
    std::size_t RayCount = 0;

    SBench()
    {
        // One thread: the query is single-threaded, and idle workers would only compete for
        // the cores with the side being timed.
        Device = rtcNewDevice("threads=1");
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(KOV_SOURCE_DIR) / "data" / "Assets" / "Meshes";
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            if (entry.path().extension() == ".x")
            {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        std::mt19937 rng(12);
        for (const fs::path& file : files)
        {
            SMeshCase c;
            c.Name = file.filename().string();
            c.Mesh = LoadStatic(file.string());
            if (!c.Mesh || c.Mesh->GetNumFaces() == 0)
            {
                continue;
            }
            c.Scene = MakeScene(*c.Mesh);
            c.Rays = MakeRays(*c.Mesh, rng);
            RayCount += c.Rays.size();
            Meshes.push_back(std::move(c));
        }
    }
    ~SBench()
    {
        for (SMeshCase& c : Meshes)
        {
            rtcReleaseScene(c.Scene);
        }
        rtcReleaseDevice(Device);
    }

    // As the renderer's cache makes it: the hierarchy merged at the bind pose, faces sorted
    // by subset (stably).
    static std::shared_ptr<NPlatform::CMesh> LoadStatic(const std::string& path)
    {
        NPlatform::MeshFileHierarchy hierarchy;
        std::string error;
        bool normals = false;
        if (!NPlatform::LoadMeshHierarchyFile(path, hierarchy, error))
        {
            return nullptr;
        }
        std::shared_ptr<NPlatform::CMesh> mesh =
            NPlatform::MergeMeshHierarchy(hierarchy, normals, error);
        if (mesh)
        {
            mesh->OptimizeInPlace();
        }
        return mesh;
    }

    RTCScene MakeScene(const NPlatform::CMesh& mesh) const
    {
        RTCScene scene = rtcNewScene(Device);
        rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);
        RTCGeometry geometry = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                    3 * sizeof(float), mesh.GetNumVertices()));
        for (std::uint32_t v = 0; v < mesh.GetNumVertices(); ++v)
        {
            const NMath::Vector3 p = mesh.GetPosition(v);
            vertices[3 * v] = p.x;
            vertices[3 * v + 1] = p.y;
            vertices[3 * v + 2] = p.z;
        }
        auto* indices = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), mesh.GetNumFaces()));
        for (std::uint32_t i = 0; i < mesh.GetNumFaces() * 3; ++i)
        {
            indices[i] = mesh.IndexData()[i];
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
        return scene;
    }

    // Rays from a sphere around the mesh at random points of random faces; one in eight aimed
    // beside the mesh.
    static std::vector<SRay> MakeRays(const NPlatform::CMesh& mesh, std::mt19937& rng)
    {
        NMath::Vector3 lo(1e30f, 1e30f, 1e30f), hi = -lo;
        for (std::uint32_t v = 0; v < mesh.GetNumVertices(); ++v)
        {
            lo = NMath::Minimize(lo, mesh.GetPosition(v));
            hi = NMath::Maximize(hi, mesh.GetPosition(v));
        }
        const NMath::Vector3 centre = (lo + hi) * 0.5f;
        const float radius = std::max(NMath::Length(hi - lo), 1.0f) * 2.0f;
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_int_distribution<std::uint32_t> face(0, mesh.GetNumFaces() - 1);
        std::vector<SRay> rays;
        for (int i = 0; i < kRaysPerMesh; ++i)
        {
            const float z = unit(rng) * 2.0f - 1.0f, a = unit(rng) * 6.2831853f;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const NMath::Vector3 origin =
                centre + NMath::Vector3(r * std::cos(a), z, r * std::sin(a)) * radius;
            const std::uint16_t* idx = mesh.IndexData() + 3 * std::size_t(face(rng));
            float b1 = unit(rng), b2 = unit(rng);
            if (b1 + b2 > 1.0f)
            {
                b1 = 1.0f - b1;
                b2 = 1.0f - b2;
            }
            const NMath::Vector3 p0 = mesh.GetPosition(idx[0]), p1 = mesh.GetPosition(idx[1]),
                                 p2 = mesh.GetPosition(idx[2]);
            NMath::Vector3 target = p0 + (p1 - p0) * b1 + (p2 - p0) * b2;
            if (i % 8 == 7)
            {
                target = centre + NMath::Vector3(radius, radius * 0.5f, 0.0f);
            }
            rays.push_back({origin, NMath::Normalize(target - origin)});
        }
        return rays;
    }
};

SBench& Bench()
{
    static SBench bench;
    return bench;
}

bool EmbreeHit(RTCScene scene, const SRay& ray, NPlatform::MeshHit& hit)
{
    const RTCRayHit rh = KovBench::IntersectEmbree(scene, ray.Origin, ray.Direction);
    if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
    {
        return false;
    }
    hit = {rh.hit.primID, rh.hit.u, rh.hit.v, rh.ray.tfar};
    return true;
}

// Both sides give the same answer for every ray, or the bench stops.
void CheckSidesAgree()
{
    SBench& bench = Bench();
    if (bench.Meshes.empty())
    {
        std::fprintf(stderr, "bench_paint: no meshes of the game's could be read\n");
        std::exit(1);
    }
    std::size_t hits = 0;
    for (const SMeshCase& c : bench.Meshes)
    {
        for (const SRay& ray : c.Rays)
        {
            NPlatform::MeshHit ours, theirs;
            const bool a = c.Mesh->Intersect(ray.Origin, ray.Direction, ours);
            const bool b = EmbreeHit(c.Scene, ray, theirs);
            const float scale = std::max(1.0f, theirs.distance);
            bool same = a == b;
            if (same && a)
            {
                same = std::fabs(ours.distance - theirs.distance) <= 1e-3f * scale;
                if (same && ours.face == theirs.face)
                {
                    same = std::fabs(ours.u - theirs.u) < 1e-3f &&
                           std::fabs(ours.v - theirs.v) < 1e-3f;
                }
                ++hits;
            }
            if (!same)
            {
                std::fprintf(stderr,
                             "bench_paint: %s: the tree and Embree disagree (%d %d, face %u %u, "
                             "distance %g %g)\n",
                             c.Name.c_str(), int(a), int(b), ours.face, theirs.face,
                             double(ours.distance), double(theirs.distance));
                std::exit(1);
            }
        }
    }
    if (hits == 0)
    {
        std::fprintf(stderr, "bench_paint: no ray hit anything\n");
        std::exit(1);
    }
}

void BM_RayMeshTree(benchmark::State& state)
{
    CheckSidesAgree();
    SBench& bench = Bench();
    NPlatform::MeshHit hit;
    for (auto _ : state)
    {
        for (const SMeshCase& c : bench.Meshes)
        {
            for (const SRay& ray : c.Rays)
            {
                benchmark::DoNotOptimize(c.Mesh->Intersect(ray.Origin, ray.Direction, hit));
            }
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(bench.RayCount));
}
BENCHMARK(BM_RayMeshTree);

void BM_RayMeshEmbree(benchmark::State& state)
{
    SBench& bench = Bench();
    NPlatform::MeshHit hit;
    for (auto _ : state)
    {
        for (const SMeshCase& c : bench.Meshes)
        {
            for (const SRay& ray : c.Rays)
            {
                benchmark::DoNotOptimize(EmbreeHit(c.Scene, ray, hit));
            }
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(bench.RayCount));
}
BENCHMARK(BM_RayMeshEmbree);

// Both sides are single-threaded CPU work: compared on the thread's CPU time.
KOV_BENCH_RATIO_CPU("ray_mesh", "BM_RayMeshTree", "BM_RayMeshEmbree");
} // namespace
