// bench_levels: loading and saving levels.
//
// - Loading, end to end: the level manager loads a level in place of the one standing (the
//   old level's objects destroyed, the file parsed, every element read, the objects made by
//   the factory with their meshes, textures and paint targets, the mode chosen) and the
//   end-of-frame purge sorts the new objects into the render lists. The baseline parses the
//   same file alone with TinyXML. Two levels: the largest of the game's own levels (ratio
//   load_over_parse_authored) and a generated level of 5,000 objects (ratio
//   load_over_parse_5000). Checked first: the loaded level holds as many objects as the
//   parsed file names (its Object and CheckPoint elements and its groups' counts).
// - Saving: the standing 5,000-object level written back as a level file by the level writer
//   (the whole document built from the level's objects, then written), against TinyXML
//   writing the parsed document of the same level unchanged (ratio save_over_write_5000).
//   Checked first: both files hold the same number of Object elements.
// Everything runs in a folder of its own, which links the game's assets and object
// definitions; the renderer draws on a hidden window.

#include "ai/AIComponentReader.h"
#include "ai/AIEngine.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "game/GameLogic.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/LevelWriter.h"
#include "game/ParticleComponents.h"
#include "game/SpawnPoints.h"
#include "game/WeaponComponent.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/ObjectFactory.h"
#include "object/PurgeConsumers.h"
#include "physics/PhysicsComponentReaders.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundComponentReader.h"
#include "sound/SoundEngine.h"
#include "support/BenchPurgeConsumers.h"
#include "support/QuietReports.h"
#include "support/Ratios.h"
#include "tests/support/FakeSoundSystem.h"
#include "tests/support/RendererOnWindow.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kWidth = 320, kHeight = 240;
constexpr int kGeneratedObjects = 5000;
constexpr const char* kGeneratedName = "bench_5000";
constexpr const char* kSavedName = "bench_saved";
const char* const kGeneratedTypes[] = {"crate", "pillar", "wall", "floor", "sphere", "platform"};

// A level of many plain objects on a grid, one in fifty a paint target, one in three
// turned.
std::string GeneratedLevelText()
{
    std::string text = "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>" +
                       std::string(kGeneratedName) + "</LevelName>\n";
    char line[512];
    for (int i = 0; i < kGeneratedObjects; ++i)
    {
        const float x = float(i % 100) * 8.0f - 400.0f;
        const float z = float(i / 100) * 8.0f - 200.0f;
        std::snprintf(line, sizeof line,
                      "<Object><Type>%s</Type><Paintable>%s</Paintable>"
                      "<Position><x value=\"%f\"/><y value=\"%f\"/><z value=\"%f\"/></Position>",
                      kGeneratedTypes[i % 6], i % 50 == 0 ? "true" : "false", x, float(i % 7), z);
        text += line;
        if (i % 3 == 0)
        {
            text += "<Rotation><x value=\"0\"/><y value=\"0.382683\"/><z value=\"0\"/>"
                    "<w value=\"0.923880\"/></Rotation>";
        }
        text += "</Object>\n";
    }
    return text + "</Level>\n";
}

// The objects a parsed level file names: its single objects, its checkpoints and what its
// groups make.
std::size_t NamedObjects(const TiXmlElement& root)
{
    std::size_t count = 0;
    for (const TiXmlElement* child = root.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const std::string name = child->ValueStr();
        if (name == "Object" || name == "CheckPoint")
        {
            ++count;
        }
        else if (name == "Group")
        {
            int n = 0, nx = 0, ny = 0, nz = 0;
            const auto value = [child](const char* element, int& into)
            {
                if (const TiXmlElement* e = child->FirstChildElement(element))
                {
                    e->QueryIntAttribute("value", &into);
                }
            };
            value("ObjectCount", n);
            value("ObjectCountX", nx);
            value("ObjectCountY", ny);
            value("ObjectCountZ", nz);
            const TiXmlElement* type = child->FirstChildElement("Type");
            const std::string kind = type && type->GetText() ? type->GetText() : "";
            count += kind == "SLine" ? std::size_t(n) : std::size_t(nx) * ny * nz;
        }
    }
    return count;
}

