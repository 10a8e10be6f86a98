// bench_sound: the sound system against plain OpenAL and libsndfile calls, both on OpenAL
// Soft's silent output (ALSOFT_DRIVERS=null) in the same process, each with its own device.
//
// - update_64: one frame's sound stage with 64 objects playing looping ambient sounds at
//   their moving positions and a song streaming (the engine: listener, music, every
//   component's channels, the system's update), against the same 64 looping sources and
//   song moved and refilled by direct OpenAL calls.
// - decode: loading the game's effect set (decoded whole, mixed down to mono, handed to the
//   device, then released), against libsndfile reads and OpenAL buffers of the same files.
// Before timing, each pair is checked to have done the same: the same source positions and
// the same number of playing sources; the same number of decoded frames.

#include "core/GameSettings.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/Paths.h"
#include "platform/audio/RawAudioBaseline.h"
#include "platform/audio/SoundSystem.h"
#include "sound/SoundComponent.h"
#include "sound/SoundEngine.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kObjects = 64;
constexpr const char* kAmbient = "shooting.wav";
constexpr const char* kSong = "song1.mp3";

// The silent output, chosen before the first OpenAL call; the game's data folder as the
// working folder. Run by each scene before it opens anything.
void PrepareEnvironment()
{
    static const bool prepared = []
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::filesystem::current_path(std::filesystem::path(KOV_SOURCE_DIR) / "data");
        InitGlobalSettings();
        g_Settings.bSound = true;
        g_Settings.bMusic = true;
        g_FrameDelta = 1.0f / 60.0f;
        return true;
    }();
    static_cast<void>(prepared);
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_sound: %s\n", what.c_str());
    std::exit(1);
}

NMath::Vector3 PositionAt(int object, int frame)
{
    const float angle = 0.1f * static_cast<float>(object) + 0.01f * static_cast<float>(frame);
    return {30.0f * std::cos(angle), 0.5f * static_cast<float>(object % 8),
            30.0f * std::sin(angle)};
}

NMath::Vector3 VelocityOf(int object)
{
    return {0.0f, 0.0f, static_cast<float>(object % 5)};
}

// The engine with 64 objects, each with an ambient loop, and the song playing.
struct SEngineScene
{
    CSoundEngine Engine;
    std::vector<std::unique_ptr<NObject::CGameObject>> Objects;
    int Frame = 0;

    SEngineScene()
    {
        if (!Engine.Init())
        {
            Fail("the sound system does not start");
        }
        GameObjectList registered;
        for (int i = 0; i < kObjects; ++i)
        {
            auto object = std::make_unique<NObject::CGameObject>();
            NObject::TransformComponent transform;
            transform.SetPosition(PositionAt(i, 0));
            object->SetComponent(transform.Clone());
            NObject::MotionComponent motion(1.0f, 0.0f);
            motion.SetVelocity(VelocityOf(i));
            object->SetComponent(motion.Clone());
            NObject::CSoundComponent sound;
            sound.SetAmbient(kAmbient, 0.5f);
            object->SetComponent(sound.Clone());
            Engine.PlayAmbientSound(object.get());
            registered.push_back(object.get());
            Objects.push_back(std::move(object));
        }
        Engine.RegisterComponents(registered);
        Engine.QueueSong(kSong);
    }

    void Update()
    {
        ++Frame;
        for (int i = 0; i < kObjects; ++i)
        {
            Objects[std::size_t(i)]->Get<NObject::TransformComponent>()->SetPosition(
                PositionAt(i, Frame));
        }
        Engine.Update();
    }

    NPlatform::SSoundVector ChannelPosition(int object) const
    {
        NPlatform::SSoundVector position, velocity;
        Objects[std::size_t(object)]
            ->Get<NObject::CSoundComponent>()
            ->GetAmbientChannel()
            .Get3DAttributes(position, velocity);
        return position;
    }

    int CountPlaying() const
    {
        int playing = Engine.GetCurrentMusic().IsPlaying() ? 1 : 0;
        for (const auto& object : Objects)
        {
            playing += object->Get<NObject::CSoundComponent>()->GetAmbientChannel().IsPlaying();
        }
        return playing;
    }
};

// The same sources and song driven by direct calls.
struct SRawScene
{
    NPlatform::CRawAudioScene Scene;
    std::vector<NPlatform::SSoundVector> Positions, Velocities;
    int Frame = 0;

    SRawScene()
    {
        const NPlatform::SStreamQueue queue;
        if (!Scene.Open(NPlatform::ResolvePath(std::string("./assets/sounds/effects/") + kAmbient),
                        kObjects,
                        NPlatform::ResolvePath(std::string("./assets/sounds/music/") + kSong),
                        queue.Buffers, queue.BufferSeconds))
        {
            Fail("the plain OpenAL scene does not start");
        }
        Positions.resize(kObjects);
        Velocities.resize(kObjects);
    }

