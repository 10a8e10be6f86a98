// The game's own sounds in data/Assets/Sounds: every effect and song the game names exists
// under the name it is asked for, decodes, and fits what it stands for (short clicks and
// hits, loops that join end to start, songs of more than a minute); and the committed files
// are what the committed generator writes.

#include "platform/Paths.h"
#include "platform/audio/SoundFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
const std::string kSounds = std::string(KOV_SOURCE_DIR) + "/data/Assets/Sounds/";

enum ELoop
{
    kOneShot,
    // A continuous sound (a hiss, wind): its level is the same on both sides of the join.
    kLoop,
    // Events at uneven times (bubbles): only the join itself is checked.
    kLoopOfEvents,
};

struct SExpectedSound
{
    const char* Name;
    double MinSeconds, MaxSeconds;
    ELoop Loop;
};

// The effects the game plays by name, and those its object definitions name.
const SExpectedSound kEffects[] = {
    {"shooting.wav", 0.5, 2.0, kLoop},
    {"start_shooting.mp3", 0.1, 0.6, kOneShot},
    {"paintsplutter_start.mp3", 0.1, 0.6, kOneShot},
    {"paintsplutter_loop.mp3", 0.5, 2.0, kLoopOfEvents},
    {"gunshot1.wav", 0.05, 0.5, kOneShot},
    {"gunshot2.wav", 0.05, 0.5, kOneShot},
    {"gunshot3.wav", 0.05, 0.5, kOneShot},
    {"gun_pickup.wav", 0.2, 1.5, kOneShot},
    {"Paint_Reload.mp3", 0.2, 1.5, kOneShot},
    {"speed.wav", 0.5, 2.0, kLoop},
    {"whip.mp3", 0.1, 0.8, kOneShot},
    {"stick_move1.mp3", 0.05, 0.5, kOneShot},
    {"stick_move2.mp3", 0.05, 0.5, kOneShot},
    {"stick_move3.mp3", 0.05, 0.5, kOneShot},
    {"checkpoint.mp3", 1.5, 4.0, kOneShot},
    {"goal_enter.mp3", 1.5, 4.0, kOneShot},
    {"click.mp3", 0.01, 0.15, kOneShot},
    {"camera_click.wav", 0.05, 0.4, kOneShot},
    {"splat1.wav", 0.05, 0.5, kOneShot},
    {"splat2.wav", 0.05, 0.5, kOneShot},
    {"splat3.wav", 0.05, 0.5, kOneShot},
    {"enemy_hit.wav", 0.1, 0.6, kOneShot},
    {"footstep1.wav", 0.05, 0.3, kOneShot},
    {"footstep2.wav", 0.05, 0.3, kOneShot},
    {"land.wav", 0.1, 0.5, kOneShot},
};

const char* const kSongs[] = {"titlescreen.mp3", "song1.mp3"};

NPlatform::SDecodedSound Decode(const std::string& path)
{
    NPlatform::SDecodedSound sound;
    std::string error;
    EXPECT_TRUE(NPlatform::ReadSoundFile(path, sound, &error)) << path << ": " << error;
    return sound;
}

// The mean step between neighbouring samples of channel 0: what a seam is measured by.
double MeanStep(const NPlatform::SDecodedSound& sound)
{
    double sum = 0.0;
    const std::size_t frames = sound.Frames();
    for (std::size_t f = 1; f < frames; ++f)
    {
        sum += std::abs(sound.Samples[f * std::size_t(sound.Channels)] -
                        sound.Samples[(f - 1) * std::size_t(sound.Channels)]);
    }
    return frames > 1 ? sum / double(frames - 1) : 0.0;
}

// The RMS of channel 0 over frames [first, first + count).
double Rms(const NPlatform::SDecodedSound& sound, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t f = first; f < first + count; ++f)
    {
        const double s = sound.Samples[f * std::size_t(sound.Channels)];
        sum += s * s;
    }
    return std::sqrt(sum / double(count));
}

double Peak(const NPlatform::SDecodedSound& sound)
{
    double peak = 0.0;
    for (float s : sound.Samples)
    {
        peak = std::max(peak, double(std::abs(s)));
    }
    return peak;
}