std::size_t CountObjectElements(const std::string& path)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str()) || !document.RootElement())
    {
        return 0;
    }
    std::size_t count = 0;
    for (const TiXmlElement* object = document.RootElement()->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object"))
    {
        ++count;
    }
    return count;
}

// The game's managers in a folder of their own.
struct SWorld
{
    KovBench::CQuietReports quiet;
    fs::path folder;
    KovTest::CRendererOnWindow renderer;
    CPhysicsEngine physics;
    std::unique_ptr<CSoundEngine> sound;
    CAIEngine ai;
    KovBench::CBenchPurgeConsumers consumers;
    std::unique_ptr<CObjectFactory> factory;
    CGameLogic logic;
    std::unique_ptr<CLevelManager> levels;
    std::string authoredName, authoredPath, generatedPath;
    bool ready = false;
    std::string problem;

    SWorld()
    {
        InstallReportSink(&quiet);
        const fs::path data = fs::path(KOV_SOURCE_DIR) / "data";
        folder = fs::temp_directory_path() / ("kov_bench_levels_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Game Data" / "Level Definitions");
        fs::create_directory_symlink(data / "Assets", folder / "Assets");
        fs::create_directory_symlink(data / "Game Data" / "Object Definitions",
                                     folder / "Game Data" / "Object Definitions");
        // The largest of the game's levels, by its file's size.
        std::uintmax_t largest = 0;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(data / "Game Data" / "Level Definitions"))
        {
            if (entry.path().extension() == ".xml" && entry.file_size() > largest)
            {
                largest = entry.file_size();
                authoredName = entry.path().stem().string();
            }
        }
        fs::copy_file(data / "Game Data" / "Level Definitions" / (authoredName + ".xml"),
                      folder / "Game Data" / "Level Definitions" / (authoredName + ".xml"));
        std::ofstream(folder / "Game Data" / "Level Definitions" /
                      (kGeneratedName + std::string(".xml")))
            << GeneratedLevelText();
        fs::current_path(folder);
        authoredPath = std::string(CLevelManager::kLevelFolder) + authoredName + ".xml";
        generatedPath = std::string(CLevelManager::kLevelFolder) + kGeneratedName + ".xml";

