// One frame of 2,000 static mesh jobs through the shader manager's queues (the 3D pass:
// culling, subset lookup, instance update, effect parameters by handle, one draw per job)
// against the same meshes drawn by a hand-written OpenGL loop. Each iteration is a whole
// frame, finished on the GL. "cpu_us_per_job" is the main thread's CPU time per job (the
// submission cost; Mesa's software renderer rasterises on its own threads).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "platform/testing/RawMeshLoop.h"
#include "support/Ratios.h"
#include "tests/support/RendererOnWindow.h"
#include "tests/support/RendererPurgeConsumers.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kJobs = 2000;
const char* const kMeshes[] = {"box.x", "can.x", "arrow.x"};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct SScene
{
    KovTest::CRendererOnWindow renderer;
    NGraphics::CGraphics* graphics = nullptr;
    KovTest::CRendererPurgeConsumers consumers;
    std::unique_ptr<CObjectFactory> factory;
    std::vector<NObject::CGameObject*> objects;
    bool ready = false;
    std::string problem;

    SScene()
    {
        std::filesystem::current_path(std::string(KOV_SOURCE_DIR) + "/data");
        InitGlobalSettings();
        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bDebugdraw = false;
        g_Settings.fFOV = 1.0f;
        std::string error;
        const KovTest::RendererStart started =
            renderer.Start("scene bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        graphics = renderer.Graphics();
        factory = std::make_unique<CObjectFactory>();
        factory->SetPurgeConsumers(&consumers);
        g_pObjectFactory = factory.get();
        // A field of 50 x 40 small objects, every one in view.
        for (int i = 0; i < kJobs; ++i)
        {
            const float x = -49.0f + 2.0f * float(i % 50);
            const float z = 10.0f + 2.0f * float(i / 50);
            objects.push_back(MakeObject(kMeshes[i % 3], {x, 0.0f, z}));
        }
        NGraphics::CCamera& camera = graphics->GetCamera();
        camera.Init();
        camera.SetPosition({0.0f, 60.0f, -20.0f});
        camera.Pitch = 0.9f;
        camera.UpdateView();
        g_FrameDelta = 1.0f / 60.0f;
        factory->PurgeDeadObjects(); // into the mesh list; the first 3D pass makes the jobs
        Frame();
        if (graphics->GetShaderManager()->DrawnJobs != std::uint64_t(kJobs))
        {
            problem = "not every job is in view: " +
                      std::to_string(graphics->GetShaderManager()->DrawnJobs);
            return;
        }
        ready = true;
    }

    ~SScene()
    {
        if (factory)
        {
            factory->Shutdown();
        }
        g_pObjectFactory = nullptr;
        factory.reset();
        renderer.Stop();
        graphics = nullptr;
    }

    NObject::CGameObject* MakeObject(const char* mesh, const NMath::Vector3& position)
    {
        auto object = std::make_unique<NObject::CGameObject>();
        object->SetId(int32_t(objects.size()) + 1);
        object->SetName("bench");
        NObject::TransformComponent transform;
        transform.SetPosition(position);
        object->SetComponent(transform.Clone());
        NObject::CMeshComponent component;
        NObject::MeshDescription description;
        description.Mesh = graphics->GetMeshInstance(mesh);
        description.Material = "Cel.txt";
        description.Texture = "wall.png";
        description.PostProcess = false;
        description.Radius = 1.5f;
        component.InitFromDescription(description, {});
        component.SetTexture("wall.png");
        object->SetComponent(component.Clone());
        return factory->RegisterObject(std::move(object));
    }

    // The 3D pass of one frame.
    void Frame()
    {
        NPlatform::CRenderDevice& device = graphics->GetDevice();
        device.BeginScene();
        graphics->Render3D();
        device.EndScene();
        device.Finish();
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

void BM_SceneQueues(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        scene.Frame();
        const double spent = ThreadCpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent); // the "Cpu" registration times by this
    }
    state.counters["cpu_us_per_job"] = cpu / double(state.iterations()) / kJobs * 1e6;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SceneRawGL(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    NGraphics::CGraphics& graphics = *scene.graphics;
    NPlatform::CRenderDevice& device = graphics.GetDevice();
    NPlatform::CRawMeshLoop raw(device);
    int meshIds[3];
    for (int m = 0; m < 3; ++m)
    {
        meshIds[m] = raw.AddMesh(*graphics.GetStaticMesh(kMeshes[m]));
    }
    const NPlatform::TexturePtr texture = graphics.GetTexture("wall.png");
    const NMath::Matrix viewProjection =
        NMath::Multiply(graphics.GetCamera().View, graphics.GetProjection());
    std::vector<NPlatform::CRawMeshLoop::Item> items(kJobs);
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0, 1.0f, 0);
        for (int i = 0; i < kJobs; ++i)
        {
            const NMath::Matrix world = NObject::TransformHelpers::GetWorldMatrix(
                *scene.objects[std::size_t(i)]->Get<NObject::TransformComponent>());
            items[std::size_t(i)] = {
                meshIds[i % 3], NMath::Multiply(world, viewProjection), world, {1, 1, 1, 1}};
        }
        raw.Draw(items, *texture);
        device.Finish();
        const double spent = ThreadCpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    state.counters["cpu_us_per_job"] = cpu / double(state.iterations()) / kJobs * 1e6;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

// Whole frames (wall clock, the GL finished), and the main thread's CPU time alone.
BENCHMARK(BM_SceneQueues)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneQueues)
    ->Name("BM_SceneQueuesCpu")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_SceneRawGL)->Name("BM_SceneRawGLCpu")->Unit(benchmark::kMillisecond)->UseManualTime();
KOV_BENCH_RATIO("scene_vs_raw_gl", "BM_SceneQueues/real_time", "BM_SceneRawGL/real_time");
KOV_BENCH_RATIO("scene_vs_raw_gl_cpu", "BM_SceneQueuesCpu/manual_time",
                "BM_SceneRawGLCpu/manual_time");