TEST(GameSoundsTest, EveryEffectExistsUnderItsGamePathAndFitsWhatItStandsFor)
{
    for (const SExpectedSound& effect : kEffects)
    {
        // Found the way the game asks for it (the folders' case differs on disk).
        const std::string path =
            NPlatform::ResolvePath(std::string(KOV_SOURCE_DIR) + "/data/assets/sounds/effects/" +
                                   effect.Name)
                .string();
        ASSERT_TRUE(std::filesystem::exists(path)) << effect.Name;
        const NPlatform::SDecodedSound sound = Decode(path);
        const double seconds = double(sound.Frames()) / sound.SampleRate;
        EXPECT_GE(seconds, effect.MinSeconds) << effect.Name;
        EXPECT_LE(seconds, effect.MaxSeconds) << effect.Name;
        EXPECT_GT(Peak(sound), 0.3) << effect.Name << " is (nearly) silent";
        EXPECT_LE(Peak(sound), 1.0) << effect.Name;
        if (effect.Loop != kOneShot)
        {
            // The jump from the last sample back to the first is no bigger than the steps
            // inside the sound.
            const double seam =
                std::abs(sound.Samples.front() -
                         sound.Samples[(sound.Frames() - 1) * std::size_t(sound.Channels)]);
            EXPECT_LT(seam, 4.0 * MeanStep(sound) + 1e-3) << effect.Name << " clicks at its loop";
        }
        if (effect.Loop == kLoop)
        {
            // As loud just before the end as just after the start: no dip or jump in level
            // where it joins.
            const std::size_t span = std::size_t(sound.SampleRate) / 50;
            const double head = Rms(sound, 0, span);
            const double tail = Rms(sound, sound.Frames() - span, span);
            EXPECT_GT(head, 0.02) << effect.Name;
            EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0) << effect.Name;
        }
        else if (effect.Loop == kOneShot)
        {
            // A one-shot ends in silence.
            const float last = sound.Samples.back();
            EXPECT_LT(std::abs(last), 0.02f) << effect.Name;
        }
    }
}

TEST(GameSoundsTest, TheSongsAreStereoAndLastMoreThanAMinute)
{
    for (const char* song : kSongs)
    {
        const std::string path = NPlatform::ResolvePath(std::string(KOV_SOURCE_DIR) +
                                                        "/data/assets/sounds/music/" + song)
                                     .string();
        const NPlatform::SDecodedSound sound = Decode(path);
        EXPECT_EQ(sound.Channels, 2) << song;
        EXPECT_GE(double(sound.Frames()) / sound.SampleRate, 60.0) << song;
        EXPECT_GT(Peak(sound), 0.3) << song;
    }
}

TEST(GameSoundsTest, TheCommittedSoundsAreWhatTheGeneratorWrites)
{
    KovTest::CTempFolder folder;
    // A few of each kind; the WAV files byte for byte, the MP3 files (whose encoder may pick
    // other instructions on another processor) by their decoded samples.
    const std::string command = std::string(KOV_MAKE_SOUNDS) + " '" + folder.Path().string() +
                                "' shooting.wav camera_click.wav click.mp3 paintsplutter_loop.mp3";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* wav : {"shooting.wav", "camera_click.wav"})
    {
        EXPECT_EQ(KovTest::ReadFile(folder.Path() / "Effects" / wav),
                  KovTest::ReadFile(kSounds + "Effects/" + wav))
            << wav << " differs from its generator's output: run tools/make_sounds.sh";
    }
    for (const char* mp3 : {"click.mp3", "paintsplutter_loop.mp3"})
    {
        const NPlatform::SDecodedSound made = Decode((folder.Path() / "Effects" / mp3).string());
        const NPlatform::SDecodedSound committed = Decode(kSounds + "Effects/" + mp3);
        ASSERT_EQ(made.Frames(), committed.Frames()) << mp3;
        double largest = 0.0;
        for (std::size_t i = 0; i < made.Samples.size(); ++i)
        {
            largest = std::max(largest, double(std::abs(made.Samples[i] - committed.Samples[i])));
        }
        EXPECT_LT(largest, 0.01) << mp3 << " differs from its generator's output";
    }
}
} // namespace
