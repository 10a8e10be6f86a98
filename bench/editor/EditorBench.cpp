// bench_editor: the editor's picking and its selection highlight.
//
// - pick: the main-menu level loaded and seen as the title shows it (the user interface's
//   EnterMainMenu: the level manager's load, the menu camera), and a grid of 64 x 40 mouse
//   points across the 1280 x 800 screen. Ours: CEditor::PickObject over the level's objects
//   for each point (the ray from the pointer through the camera, tested against every visible
//   mesh object's picking copy in the object's own space). The baseline: the same rays
//   through Embree's single-ray query on one scene holding every pickable object's
//   world-space triangles (the same picking copies, moved by the same world matrices), one
//   geometry per object. The Embree scene is built before timing and is not timed. Before
//   timing, both sides must name the same object (or none) for every ray and the same world
//   distance within a small tolerance; where two objects meet a ray at the same distance (a
//   tie within that tolerance) either answer is right. Both are single-threaded CPU work:
//   compared on the thread's CPU time (ratio pick).
// - highlight_500: a level of 500 objects of the game's own definitions in view of the editor's
//   camera, all 500 selected. Ours: one editor frame, the editor's Update (read-outs, the
//   editing step with no key down, the selection's highlight copies) and the renderer's whole
//   frame, finished on the GL, and the end-of-frame purge that frees the copies. The baseline:
//   the same 500 meshes drawn by the renderer's normal frame with nothing selected, finished
//   and purged the same way. Checked before timing: both pictures are lit, the highlighted
//   one shows the highlight's violet over most of the objects and the plain one none. Whole
//   frames by the wall clock (ratio highlight_500).
// Everything runs in a folder of its own, which links the game's assets and definitions;
// the renderer draws on a hidden window.

#include "ai/AIComponentReader.h"
#include "ai/AIEngine.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "editor/Editor.h"
#include "framework/SettingsFile.h"
#include "game/GameLogic.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ParticleComponents.h"
#include "game/WeaponComponent.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/PurgeConsumers.h"
#include "object/TransformComponent.h"
#include "physics/PhysicsComponentReaders.h"
#include "physics/PhysicsEngine.h"
#include "platform/InputState.h"
#include "platform/Mesh.h"
#include "sound/SoundComponentReader.h"
#include "sound/SoundEngine.h"
#include "support/BenchPurgeConsumers.h"
#include "support/EmbreeRay.h"
#include "support/QuietReports.h"
#include "support/Ratios.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/FakeSoundSystem.h"
#include "tests/support/RendererOnWindow.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kGridColumns = 64, kGridRows = 40;
constexpr int kFieldColumns = 25, kFieldRows = 20;
constexpr int kHighlighted = kFieldColumns * kFieldRows;
constexpr const char* kFieldName = "bench_field";
const char* const kFieldTypes[] = {"crate", "roof_chimney", "ac_vent_2"};

// Editing a level: the playing state.
class CBenchApplication final : public IApplication
{
public:
    int GetState() const override { return 3; }
    void SetGameState(int) override {}
};

// The highlight's field: 25 x 20 objects of three kinds on a grid.
std::string FieldLevelText()
{
    std::string text = "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>" + std::string(kFieldName) +
                       "</LevelName>\n";
    char line[512];
    for (int i = 0; i < kHighlighted; ++i)
    {
        const float x = float(i % kFieldColumns - kFieldColumns / 2) * 7.0f;
        const float z = float(i / kFieldColumns) * 7.0f;
        std::snprintf(line, sizeof line,
                      "<Object><Type>%s</Type>"
                      "<Position><x value=\"%f\"/><y value=\"0\"/><z value=\"%f\"/></Position>"
                      "</Object>\n",
                      kFieldTypes[i % 3], x, z);
        text += line;
    }
    return text + "</Level>\n";
}

struct SRay
{
    NMath::Vector3 Origin, Direction; // the direction of unit length
};

