// The paint pass and the paint read-back on four 512 x 512 paint targets (floors painted
// from above, as a level's are):
//
// - "splats": one frame of 64 splats (16 on each target, the game's splat images, turned and
//   mirrored at random, in the three paints) stamped by the renderer's paint pass, against
//   the same quads drawn into plain framebuffers of the same size with hand-written OpenGL
//   (one program, one draw per quad). The splats are queued outside the timing; each frame
//   ends when the GL has finished.
// - "readback": buff detection over the four targets (each read back once, four contacts on
//   each sampled and handed to their movers) against a bare glGetTexImage of the same four
//   textures, sampled at the same places.
//
// Before timing, both sides of each run from the same start and must leave the same texels
// (splats) or read the same samples (readback), or the bench stops with an error.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "game/BuffComponent.h"
#include "game/GameLogic.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "platform/Random.h"
#include "platform/testing/RawSplatStamper.h"
#include "support/Ratios.h"
#include "tests/support/RendererOnWindow.h"
#include "tests/support/RendererPurgeConsumers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace
{
// Passed to the renderer as the window size; the paint targets have their own size, checked in the
// scene's constructor.
constexpr int kWidth = 1280, kHeight = 800;
// The counts depend on each other: 64 splats over 4 targets give the 16 places of a 4 by 4 grid on
// each floor, and contacts pick their mover by contact number, so kContactsPerTarget may not
// exceed kTargets, the number of movers.
constexpr int kTargets = 4;
constexpr int kSplats = 64;
constexpr int kContactsPerTarget = 4;
const char* const kSplatImages[] = {"paintsplat_dense_1.png",  "paintsplat_dense_2.png",
                                    "paintsplat_dense_3.png",  "paintsplat_dense_4.png",
                                    "paintsplat_dense_5.png",  "paintsplat_sparse_1.png",
                                    "paintsplat_sparse_2.png", "paintsplat_sparse_3.png",
                                    "paintsplat_sparse_4.png", "paintsplat_sparse_5.png"};
// No paint here has three equal colour channels: CheckSplatsAgree counts a texel as painted only
// when its channels differ, so a grey paint would not be counted.
const std::uint32_t kPaints[] = {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu};

// One splat as the game asks for it.
struct SRequest
{
    int Target;
    Physics_::Ray Ray;
    const char* Image;
    std::uint32_t Colour;
    float Rotation;
    NMath::Vector2 Size;
};

// One quad of the baseline.
struct SStamp
{
    // Index of the floor and also the raw stamper's number for its copy of that floor's texture;
    // CheckSplatsAgree stops the bench if the two numberings part.
    int Target;
    NPlatform::TexturePtr Image;
    NMath::Matrix TransformProjection;
    NMath::Vector4 Colour;
};

// The one scene shared by all four benchmarks. The constructor either completes and sets ready, or
// returns early with the reason in problem, which the benchmarks report as they skip.
struct SScene
{
    KovTest::CRendererOnWindow renderer;
    NGraphics::CGraphics* graphics = nullptr;
    KovTest::CRendererPurgeConsumers consumers;
    std::unique_ptr<CObjectFactory> factory;
    std::unique_ptr<CGameLogic> logic;
    std::unique_ptr<NPlatform::CRawSplatStamper> raw;
    // Plain pointers to objects handed over to the factory, so they must not be used once the
    // destructor has shut it down.
    std::vector<NObject::CGameObject*> floors, movers;
    std::vector<SRequest> requests;
    std::vector<SStamp> stamps;
    // contactsByTarget points into this vector, so it must not grow or be reordered after
    // MakeContacts.
    std::vector<SPaintRayHit> contacts;
    std::vector<std::vector<SPaintRayHit*>> contactsByTarget;
    bool ready = false;
    std::string problem;

    SScene()
    {
        // Changes the working directory of the whole process, before the settings and renderer
        // start and before assets are asked for by bare name.
        std::filesystem::current_path(std::string(KOV_SOURCE_DIR) + "/data");
        InitGlobalSettings();
        // These overrides stand between InitGlobalSettings, which could otherwise overwrite them,
        // and the renderer's start.
        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        std::string error;
        const KovTest::RendererStart started =
            renderer.Start("paint bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        graphics = renderer.Graphics();
        graphics->TextureScaleLevel = 0;
        factory = std::make_unique<CObjectFactory>();
        factory->SetPurgeConsumers(&consumers);
        g_pObjectFactory = factory.get();
        logic = std::make_unique<CGameLogic>();
        for (int t = 0; t < kTargets; ++t)
        {
            floors.push_back(MakeFloor({100.0f * float(t), 0.0f, 0.0f}));
            movers.push_back(MakeMover());
        }
        // The raw side's copies are created at a fixed 512 x 512, so any other target size ends
        // the setup here.
        for (NObject::CGameObject* floor : floors)
        {
            const NPlatform::TexturePtr& target = NObject::CMeshComponent::Of(*floor)->GetTexture();
            if (!target || target->GetWidth() != 512 || target->GetHeight() != 512)
            {
                problem = "the floors have no 512 x 512 paint targets";
                return;
            }
        }
        raw = std::make_unique<NPlatform::CRawSplatStamper>(graphics->GetDevice());
        MakeRequests();
        MakeContacts();
        ready = true;
    }

    // Takes things down in the reverse order of use: the raw stamper and the game logic first,
    // then the objects, and last the renderer whose device they were built on. It also runs after
    // a constructor that returned early, when there may be no factory yet, hence the test.
    ~SScene()
    {
        raw.reset();
        logic.reset();
        if (factory)
        {
            factory->Shutdown();
        }
        g_pObjectFactory = nullptr;
        factory.reset();
        renderer.Stop();
    }

    NObject::CGameObject* MakeFloor(const NMath::Vector3& position)
    {
        auto object = std::make_unique<NObject::CGameObject>();
        // The id is one more than the number of objects made so far. Each object is added to its
        // list before the next is made, so ids stay unique: floor 1, mover 2, floor 3, mover 4 and
        // so on.
        object->SetId(int32_t(floors.size() + movers.size()) + 1);
        object->SetName("floor");
        NObject::TransformComponent transform;
        transform.SetPosition(position);
        object->SetComponent(transform.Clone());
        NObject::CMeshComponent component;
        NObject::MeshDescription description;
        description.Mesh = graphics->GetMeshInstance("floor.x");
        description.Material = "Cel.txt";
        description.Texture = "grey_512.png";
        // The floors share one mesh and one texture name, yet the bench relies on each having a
        // paint target of its own, since MakeStamps sorts splats to floors by comparing targets.
        description.Paintable = true;
        description.Radius = 30.0f;
        component.InitFromDescription(description, {});
        object->SetComponent(component.Clone());
        // Ownership moves to the factory; the caller keeps only the plain pointer that comes back.
        return factory->RegisterObject(std::move(object));
    }

    NObject::CGameObject* MakeMover()
    {
        auto object = std::make_unique<NObject::CGameObject>();
        object->SetId(int32_t(floors.size() + movers.size()) + 1);
        object->SetName("mover");
        object->SetComponent(NObject::TransformComponent().Clone());
        // Added as the player's buff component but fetched in OurReadback through the base type
        // CBuffComponent.
        object->SetComponent(NObject::CPlayerBuffComponent().Clone());
        return factory->RegisterObject(std::move(object));
    }

    // Rays straight down onto the floors' tops, on a grid, with the game's random turns.
    void MakeRequests()
    {
        // A fixed seed gives the same turns and mirrorings in every run, so timings of different
        // runs cover the same work. Adding or reordering Rand calls below changes every later
        // splat.
        NPlatform::SRand(3);
        for (int i = 0; i < kSplats; ++i)
        {
            // Splats go round the floors in turn, and k is the place on the floor's grid. For i =
            // 37, t is 1 and k is 9, so x is -5 and z is 5: the ray starts at (95, 10, 5), with
            // image 7 and paint 1.
            const int t = i % kTargets, k = i / kTargets;
            const float x = -15.0f + 10.0f * float(k % 4), z = -15.0f + 10.0f * float(k / 4);
            const float sx = NPlatform::Rand() % 2 ? 1.0f : -1.0f;
            const float sy = NPlatform::Rand() % 2 ? 1.0f : -1.0f;
            // Maps a Rand value to a fraction of a full turn in radians; 8192 gives a quarter
            // turn, about 1.5708.
            const float angle = float(NPlatform::Rand()) / 32768.0f * 6.2831855f;
            requests.push_back({t,
                                Physics_::Ray({100.0f * float(t) + x, 10.0f, z}, {0, -1, 0}),
                                kSplatImages[i % 10],
                                kPaints[i % 3],
                                angle,
                                {sx, sy}});
        }
    }

    // Four contacts on each floor, at the splats' places and between them.
    void MakeContacts()
    {
        for (int t = 0; t < kTargets; ++t)
        {
            for (int k = 0; k < kContactsPerTarget; ++k)
            {
                SPaintRayHit hit;
                // Contact k belongs to mover k on every floor, so each mover collects four
                // contacts, one from each target.
                hit.MoverId = movers[std::size_t(k)]->GetId();
                hit.TouchedObjectId = floors[std::size_t(t)]->GetId();
                // Runs from (0.125, 0.3) to (0.875, 0.6), which on a 512 texture is texel (64,
                // 153) to (448, 307). All are well inside the edges, so each contact has its full
                // block of nine texels.
                hit.TextureCoord = {0.125f + 0.25f * float(k), 0.3f + 0.1f * float(k)};
                hit.BackDirection = {0, 1, 0};
                contacts.push_back(hit);
            }
        }
        // The pointers are taken in a second pass because push_back on contacts may move its
        // elements, which would leave pointers taken earlier dangling.
        contactsByTarget.resize(kTargets);
        for (int t = 0; t < kTargets; ++t)
        {
            for (int k = 0; k < kContactsPerTarget; ++k)
            {
                contactsByTarget[std::size_t(t)].push_back(
                    &contacts[std::size_t(t * kContactsPerTarget + k)]);
            }
        }
    }

    const NPlatform::TexturePtr& TargetOf(int t) const
    {
        return NObject::CMeshComponent::Of(*floors[std::size_t(t)])->GetTexture();
    }

    void QueueSplats()
    {
        for (const SRequest& r : requests)
        {
            graphics->AddPaintSplat(floors[std::size_t(r.Target)], r.Ray, r.Image, r.Colour,
                                    r.Rotation, r.Size);
        }
    }

    // The baseline's quads: what the paint pass draws for the queued splats, target by
    // target in the order queued.
    void MakeStamps()
    {
        // Has to run while the splats are still pending, that is after QueueSplats and before
        // PaintPass.
        stamps.clear();
        // Goes through all records once per target. This groups the stamps by target while keeping
        // the queued order within each, which matters where splats overlap.
        for (int t = 0; t < kTargets; ++t)
        {
            for (const NGraphics::SPaintSplatRecord& record : graphics->GetPendingSplats())
            {
                if (record.Target != TargetOf(t))
                {
                    continue;
                }
                // A record can carry several images; each becomes a stamp of its own, so there may
                // be more stamps than splats.
                for (const NPlatform::TexturePtr& image : record.Textures)
                {
                    const float tw = float(record.Target->GetWidth()),
                                th = float(record.Target->GetHeight());
                    const float sw = float(image->GetWidth()), sh = float(image->GetHeight());
                    // Dividing by the image size cancels it out: the quad starts sw texels wide
                    // and ends PaintScaleX * Width * 85 wide. With both factors 1, a 256 wide
                    // image is scaled by about 0.332 to 85 texels. A negative factor mirrors it.
                    const NMath::Vector2 scaling(record.PaintScaleX * record.Width * 85.0f / sw,
                                                 record.PaintScaleY * record.Height * 85.0f / sh);
                    const NMath::Vector2 centre(sw / 2.0f, sh / 2.0f);
                    // Scaling and turning about the image's centre leave that centre at (sw / 2,
                    // sh / 2), so the shift subtracts it to land the centre on the hit point. With
                    // U = 0.25, tw = 512 and sw = 256 the shift is 0 and the centre lies at 128.
                    const NMath::Vector2 position(tw * record.U - sw / 2.0f,
                                                  th * record.V - sh / 2.0f);
                    const NMath::Matrix m = NMath::Transformation2D(
                        &centre, 0.0f, &scaling, &centre, record.Rotation, &position);
                    // Passing the height as bottom and 0 as top makes y run downwards in texels,
                    // matching V.
                    const NMath::Matrix p = NMath::OrthoOffCenterLH(0.0f, tw, th, 0.0f, 0.0f, 1.0f);
                    const NMath::ColorF c = NMath::UnpackColor(record.Color);
                    stamps.push_back({t, image, NMath::Multiply(m, p), {c.r, c.g, c.b, c.a}});
                }
            }
        }
    }

    void RawFrame()
    {
        for (const SStamp& stamp : stamps)
        {
            raw->Stamp(stamp.Target, *stamp.Image, stamp.TransformProjection, stamp.Colour);
        }
        raw->Done();
        // Waits for the GL to complete the draws, as BM_PaintPass does; otherwise the time would
        // cover little more than issuing the commands.
        graphics->GetDevice().Finish();
    }

    void OurReadback()
    {
        for (int t = 0; t < kTargets; ++t)
        {
            logic->BuffDetection(TargetOf(t),
                                 std::span<SPaintRayHit* const>(contactsByTarget[std::size_t(t)]));
        }
        // Detection leaves entries on the movers; without this they would pile up from one
        // iteration to the next. The clearing is part of the timed work.
        for (NObject::CGameObject* mover : movers)
        {
            mover->Get<NObject::CBuffComponent>()->PendingEntries.clear();
        }
    }

    // The baseline's read-back: the texels of the same blocks, B, G, R, A.
    void RawReadback(std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>& samples)
    {
        samples.clear();
        for (int t = 0; t < kTargets; ++t)
        {
            const NPlatform::TexturePtr& target = TargetOf(t);
            const int w = target->GetWidth(), h = target->GetHeight();
            NPlatform::CRawSplatStamper::ReadTexture(target->GetGLName(), w, h, pixels);
            for (const SPaintRayHit* hit : contactsByTarget[std::size_t(t)])
            {
                // The conversion drops the fraction: 0.3 * 512 = 153.6 gives row 153.
                const int row = int(float(h) * hit->TextureCoord.y),
                          column = int(float(w) * hit->TextureCoord.x);
                // Columns on the outside, rows on the inside: CheckReadbackAgrees compares the
                // samples in sequence, so this order must match that of buff detection.
                for (int dx = -1; dx <= 1; ++dx)
                {
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        const int x = column + dx, y = row + dy;
                        // Texels beyond the border are left out rather than clamped, so a contact
                        // at an edge would give fewer than nine samples.
                        if (x >= 0 && x < w && y >= 0 && y < h)
                        {
                            // Four bytes a texel, rows packed without padding: texel (64, 153) of
                            // a 512 wide texture starts at byte 313600.
                            const std::uint8_t* p =
                                &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                            // Swaps the first and third bytes, giving the R, G, B, A order in
                            // which the check writes out buff detection's samples.
                            samples.insert(samples.end(), {p[2], p[1], p[0], p[3]});
                        }
                    }
                }
            }
        }
    }
};

// Built on the first call, so the window opens only once a benchmark runs, and destroyed at
// program exit, including the exit taken by Fail.
SScene& Scene()
{
    static SScene scene;
    return scene;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_paint: %s\n", what);
    std::exit(1);
}

// One frame of each side from the same texels must leave the same texels (checked once:
// the benchmark runs its function more than once).
void CheckSplatsAgree(SScene& scene)
{
    static bool checked = false;
    if (checked)
    {
        return;
    }
    // Can be set before the work is done because every failure below ends the process.
    checked = true;
    std::vector<int> rawTargets;
    for (int t = 0; t < kTargets; ++t)
    {
        std::vector<std::uint8_t> start;
        // Read before any splat is painted, so the raw copy starts from the floor's own texels.
        if (NPlatform::Failed(scene.TargetOf(t)->ReadLevel0(start)))
        {
            Fail("a paint target cannot be read");
        }
        rawTargets.push_back(scene.raw->AddTarget(512, 512, start));
        if (rawTargets.back() != t)
        {
            Fail("the raw targets are not numbered as the floors");
        }
    }
    scene.QueueSplats();
    // Expects an empty queue beforehand and one record per request, 64 in all.
    if (scene.graphics->GetPendingSplats().size() != scene.requests.size())
    {
        Fail("not every splat ray hits its floor");
    }
    scene.MakeStamps();
    scene.graphics->PaintPass();
    scene.graphics->GetDevice().Finish();
    scene.RawFrame();
    std::size_t differing = 0, changed = 0;
    for (int t = 0; t < kTargets; ++t)
    {
        std::vector<std::uint8_t> ours, theirs;
        scene.TargetOf(t)->ReadLevel0(ours);
        scene.raw->Read(rawTargets[std::size_t(t)], theirs);
        if (ours.size() != theirs.size())
        {
            Fail("the targets differ in size");
        }
        for (std::size_t i = 0; i < ours.size(); i += 4)
        {
            // The largest difference over the four channels decides. Up to 2 steps of 255 is
            // accepted: 100 against 102 passes, 100 against 103 counts the texel as differing.
            int most = 0;
            for (int c = 0; c < 4; ++c)
            {
                most = std::max(most, std::abs(int(ours[i + std::size_t(c)]) -
                                               int(theirs[i + std::size_t(c)])));
            }
            differing += most > 2;
            changed += ours[i] != ours[i + 1] || ours[i + 1] != ours[i + 2];
        }
    }
    // Besides agreeing, the frame must have painted at least 6400 texels, so two sides that both
    // draw nothing do not pass.
    if (differing > 0 || changed < std::size_t(kSplats) * 100u)
    {
        std::fprintf(
            stderr,
            "bench_paint: the paint pass and the raw stamps differ in %zu texels (%zu painted)\n",
            differing, changed);
        std::exit(1);
    }
}

void CheckReadbackAgrees(SScene& scene)
{
    static bool checked = false;
    if (checked)
    {
        return;
    }
    checked = true;
    scene.OurReadback();
    std::vector<std::uint8_t> pixels, samples, ours;
    scene.RawReadback(pixels, samples);
    // Contacts are stored floor by floor, the same sequence in which RawReadback walks them, so
    // the two byte lists line up. Colours are turned back into bytes and must then match exactly.
    for (const SPaintRayHit& hit : scene.contacts)
    {
        for (const NMath::ColorF& s : hit.Samples)
        {
            ours.insert(ours.end(), {NMath::ChannelToByte(s.r), NMath::ChannelToByte(s.g),
                                     NMath::ChannelToByte(s.b), NMath::ChannelToByte(s.a)});
        }
    }
    if (ours != samples || samples.empty())
    {
        Fail("buff detection and the raw read-back sample different texels");
    }
}

void BM_PaintPass(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    CheckSplatsAgree(scene);
    for (auto _ : state)
    {
        // The queue has to be refilled for every frame, and the ray casts this needs are not part
        // of the paint pass.
        state.PauseTiming();
        scene.QueueSplats();
        state.ResumeTiming();
        scene.graphics->PaintPass();
        scene.graphics->GetDevice().Finish();
    }
    // Counts splats as items, so the reported rate is splats per second, on the same footing as
    // BM_RawSplats.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSplats);
}
BENCHMARK(BM_PaintPass)->Unit(benchmark::kMicrosecond);

void BM_RawSplats(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    for (auto _ : state)
    {
        scene.RawFrame();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSplats);
}
BENCHMARK(BM_RawSplats)->Unit(benchmark::kMicrosecond);

void BM_BuffDetectionReadback(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    // Outside the loop, so the comparison is not timed.
    CheckReadbackAgrees(scene);
    for (auto _ : state)
    {
        scene.OurReadback();
    }
}
BENCHMARK(BM_BuffDetectionReadback)->Unit(benchmark::kMicrosecond);

void BM_RawReadback(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError(scene.problem.c_str());
        return;
    }
    // Kept across iterations so that their memory is reused instead of being allocated anew each
    // time.
    std::vector<std::uint8_t> pixels, samples;
    for (auto _ : state)
    {
        scene.RawReadback(pixels, samples);
        // Keeps the compiler from dropping the sampling because nothing reads its result.
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RawReadback)->Unit(benchmark::kMicrosecond);

// The strings must equal the names of the registered benchmark functions, so renaming one means
// changing it here too.
KOV_BENCH_RATIO("splats", "BM_PaintPass", "BM_RawSplats");
KOV_BENCH_RATIO("readback", "BM_BuffDetectionReadback", "BM_RawReadback");
} // namespace
