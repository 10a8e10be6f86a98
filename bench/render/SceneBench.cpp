// One frame of 2,000 static mesh jobs through the shader manager's queues (the 3D pass:
// culling, subset lookup, instance update, effect parameters by handle, one draw per job)
// against the same meshes drawn by a hand-written OpenGL loop with the same cel shading
// (CRawMeshLoop: the program the effect builds, every subset, the same textures, samplers,
// states and constants). Before anything is timed, one frame of each is drawn and read back:
// the two pictures must match. Each iteration is a whole frame, finished on the GL.
// "cpu_us_per_job" is the main thread's CPU time per job (the submission cost; Mesa's
// software renderer rasterises on its own threads).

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
#include "support/ThreadCpuTime.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/RendererOnWindow.h"
#include "tests/support/RendererPurgeConsumers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

using KovBench::ThreadCpuSeconds;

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

bool SceneChecked(benchmark::State& state, SScene& scene);

void BM_SceneQueues(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    if (!SceneChecked(state, scene))
    {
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

// The baseline's frame: the same objects, their world matrices as the queues compute them.
struct SRawFrame
{
    NPlatform::CRawMeshLoop raw;
    int meshIds[3] = {};
    NPlatform::TexturePtr texture;
    std::vector<NPlatform::CRawMeshLoop::Item> items;
    NPlatform::CRawMeshLoop::FrameConstants constants;

    explicit SRawFrame(SScene& scene) : raw(scene.graphics->GetDevice()), items(kJobs)
    {
        NGraphics::CGraphics& graphics = *scene.graphics;
        for (int m = 0; m < 3; ++m)
        {
            meshIds[m] = raw.AddMesh(*graphics.GetStaticMesh(kMeshes[m]));
        }
        texture = graphics.GetTexture("wall.png");
        const NMath::Vector3 eye = graphics.GetCamera().GetPosition();
        constants.Eye = {eye.x, eye.y, eye.z, 1.0f};
        constants.Lights = graphics.Lights;
        constants.Diffuse = texture.get();
        constants.Bump = graphics.GetBumpTexture().get();
    }

    void Draw(SScene& scene)
    {
        NGraphics::CGraphics& graphics = *scene.graphics;
        NPlatform::CRenderDevice& device = graphics.GetDevice();
        const NMath::Matrix viewProjection =
            NMath::Multiply(graphics.GetCamera().View, graphics.GetProjection());
        device.BeginScene();
        device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0, 1.0f, 0);
        for (int i = 0; i < kJobs; ++i)
        {
            const NObject::CGameObject& object = *scene.objects[std::size_t(i)];
            const NMath::Matrix world = NObject::TransformHelpers::GetWorldMatrix(
                *object.Get<NObject::TransformComponent>());
            const NMath::ColorF c =
                NMath::UnpackColor(NObject::CMeshComponent::Of(object)->GetColor());
            items[std::size_t(i)] = {meshIds[i % 3],
                                     NMath::Multiply(world, viewProjection),
                                     world,
                                     {c.r, c.g, c.b, c.a}};
        }
        raw.Draw(items, constants);
        device.EndScene();
        device.Finish();
    }
};

// Both sides draw the same picture: every pixel within one step of a channel, and at most
// one in a thousand off by more (edges where the two rasterise a shared side differently).
bool CheckSamePicture(SScene& scene, std::string& error)
{
    NPlatform::CRenderDevice& device = scene.graphics->GetDevice();
    scene.Frame();
    const KovTest::SBackBuffer ours(device);
    SRawFrame raw(scene);
    raw.Draw(scene);
    const KovTest::SBackBuffer theirs(device);
    if (ours.width != theirs.width || ours.height != theirs.height || ours.rgba.empty())
    {
        error = "the two frames were not read back alike";
        return false;
    }
    std::size_t off = 0, lit = 0;
    for (std::size_t i = 0; i < ours.rgba.size(); i += 4)
    {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
        {
            worst = std::max(worst, std::abs(int(ours.rgba[i + c]) - int(theirs.rgba[i + c])));
        }
        off += worst > 1 ? 1 : 0;
        lit += ours.rgba[i] != 0 || ours.rgba[i + 1] != 0 || ours.rgba[i + 2] != 0 ? 1 : 0;
    }
    const std::size_t pixels = ours.rgba.size() / 4;
    if (lit < pixels / 20 || off * 1000 > pixels)
    {
        error = "the raw loop's picture differs from the queues': " + std::to_string(off) + " of " +
                std::to_string(pixels) + " pixels (" + std::to_string(lit) + " drawn)";
        return false;
    }
    return true;
}

bool SceneChecked(benchmark::State& state, SScene& scene)
{
    static std::string error;
    static const bool passed = CheckSamePicture(scene, error);
    if (!passed)
    {
        state.SkipWithError(error.c_str());
    }
    return passed;
}

void BM_SceneRawGL(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    if (!SceneChecked(state, scene))
    {
        return;
    }
    SRawFrame frame(scene);
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        frame.Draw(scene);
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