// What a side answered for one ray: the object hit (null for none) and the world distance.
struct SPick
{
    const NObject::CGameObject* Object = nullptr;
    float Distance = 0.0f;
};

// The game's managers in a folder of their own.
struct SWorld
{
    KovBench::CQuietReports Quiet;
    fs::path Folder;
    KovTest::CRendererOnWindow Renderer;
    NGraphics::CGraphics* Graphics = nullptr;
    CBenchApplication App;
    CPhysicsEngine Physics;
    std::unique_ptr<CSoundEngine> Sound;
    CAIEngine AI;
    KovBench::CBenchPurgeConsumers Consumers;
    std::unique_ptr<CObjectFactory> Factory;
    CGameLogic Logic;
    std::unique_ptr<CLevelManager> Levels;
    NPlatform::CInputState Input;
    std::unique_ptr<CUIManager> Manager;
    std::unique_ptr<CEditor> Editor;
    std::string Scene; // the level standing: the main menu's or the field
    bool Ready = false;
    std::string Problem;

    // The picking side.
    std::vector<NMath::Vector2> Pointers;
    std::vector<SRay> Rays;
    RTCDevice Device = nullptr;
    RTCScene EmbreeScene = nullptr;
    std::vector<const NObject::CGameObject*> GeometryObjects; // by Embree's geometry id

