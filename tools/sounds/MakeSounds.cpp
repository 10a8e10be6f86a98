// Writes the game's sounds, synthesised here, into a sounds folder:
//
//   make_sounds OUTPUT_FOLDER [NAME...]
//
// OUTPUT_FOLDER/Effects gets the effects and OUTPUT_FOLDER/Music the songs; with names, only
// those files are written. Files go through libsndfile (the platform layer's sound-file
// writer): WAV as 16-bit PCM, MP3 through LAME. The same build writes the same bytes every
// time. tools/make_sounds.sh builds this and writes data/Assets/Sounds.

#include "platform/audio/SoundFile.h"
#include "tools/sounds/Sounds.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// Turns a table of sound recipes into files: each row pairs a target file with the function that
// makes its samples. The main loop takes the rows in order, skips those not asked for, synthesises
// the rest one at a time and passes each buffer to the writer. A failed write is counted and the
// loop goes on, so one bad file does not hold back the others; the count decides the exit status.
struct SSoundFile
{
    const char* Folder;
    const char* Name;
    // Called only once its row is selected, so a run with names synthesises nothing else.
    std::function<NSynth::SBuffer()> Make;
};

std::vector<SSoundFile> AllSounds()
{
    using namespace NSynth;
    // Make takes no arguments, so a lambda binds each variant's number. Names are matched exactly,
    // extension and case included: Paint_Reload.mp3, not paint_reload.mp3.
    return {
        {"Effects", "shooting.wav", Shooting},
        {"Effects", "start_shooting.mp3", StartShooting},
        {"Effects", "paintsplutter_start.mp3", SplutterStart},
        {"Effects", "paintsplutter_loop.mp3", SplutterLoop},
        {"Effects", "gunshot1.wav", [] { return Gunshot(1); }},
        {"Effects", "gunshot2.wav", [] { return Gunshot(2); }},
        {"Effects", "gunshot3.wav", [] { return Gunshot(3); }},
        {"Effects", "splat1.wav", [] { return SplatSound(1); }},
        {"Effects", "splat2.wav", [] { return SplatSound(2); }},
        {"Effects", "splat3.wav", [] { return SplatSound(3); }},
        {"Effects", "gun_pickup.wav", GunPickup},
        {"Effects", "Paint_Reload.mp3", PaintReload},
        {"Effects", "speed.wav", Speed},
        {"Effects", "whip.mp3", Whip},
        {"Effects", "stick_move1.mp3", [] { return StickMove(1); }},
        {"Effects", "stick_move2.mp3", [] { return StickMove(2); }},
        {"Effects", "stick_move3.mp3", [] { return StickMove(3); }},
        {"Effects", "checkpoint.mp3", Checkpoint},
        {"Effects", "goal_enter.mp3", GoalEnter},
        {"Effects", "click.mp3", Click},
        {"Effects", "camera_click.wav", CameraClick},
        {"Effects", "enemy_hit.wav", EnemyHit},
        {"Effects", "footstep1.wav", [] { return Footstep(1); }},
        {"Effects", "footstep2.wav", [] { return Footstep(2); }},
        {"Effects", "land.wav", Land},
        {"Music", "titlescreen.mp3", TitleSong},
        {"Music", "song1.mp3", LevelSong},
    };
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Write(const std::filesystem::path& path, const NSynth::SBuffer& buffer)
{
    NPlatform::SDecodedSound sound;
    sound.SampleRate = NSynth::kRate;
    sound.Channels = buffer.Channels;
    // Samples are interleaved by frame, and every maker in the table ends with Normalise at 0.8 or
    // less, so the values lie within -1..1.
    sound.Samples.assign(buffer.Samples.begin(), buffer.Samples.end());
    const bool mp3 = EndsWith(path.string(), ".mp3");
    std::string error;
    // Effects at LAME's middle setting (about 160 kbit/s), songs a little smaller (about
    // 100 kbit/s): small files that still sound clean.
    const double compression = buffer.FrameCount() > NSynth::Frames(30.0) ? 0.7 : 0.5;
    // Length alone picks the compression value: the longest effect, 3 s, gets 0.5 and the 66 s
    // title song 0.7.
    if (!NPlatform::WriteSoundFile(path.string(),
                                   mp3 ? NPlatform::ESoundFileFormat::Mp3
                                       : NPlatform::ESoundFileFormat::Wav16,
                                   sound, &error, compression))
    {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Must precede the set below: without a folder argument, argv + 2 would lie past argv + argc.
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER [NAME...]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::set<std::string> only(argv + 2, argv + argc);
    // Starts with every requested name and loses each one found in the table; what remains after
    // the loop matches no sound.
    std::set<std::string> unknown = only;
    int failures = 0;
    for (const SSoundFile& file : AllSounds())
    {
        if (!only.empty() && !only.count(file.Name))
        {
            continue;
        }
        unknown.erase(file.Name);
        const std::filesystem::path folder = root / file.Folder;
        std::error_code error;
        // The error_code overload does not throw, so the run still reaches Write and the remaining
        // files.
        std::filesystem::create_directories(folder, error);
        if (!Write(folder / file.Name, file.Make()))
        {
            ++failures;
        }
    }
    for (const std::string& name : unknown)
    {
        std::fprintf(stderr, "make_sounds: no sound named %s\n", name.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
