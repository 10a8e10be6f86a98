// One frame of the particle system with 2,000 and with 20,000 live particles: ageing and
// recycling with the update list "gravity,ColorLerp", the far-to-near sort along the view,
// and the draw of every particle through the renderer's billboard pass (the sprite batch),
// finished on the GL. The baseline does the same work on the same particles the plainest
// fast way: the records in a plain array updated in place, std::sort of their depth keys,
// and one instanced GL draw whose vertex shader makes the corners.
//
// Before timing, both sides run one frame from the same particles and must agree on the
// drawing order, the colours and the picture. Whole frames are timed by the wall clock
// (the ratios particles_N); the main thread's CPU time alone is reported as particles_N_cpu.

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "graphics/Graphics.h"
#include "platform/Random.h"
#include "platform/testing/RawBillboardInstances.h"
#include "support/Ratios.h"
#include "support/ThreadCpuTime.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/RendererOnWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr float kDelta = 1.0f / 60.0f;
const char* const kTexture = "particle_bubble.png";

using KovBench::ThreadCpuSeconds;

// The baseline's particle: the same fields, in a plain array.
struct SPlainParticle
{
    NMath::Vector3 Position, Velocity, Acceleration;
    float K, Age, Life;
    NMath::ColorF Start, End, Colour;
    float Width, Height, Angle;
};

struct SScene
{
    KovTest::CRendererOnWindow Renderer;
    NGraphics::CGraphics* Graphics = nullptr;
    NPlatform::TexturePtr Texture;
    std::unique_ptr<CParticleManager> Particles;
    std::unique_ptr<NPlatform::CRawBillboardInstances> Raw;
    std::vector<SPlainParticle> Plain;
    std::vector<std::pair<float, std::uint32_t>> Keys;
    std::vector<NPlatform::RawBillboard> Instances;
    float U1 = 1.0f, V1 = 1.0f;
    bool Ready = false;
    std::string Problem;

    SScene()
    {
        std::filesystem::current_path(std::string(KOV_SOURCE_DIR) + "/data");
        InitGlobalSettings();
        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        g_Settings.fFOV = 1.0f;
        std::string error;
        const KovTest::RendererStart started =
            Renderer.Start("Particles bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            Problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        Graphics = Renderer.Graphics();
        Texture = Graphics->GetTexture(kTexture);
        if (!Texture)
        {
            Problem = std::string("no Texture ") + kTexture;
            return;
        }
        NGraphics::CCamera& camera = Graphics->GetCamera();
        camera.Init();
        camera.SetPosition({0.0f, 0.0f, 0.0f});
        camera.UpdateView();
        Raw = std::make_unique<NPlatform::CRawBillboardInstances>(Graphics->GetDevice());
        Ready = true;
    }

    ~SScene()
    {
        Raw.reset();
        Particles.reset();
        Texture.reset();
        g_pParticles = nullptr;
        Renderer.Stop();
    }

    // count Particles in a block of space ahead of the camera, and the same in the array.
    void Spawn(int count)
    {
        Particles = std::make_unique<CParticleManager>();
        g_pParticles = Particles.get();
        Particles->Init(count);
        NPlatform::SRand(1234);
        SParticleEmitter emitter;
        emitter.Count = count;
        emitter.Origin = {0.0f, 0.0f, 60.0f};
        emitter.RadiusRange = {0.0f, 30.0f};
        emitter.SizeRange = {0.4f, 0.6f};
        emitter.AngleRange = {0.0f, 6.28f};
        // They live through the whole run and stay in view: no speed, no acceleration (the
        // update functions still do all their arithmetic).
        emitter.LifeRange = {1.0e6f, 2.0e6f};
        emitter.K = 20.0f;
        emitter.StartColor = {0.3f, 0.9f, 0.4f, 0.8f};
        emitter.EndColor = {0.3f, 0.9f, 0.4f, 0.0f};
        emitter.Textures.push_back(Texture);
        emitter.Rect = {0, 0, Texture->GetWidth(), Texture->GetHeight()};
        emitter.UpdateList = Particles->GetUpdateFunctionList("gravity,ColorLerp");
        emitter.SpawnRandom();
        Plain.clear();
        for (const SParticle* p : Particles->GetActive())
        {
            Plain.push_back({p->Position, p->Velocity, p->Acceleration, p->K, p->Age, p->Life,
                             p->StartColor, p->EndColor, p->Color, p->Width, p->Height, p->Angle});
        }
        Keys.reserve(Plain.size());
        Instances.reserve(Plain.size());
    }

    void BeginFrame()
    {
        NPlatform::CRenderDevice& device = Graphics->GetDevice();
        device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF203040, 1.0f, 0);
        device.BeginScene();
    }

    void EndFrame()
    {
        NPlatform::CRenderDevice& device = Graphics->GetDevice();
        device.EndScene();
        device.Finish();
    }

    void OursFrame()
    {
        g_FrameDelta = kDelta;
        Particles->Update();
        BeginFrame();
        NPlatform::CSpriteBatch& batch = *Graphics->GetBillboardSprite();
        batch.Begin(NPlatform::CSpriteBatch::kObjectSpace | NPlatform::CSpriteBatch::kAlphaBlend);
        Particles->Render();
        batch.End();
        EndFrame();
    }