    SWorld()
    {
        InstallReportSink(&Quiet);
        const fs::path data = fs::path(KOV_SOURCE_DIR) / "data";
        Folder = fs::temp_directory_path() / ("kov_bench_editor_" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder / "Game Data" / "Level Definitions");
        fs::create_directory_symlink(data / "Assets", Folder / "Assets");
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "Game Data"))
        {
            if (entry.path().filename() == "Level Definitions")
            {
                continue;
            }
            if (entry.is_directory())
            {
                fs::create_directory_symlink(entry.path(),
                                             Folder / "Game Data" / entry.path().filename());
            }
            else
            {
                fs::create_symlink(entry.path(), Folder / "Game Data" / entry.path().filename());
            }
        }
        // The game's settings, as start-up reads them (the main-menu level's name, the field
        // of view).
        InitGlobalSettings();
        ApplySettingsPresets(g_Settings);
        std::vector<std::string> levelOrder, levelTransitions, messages;
        SSettingsTarget settings{g_Settings, levelOrder, levelTransitions, messages};
        LoadSettingsFile((data / kSettingsPath).string(), settings);
        const std::string menuFile = g_Settings.sMainMenuLevel + ".xml";
        fs::copy_file(data / "Game Data" / "Level Definitions" / menuFile,
                      Folder / "Game Data" / "Level Definitions" / menuFile);
        std::ofstream(Folder / "Game Data" / "Level Definitions" /
                      (kFieldName + std::string(".xml")))
            << FieldLevelText();
        fs::current_path(Folder);

        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bWidescreen = false;
        // No profiler rows over either side's picture.
        g_Settings.bGraphicsProfiler = false;
        g_pApplication = &App;
        std::string error;
        const KovTest::RendererStart started =
            Renderer.Start("editor bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            Problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        Graphics = Renderer.Graphics();
        g_Settings.uScreenWidth = kWidth;
        g_Settings.uScreenHeight = kHeight;
        Physics.Init();
        g_pPhysics = &Physics;
        Sound = std::make_unique<CSoundEngine>(std::make_unique<KovTest::CFakeSoundSystem>());
        Sound->Init();
        g_pSound = Sound.get();
        AI.Init();
        g_pAIEngine = &AI;
        Factory = std::make_unique<CObjectFactory>();
        g_pObjectFactory = Factory.get();
        Factory->SetPurgeConsumers(&Consumers);
        CDefinitionReader& reader = Factory->GetDefinitionReader();
        NObjectReaders::RegisterPhysicsComponentReaders(reader);
        NObjectReaders::RegisterSoundComponentReader(reader);
        NObjectReaders::RegisterAIComponentReader(reader, AI.GetBehaviorReaders());
        NGraphics::RegisterMeshComponentReader(reader);
        NGraphics::RegisterSpriteComponentReader(reader);
        NGame::RegisterParticleComponentReader(reader);
        NGame::RegisterWeaponComponentReader(reader);
        if (!Factory->LoadDefinitions())
        {
            Problem = "the object definitions did not load";
            return;
        }
        Graphics->GetCamera().Init();
        Logic.Init();
        g_pGameLogic = &Logic;
        Levels = std::make_unique<CLevelManager>();
        g_pLevelManager = Levels.get();
        if (!Levels->LoadLevelList())
        {
            Problem = "no level files";
            return;
        }
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        Manager->SetInputState(&Input);
        if (!Manager->Init())
        {
            Problem = "the user interface did not start";
            return;
        }
        Editor = std::make_unique<CEditor>();
        g_FrameDelta = 0.0f; // no automatic save in the editor's frames
        for (int row = 0; row < kGridRows; ++row)
        {
            for (int column = 0; column < kGridColumns; ++column)
            {
                Pointers.push_back({(float(column) + 0.5f) * kWidth / kGridColumns,
                                    (float(row) + 0.5f) * kHeight / kGridRows});
            }
        }
        // One thread: the query is single-threaded, and idle workers would only compete for
        // the cores with the side being timed.
        Device = rtcNewDevice("threads=1");
        Ready = Device != nullptr;
        if (!Ready)
        {
            Problem = "Embree did not start";
        }
    }

    ~SWorld()
    {
        if (EmbreeScene)
        {
            rtcReleaseScene(EmbreeScene);
        }
        if (Device)
        {
            rtcReleaseDevice(Device);
        }
        Editor.reset();
        g_pUIManager = nullptr;
        Manager.reset();
        Levels.reset();
        g_pLevelManager = nullptr;
        g_pGameLogic = nullptr;
        if (Factory)
        {
            AI.Shutdown();
            Factory->Shutdown();
        }
        g_pAIEngine = nullptr;
        g_pObjectFactory = nullptr;
        Factory.reset();
        g_pSound = nullptr;
        Sound.reset();
        g_pPhysics = nullptr;
        if (Graphics)
        {
            Graphics->ReleaseObjectReferences();
        }
        Renderer.Stop();
        g_pApplication = nullptr;
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(Folder, ignored);
        InstallReportSink(nullptr);
    }

    const std::vector<NObject::CGameObject*>& LevelObjects() const
    {
        static const std::vector<NObject::CGameObject*> none;
        const CLevel* level = Levels->GetCurrentLevel();
        return level ? level->GetObjects() : none;
    }

    // ---- Picking ------------------------------------------------------------------------

    // The main menu as the title shows it, and the Embree scene of its pickable objects.
    bool UseMenu()
    {
        if (Scene == "menu")
        {
            return true;
        }
        Scene.clear();
        g_Settings.bEditorMode = false;
        Editor->ClearSelection();
        Manager->EnterMainMenu();
        Factory->PurgeDeadObjects();
        g_FrameDelta = 0.0f;
        if (!Levels->GetCurrentLevel() ||
            Levels->GetCurrentLevel()->GetName() != g_Settings.sMainMenuLevel)
        {
            Problem = "the main-menu level " + g_Settings.sMainMenuLevel + " did not load";
            return false;
        }
        g_Settings.bEditorMode = true;
        g_Settings.bPlayCamera = false;
        MakeRays();
        if (!BuildEmbreeScene())
        {
            return false;
        }
        Scene = "menu";
        return true;
    }

    // The rays PickObject casts, worked out the same way: from the pointer through the
    // camera into the world.
    void MakeRays()
    {
        Rays.clear();
        const NMath::Matrix& projection = Graphics->GetProjection();
        const NMath::Matrix inverseView = NMath::InverseOrIdentity(Graphics->GetCamera().View);
        for (const NMath::Vector2& pointer : Pointers)
        {
            const NMath::Vector3 view(
                (2.0f * pointer.x / float(kWidth) - 1.0f) / projection.m[0][0],
                -(2.0f * pointer.y / float(kHeight) - 1.0f) / projection.m[1][1], 1.0f);
            Rays.push_back({inverseView.Translation(),
                            NMath::Normalize(NMath::TransformNormal(view, inverseView))});
        }
    }

    // Every object the picking can hit: a visible mesh, a transform and a picking copy.
    bool BuildEmbreeScene()
    {
        if (EmbreeScene)
        {
            rtcReleaseScene(EmbreeScene);
        }
        GeometryObjects.clear();
        EmbreeScene = rtcNewScene(Device);
        rtcSetSceneBuildQuality(EmbreeScene, RTC_BUILD_QUALITY_HIGH);
        for (const NObject::CGameObject* object : LevelObjects())
        {
            const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
            const NObject::TransformComponent* transform =
                object->Get<NObject::TransformComponent>();
            if (object->IsDead() || !mesh || !mesh->IsVisible() || !transform)
            {
                continue;
            }
            const std::shared_ptr<NPlatform::CMesh> copy =
                Graphics->GetStaticMesh(mesh->GetMeshName());
            if (!copy || copy->GetNumFaces() == 0)
            {
                continue;
            }
            const NMath::Matrix world = NObject::TransformHelpers::GetWorldMatrix(*transform);
            RTCGeometry geometry = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_TRIANGLE);
            auto* vertices = static_cast<float*>(
                rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                        3 * sizeof(float), copy->GetNumVertices()));
            for (std::uint32_t v = 0; v < copy->GetNumVertices(); ++v)
            {
                const NMath::Vector3 p = NMath::TransformCoord(copy->GetPosition(v), world);
                vertices[3 * v] = p.x;
                vertices[3 * v + 1] = p.y;
                vertices[3 * v + 2] = p.z;
            }
            auto* indices = static_cast<unsigned*>(
                rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                        3 * sizeof(unsigned), copy->GetNumFaces()));
            for (std::uint32_t i = 0; i < copy->GetNumFaces() * 3; ++i)
            {
                indices[i] = copy->IndexData()[i];
            }
            rtcCommitGeometry(geometry);
            const unsigned id = rtcAttachGeometry(EmbreeScene, geometry);
            rtcReleaseGeometry(geometry);
            GeometryObjects.resize(std::max<std::size_t>(GeometryObjects.size(), id + 1));
            GeometryObjects[id] = object;
        }
        rtcCommitScene(EmbreeScene);
        if (GeometryObjects.empty())
        {
            Problem = "the main-menu level has nothing to pick";
            return false;
        }
        return true;
    }

    SPick PickOurs(std::size_t ray)
    {
        Manager->MousePosition = Pointers[ray];
        NMath::Vector3 point;
        SPick pick;
        pick.Object = Editor->PickObject(LevelObjects(), &point);
        if (pick.Object)
        {
            pick.Distance = NMath::Length(point - Rays[ray].Origin);
        }
        return pick;
    }

    SPick PickEmbree(std::size_t ray) const
    {
        const RTCRayHit rh =
            KovBench::IntersectEmbree(EmbreeScene, Rays[ray].Origin, Rays[ray].Direction);
        SPick pick;
        if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID)
        {
            pick.Object = GeometryObjects[rh.hit.geomID];
            pick.Distance = rh.ray.tfar;
        }
        return pick;
    }

    // Both sides answer alike for every ray.
    bool PicksAgree()
    {
        std::size_t hits = 0, ties = 0;
        std::vector<const NObject::CGameObject*> seen;
        for (std::size_t i = 0; i < Rays.size(); ++i)
        {
            const SPick ours = PickOurs(i), theirs = PickEmbree(i);
            const bool near = std::fabs(ours.Distance - theirs.Distance) <=
                              1e-3f * std::max(1.0f, theirs.Distance);
            const bool bothMissed = !ours.Object && !theirs.Object;
            const bool bothHit = ours.Object && theirs.Object;
            if (!bothMissed && !(bothHit && near))
            {
                char message[256];
                std::snprintf(
                    message, sizeof message,
                    "pick: at pointer (%g, %g) the editor picks %s at %g, Embree %s at %g",
                    double(Pointers[i].x), double(Pointers[i].y),
                    ours.Object ? ours.Object->GetName().c_str() : "nothing", double(ours.Distance),
                    theirs.Object ? theirs.Object->GetName().c_str() : "nothing",
                    double(theirs.Distance));
                Problem = message;
                return false;
            }
            if (bothHit)
            {
                ++hits;
                ties += ours.Object != theirs.Object;
                if (std::find(seen.begin(), seen.end(), ours.Object) == seen.end())
                {
                    seen.push_back(ours.Object);
                }
            }
        }
        if (seen.size() < 2 || hits == Rays.size())
        {
            Problem = "pick: the rays hit " + std::to_string(seen.size()) + " objects in " +
                      std::to_string(hits) + " of " + std::to_string(Rays.size()) +
                      " rays; the grid should meet several objects and miss somewhere";
            return false;
        }
        std::printf("pick: %zu rays, %zu hits on %zu objects, %zu ties\n", Rays.size(), hits,
                    seen.size(), ties);
        return true;
    }

    // ---- Highlight ----------------------------------------------------------------------

    // The field in view of the editor's camera; selected or not.
    bool UseField(bool selected)
    {
        if (Scene != "field")
        {
            g_Settings.bEditorMode = false;
            Editor->ClearSelection();
            const bool loaded = Levels->LoadLevel(kFieldName);
            Factory->PurgeDeadObjects();
            g_FrameDelta = 0.0f;
            if (!loaded || LevelObjects().size() != std::size_t(kHighlighted))
            {
                Problem = "the field of " + std::to_string(kHighlighted) + " objects did not load";
                return false;
            }
            NGraphics::CCamera& camera = Graphics->GetCamera();
            camera.SetPosition({0.0f, 130.0f, -40.0f});
            camera.Yaw = 0.0f;
            camera.Pitch = 0.96f;
            camera.UpdateView();
            // As the console's editor command leaves them: the editor's mode, its free camera
            // and debug drawing (which draws the highlight) on.
            g_Settings.bEditorMode = true;
            g_Settings.bPlayCamera = false;
            g_Settings.bDebugdraw = true;
            Scene = "field";
            // The first frame makes the render jobs of the new objects.
            PlainFrame();
        }
        Editor->ClearSelection();
        if (selected)
        {
            for (const NObject::CGameObject* object : LevelObjects())
            {
                Editor->Select(*object);
            }
        }
        return true;
    }

    void EndFrame()
    {
        Graphics->GetDevice().Finish();
        Factory->PurgeDeadObjects();
    }

    void HighlightFrame()
    {
        Editor->Update();
        Graphics->RenderFrame();
        EndFrame();
    }

    void PlainFrame()
    {
        Graphics->RenderFrame();
        EndFrame();
    }

    // Lit pixels, and those of the highlight's violet (red and blue well over green, blue
    // the most).
    static void CountPixels(const KovTest::SBackBuffer& picture, std::size_t& lit,
                            std::size_t& violet)
    {
        lit = violet = 0;
        for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        {
            const int r = picture.rgba[i], g = picture.rgba[i + 1], b = picture.rgba[i + 2];
            lit += (r | g | b) > 16;
            violet += b > 60 && r > 40 && b > r && r > g + 30;
        }
    }

    bool PicturesSane()
    {
        if (!UseField(true))
        {
            return false;
        }
        HighlightFrame();
        const KovTest::SBackBuffer highlighted(Graphics->GetDevice());
        if (!UseField(false))
        {
            return false;
        }
        PlainFrame();
        const KovTest::SBackBuffer plain(Graphics->GetDevice());
        std::size_t litOurs = 0, violetOurs = 0, litPlain = 0, violetPlain = 0;
        CountPixels(highlighted, litOurs, violetOurs);
        CountPixels(plain, litPlain, violetPlain);
        const std::size_t pixels = std::size_t(kWidth) * kHeight;
        std::printf("highlight_500: %zu of %zu pixels lit, %zu violet; plain %zu lit, %zu "
                    "violet\n",
                    litOurs, pixels, violetOurs, litPlain, violetPlain);
        if (litPlain < pixels / 10 || litOurs < pixels / 10 || violetOurs < litPlain / 2 ||
            violetPlain > litPlain / 100)
        {
            Problem = "highlight_500: the pictures are not what was drawn: highlighted " +
                      std::to_string(litOurs) + " lit, " + std::to_string(violetOurs) +
                      " violet; plain " + std::to_string(litPlain) + " lit, " +
                      std::to_string(violetPlain) + " violet of " + std::to_string(pixels);
            return false;
        }
        return true;
    }
};