    void Update()
    {
        ++Frame;
        for (int i = 0; i < kObjects; ++i)
        {
            const NMath::Vector3 p = PositionAt(i, Frame), v = VelocityOf(i);
            Positions[std::size_t(i)] = {p.x, p.y, p.z};
            Velocities[std::size_t(i)] = {v.x, v.y, v.z};
        }
        Scene.Update({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, Positions, Velocities);
    }
};

SEngineScene& EngineScene()
{
    PrepareEnvironment();
    static SEngineScene scene;
    return scene;
}

SRawScene& RawScene()
{
    PrepareEnvironment();
    static SRawScene scene;
    return scene;
}

// Once, before the first of the two is timed.
void CheckUpdatesAgree()
{
    static bool checked = false;
    if (checked)
    {
        return;
    }
    checked = true;
    SEngineScene& ours = EngineScene();
    SRawScene& raw = RawScene();
    ours.Update();
    raw.Update();
    if (ours.Frame != raw.Frame)
    {
        Fail("the two scenes are at different frames");
    }
    for (int i = 0; i < kObjects; ++i)
    {
        const NPlatform::SSoundVector a = ours.ChannelPosition(i),
                                      b = raw.Scene.GetSourcePosition(i);
        if (std::abs(a.X - b.X) > 1e-4f || std::abs(a.Y - b.Y) > 1e-4f ||
            std::abs(a.Z - b.Z) > 1e-4f)
        {
            Fail("source " + std::to_string(i) + " is not at the same place on both sides");
        }
    }
    if (ours.CountPlaying() != kObjects + 1 || raw.Scene.CountPlaying() != kObjects + 1)
    {
        Fail("not every source plays: ours " + std::to_string(ours.CountPlaying()) + ", raw " +
             std::to_string(raw.Scene.CountPlaying()));
    }
}

void BM_SoundUpdate64(benchmark::State& state)
{
    CheckUpdatesAgree();
    SEngineScene& scene = EngineScene();
    for (auto _ : state)
    {
        scene.Update();
    }
}
BENCHMARK(BM_SoundUpdate64);

void BM_SoundUpdate64Raw(benchmark::State& state)
{
    CheckUpdatesAgree();
    SRawScene& scene = RawScene();
    for (auto _ : state)
    {
        scene.Update();
    }
}
BENCHMARK(BM_SoundUpdate64Raw);

KOV_BENCH_RATIO("update_64", "BM_SoundUpdate64", "BM_SoundUpdate64Raw");

// Every effect file of the game, as on-disk paths.
std::vector<std::string> EffectFiles()
{
    std::vector<std::string> names;
    NPlatform::ListDirectory("./assets/sounds/effects", "*", names, true);
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        paths.push_back(NPlatform::ResolvePath("./assets/sounds/effects/" + name).string());
    }
    if (paths.size() < 20)
    {
        Fail("the effect set is missing");
    }
    return paths;
}

// Loads and releases every effect through the sound system; the frames decoded.
std::uint64_t LoadThroughSystem(NPlatform::ISoundSystem& system,
                                const std::vector<std::string>& paths)
{
    std::uint64_t frames = 0;
    for (const std::string& path : paths)
    {
        NPlatform::ISound* sound = nullptr;
        if (NPlatform::Failed(system.CreateSound(
                path, NPlatform::kSoundSoftware | NPlatform::kSound3D | NPlatform::kSoundLoopNormal,
                &sound)))
        {
            return 0;
        }
        frames += sound->GetLengthFrames();
        system.ReleaseSound(sound);
    }
    return frames;
}

struct SDecoders
{
    std::vector<std::string> Paths = EffectFiles();
    std::unique_ptr<NPlatform::ISoundSystem> System = NPlatform::CreateOpenAlSoundSystem();
    NPlatform::CRawEffectLoader Raw;

    SDecoders()
    {
        if (NPlatform::Failed(System->Init(8)) || !Raw.Open())
        {
            Fail("no output for the decoding comparison");
        }
        const std::uint64_t ours = LoadThroughSystem(*System, Paths);
        const std::uint64_t raw = Raw.LoadAll(Paths);
        if (ours == 0 || ours != raw)
        {
            Fail("decoded frames differ: ours " + std::to_string(ours) + ", raw " +
                 std::to_string(raw));
        }
    }
};

SDecoders& Decoders()
{
    PrepareEnvironment();
    static SDecoders decoders;
    return decoders;
}

void BM_SoundDecode(benchmark::State& state)
{
    SDecoders& d = Decoders();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LoadThroughSystem(*d.System, d.Paths));
    }
}
BENCHMARK(BM_SoundDecode)->Unit(benchmark::kMillisecond);

void BM_SoundDecodeRaw(benchmark::State& state)
{
    SDecoders& d = Decoders();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(d.Raw.LoadAll(d.Paths));
    }
}
BENCHMARK(BM_SoundDecodeRaw)->Unit(benchmark::kMillisecond);

KOV_BENCH_RATIO("decode", "BM_SoundDecode", "BM_SoundDecodeRaw");
} // namespace