        InitGlobalSettings();
        g_Settings.bVSync = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bWidescreen = false;
        std::string error;
        const KovTest::RendererStart started =
            renderer.Start("levels bench", kWidth, kHeight, error);
        if (started != KovTest::RendererStart::Ok)
        {
            problem = started == KovTest::RendererStart::NoDisplay ? "no display" : error;
            return;
        }
        physics.Init();
        g_pPhysics = &physics;
        sound = std::make_unique<CSoundEngine>(std::make_unique<KovTest::CFakeSoundSystem>());
        sound->Init();
        g_pSound = sound.get();
        ai.Init();
        g_pAIEngine = &ai;
        factory = std::make_unique<CObjectFactory>();
        g_pObjectFactory = factory.get();
        factory->SetPurgeConsumers(&consumers);
        CDefinitionReader& reader = factory->GetDefinitionReader();
        NObjectReaders::RegisterPhysicsComponentReaders(reader);
        NObjectReaders::RegisterSoundComponentReader(reader);
        NObjectReaders::RegisterAIComponentReader(reader, ai.GetBehaviorReaders());
        NGraphics::RegisterMeshComponentReader(reader);
        NGraphics::RegisterSpriteComponentReader(reader);
        NGame::RegisterParticleComponentReader(reader);
        NGame::RegisterWeaponComponentReader(reader);
        if (!factory->LoadDefinitions())
        {
            problem = "the object definitions did not load";
            return;
        }
        renderer.Graphics()->GetCamera().Init();
        logic.Init();
        g_pGameLogic = &logic;
        levels = std::make_unique<CLevelManager>();
        g_pLevelManager = levels.get();
        if (!levels->LoadLevelList())
        {
            problem = "no level files";
            return;
        }
        g_FrameDelta = 1.0f / 60.0f;
        ready = Check(authoredName, authoredPath) && Check(kGeneratedName, generatedPath);
    }

    ~SWorld()
    {
        levels.reset();
        g_pLevelManager = nullptr;
        g_pGameLogic = nullptr;
        if (factory)
        {
            ai.Shutdown();
            factory->Shutdown();
        }
        g_pAIEngine = nullptr;
        g_pObjectFactory = nullptr;
        factory.reset();
        g_pSound = nullptr;
        sound.reset();
        g_pPhysics = nullptr;
        if (renderer.Graphics())
        {
            renderer.Graphics()->ReleaseObjectReferences();
        }
        renderer.Stop();
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(folder, ignored);
        InstallReportSink(nullptr);
    }

    // One load as the game does it: the level in place of the standing one, then the purge.
    bool Load(const std::string& name)
    {
        const bool loaded = levels->LoadLevel(name);
        factory->PurgeDeadObjects();
        return loaded && levels->GetCurrentLevel();
    }

    // The loaded level holds what the parsed file names.
    bool Check(const std::string& name, const std::string& path)
    {
        TiXmlDocument document;
        if (!document.LoadFile(path.c_str()) || !document.RootElement())
        {
            problem = path + " does not parse";
            return false;
        }
        const std::size_t named = NamedObjects(*document.RootElement());
        if (!Load(name))
        {
            problem = name + " did not load";
            return false;
        }
        const std::size_t made = levels->GetCurrentLevel()->GetObjects().size();
        if (made != named)
        {
            problem = name + ": the level holds " + std::to_string(made) +
                      " objects, the file names " + std::to_string(named);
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

bool Ready(benchmark::State& state)
{
    if (!World().ready)
    {
        KovBench::ReportFailure("bench_levels: " + World().problem);
        state.SkipWithError(World().problem.c_str());
        return false;
    }
    return true;
}

void LoadLevel(benchmark::State& state, const std::string& name)
{
    if (!Ready(state))
    {
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(World().Load(name));
    }
}

void ParseLevel(benchmark::State& state, const std::string& path)
{
    if (!Ready(state))
    {
        return;
    }
    for (auto _ : state)
    {
        TiXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFile(path.c_str()));
        benchmark::DoNotOptimize(document.RootElement());
    }
}

void BM_LoadAuthored(benchmark::State& state)
{
    LoadLevel(state, World().authoredName);
}
void BM_ParseAuthored(benchmark::State& state)
{
    ParseLevel(state, World().authoredPath);
}
void BM_Load5000(benchmark::State& state)
{
    LoadLevel(state, kGeneratedName);
}
void BM_Parse5000(benchmark::State& state)
{
    ParseLevel(state, World().generatedPath);
}

void BM_Save5000(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    SWorld& world = World();
    if (world.levels->GetCurrentLevelName() != kGeneratedName && !world.Load(kGeneratedName))
    {
        state.SkipWithError("the generated level did not load");
        return;
    }
    const NLevel::SEditorMarkers markers;
    const std::string saved = std::string(CLevelManager::kLevelFolder) + kSavedName + ".xml";
    NLevel::SaveLevelDefinition(markers, kSavedName);
    const std::size_t written = CountObjectElements(saved);
    if (written != std::size_t(kGeneratedObjects))
    {
        const std::string problem = "the save wrote " + std::to_string(written) + " objects";
        KovBench::ReportFailure("bench_levels: " + problem);
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state)
    {
        NLevel::SaveLevelDefinition(markers, kSavedName);
    }
}

void BM_Write5000(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    TiXmlDocument document;
    document.LoadFile(World().generatedPath.c_str());
    const std::string written = std::string(CLevelManager::kLevelFolder) + "bench_written.xml";
    document.SaveFile(written.c_str());
    if (CountObjectElements(written) != std::size_t(kGeneratedObjects))
    {
        KovBench::ReportFailure("bench_levels: TinyXML wrote a different level");
        state.SkipWithError("TinyXML wrote a different level");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(document.SaveFile(written.c_str()));
    }
}

BENCHMARK(BM_LoadAuthored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAuthored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write5000)->Unit(benchmark::kMillisecond);

KOV_BENCH_RATIO("load_over_parse_authored", "BM_LoadAuthored", "BM_ParseAuthored");
KOV_BENCH_RATIO("load_over_parse_5000", "BM_Load5000", "BM_Parse5000");
KOV_BENCH_RATIO("save_over_write_5000", "BM_Save5000", "BM_Write5000");
} // namespace