    void BaselineFrame()
    {
        // Age, drop the dead (none die here), gravity and the colour lerp.
        for (std::size_t i = 0; i < Plain.size();)
        {
            SPlainParticle& p = Plain[i];
            p.Age += kDelta;
            if (!(p.Life > p.Age))
            {
                p = Plain.back();
                Plain.pop_back();
                continue;
            }
            const NMath::Vector3 v0 = p.Velocity;
            p.Velocity = v0 + p.Acceleration * (kDelta * p.K);
            p.Position = p.Position + (v0 + p.Velocity) * (kDelta * 0.5f);
            const float f = p.Age / p.Life;
            p.Colour = {
                p.Start.r + f * (p.End.r - p.Start.r), p.Start.g + f * (p.End.g - p.Start.g),
                p.Start.b + f * (p.End.b - p.Start.b), p.Start.a + f * (p.End.a - p.Start.a)};
            ++i;
        }
        // Far to near along the view.
        const NGraphics::CCamera& camera = Graphics->GetCamera();
        const NMath::Vector3 look = camera.Look, eye = camera.GetPosition();
        Keys.clear();
        for (std::size_t i = 0; i < Plain.size(); ++i)
        {
            const NMath::Vector3 d = Plain[i].Position - eye;
            Keys.emplace_back(look.x * d.x + look.y * d.y + look.z * d.z, std::uint32_t(i));
        }
        std::sort(Keys.begin(), Keys.end(),
                  [](const auto& a, const auto& b)
                  { return a.first > b.first || (a.first == b.first && a.second < b.second); });
        Instances.clear();
        for (const auto& key : Keys)
        {
            const SPlainParticle& p = Plain[key.second];
            Instances.push_back({p.Position.x, p.Position.y, p.Position.z, p.Width, p.Height,
                                 p.Angle, 0.0f, 0.0f, U1, V1, NMath::PackColor(p.Colour)});
        }
        BeginFrame();
        Raw->Draw(Instances, *Texture, camera.View, Graphics->GetProjection());
        EndFrame();
    }

    // One frame of each from the same Particles: the same order, colours and picture.
    bool Agree()
    {
        OursFrame();
        const KovTest::SBackBuffer ours(Graphics->GetDevice());
        BaselineFrame();
        const KovTest::SBackBuffer baseline(Graphics->GetDevice());
        const std::vector<SParticle*>& drawn = Particles->GetActive();
        if (drawn.size() != Instances.size())
        {
            Problem = "the two sides hold different particle counts";
            return false;
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
        {
            const NPlatform::RawBillboard& b = Instances[i];
            if (NMath::Length(drawn[i]->Position - NMath::Vector3(b.X, b.Y, b.Z)) > 1e-4f ||
                NMath::PackColor(drawn[i]->Color) != b.Argb)
            {
                Problem = "the two sides draw different Particles at place " + std::to_string(i);
                return false;
            }
        }
        std::size_t differing = 0, lit = 0;
        for (int y = 0; y < ours.height; ++y)
        {
            for (int x = 0; x < ours.width; ++x)
            {
                const std::uint8_t* a = ours.At(x, y);
                const std::uint8_t* b = baseline.At(x, y);
                int most = 0;
                for (int c = 0; c < 3; ++c)
                {
                    most = std::max(most, std::abs(int(a[c]) - int(b[c])));
                }
                differing += most > 24;
                lit += a[0] != 0x20 || a[1] != 0x30 || a[2] != 0x40;
            }
        }
        // Rasterisation of the same quads made two ways differs on a few edge pixels.
        if (lit < std::size_t(ours.width * ours.height / 50) || differing > lit / 50)
        {
            Problem = "the pictures differ: " + std::to_string(differing) + " of " +
                      std::to_string(lit) + " lit pixels";
            return false;
        }
        return true;
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

template <bool Ours>
void BM_ParticleFrame(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.Ready)
    {
        state.SkipWithError(scene.Problem.c_str());
        return;
    }
    const int count = int(state.range(0));
    scene.Spawn(count);
    if (!scene.Agree())
    {
        std::fprintf(stderr, "Particles bench: %s\n", scene.Problem.c_str());
        std::exit(1);
    }
    for (auto _ : state)
    {
        const double start = ThreadCpuSeconds();
        if (Ours)
        {
            scene.OursFrame();
        }
        else
        {
            scene.BaselineFrame();
        }
        state.SetIterationTime(ThreadCpuSeconds() - start); // the "Cpu" registrations
    }
    state.counters["us_per_particle"] = benchmark::Counter(
        double(count) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
} // namespace

BENCHMARK_TEMPLATE(BM_ParticleFrame, true)
    ->Name("BM_Particles")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_ParticleFrame, false)
    ->Name("BM_ParticlesBaseline")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_ParticleFrame, true)
    ->Name("BM_ParticlesCpu")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_TEMPLATE(BM_ParticleFrame, false)
    ->Name("BM_ParticlesBaselineCpu")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
KOV_BENCH_RATIO("particles_2000", "BM_Particles/2000/real_time",
                "BM_ParticlesBaseline/2000/real_time");
KOV_BENCH_RATIO("particles_20000", "BM_Particles/20000/real_time",
                "BM_ParticlesBaseline/20000/real_time");
KOV_BENCH_RATIO("particles_2000_cpu", "BM_ParticlesCpu/2000/manual_time",
                "BM_ParticlesBaselineCpu/2000/manual_time");
KOV_BENCH_RATIO("particles_20000_cpu", "BM_ParticlesCpu/20000/manual_time",
                "BM_ParticlesBaselineCpu/20000/manual_time");