SWorld& World()
{
    static SWorld world;
    return world;
}

// The run fails, with the reason, unless the world started, its scene stands and the
// check (once per process) passed.
bool Fail(benchmark::State& state)
{
    const std::string& problem = World().Problem;
    std::fprintf(stderr, "bench_editor: %s\n", problem.c_str());
    KovBench::ReportFailure("bench_editor: " + problem);
    state.SkipWithError(problem.c_str());
    return false;
}

bool PickReady(benchmark::State& state)
{
    static bool done = false, passed = false;
    SWorld& world = World();
    if (!world.Ready || !world.UseMenu())
    {
        return Fail(state);
    }
    if (!done)
    {
        done = true;
        passed = world.PicksAgree();
    }
    return passed || Fail(state);
}

bool FieldReady(benchmark::State& state, bool selected)
{
    static bool done = false, passed = false;
    SWorld& world = World();
    if (!world.Ready)
    {
        return Fail(state);
    }
    if (!done)
    {
        done = true;
        passed = world.PicturesSane();
    }
    return (passed && world.UseField(selected)) || Fail(state);
}

void BM_PickEditor(benchmark::State& state)
{
    if (!PickReady(state))
    {
        return;
    }
    SWorld& world = World();
    const std::vector<NObject::CGameObject*>& objects = world.LevelObjects();
    for (auto _ : state)
    {
        for (const NMath::Vector2& pointer : world.Pointers)
        {
            world.Manager->MousePosition = pointer;
            benchmark::DoNotOptimize(world.Editor->PickObject(objects));
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(world.Rays.size()));
}

void BM_PickEmbree(benchmark::State& state)
{
    if (!PickReady(state))
    {
        return;
    }
    SWorld& world = World();
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < world.Rays.size(); ++i)
        {
            benchmark::DoNotOptimize(world.PickEmbree(i));
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(world.Rays.size()));
}

template <bool Highlighted>
void BM_EditorFrame(benchmark::State& state)
{
    if (!FieldReady(state, Highlighted))
    {
        return;
    }
    SWorld& world = World();
    for (auto _ : state)
    {
        if (Highlighted)
        {
            world.HighlightFrame();
        }
        else
        {
            world.PlainFrame();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_PickEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickEmbree)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EditorFrame, true)
    ->Name("BM_HighlightFrame")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_EditorFrame, false)
    ->Name("BM_PlainFrame")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Picking is single-threaded CPU work on both sides: compared on the thread's CPU time.
KOV_BENCH_RATIO_CPU("pick", "BM_PickEditor", "BM_PickEmbree");
KOV_BENCH_RATIO("highlight_500", "BM_HighlightFrame/real_time", "BM_PlainFrame/real_time");
