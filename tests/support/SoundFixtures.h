#pragma once
// Sound files made for a test (through the platform layer's writer), and what the tests ask
// of recorded output: how loud a stretch of it is at one frequency.

#include "platform/audio/SoundFile.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

namespace KovTest
{
// A sine tone of the given length; stereo files carry it on both channels.
inline bool WriteTone(const std::filesystem::path& path, double hz, double seconds,
                      int channels = 1, int rate = 44100, float amplitude = 0.5f)
{
    std::filesystem::create_directories(path.parent_path());
    NPlatform::SDecodedSound sound;
    sound.SampleRate = rate;
    sound.Channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    sound.Samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
    {
        const float s =
            amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * double(f) / rate));
        for (int c = 0; c < channels; ++c)
        {
            sound.Samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = s;
        }
    }
    const bool mp3 = path.extension() == ".mp3";
    return NPlatform::WriteSoundFile(
        path.string(), mp3 ? NPlatform::ESoundFileFormat::Mp3 : NPlatform::ESoundFileFormat::Wav16,
        sound);
}

// The amplitude of the hz component in frames [first, first + count) of channel 0
// (Goertzel's algorithm): about the tone's amplitude where it plays, near 0 elsewhere.
inline double ToneLevel(const NPlatform::SDecodedSound& sound, double hz, std::size_t first,
                        std::size_t count)
{
    const double w = 2.0 * M_PI * hz / sound.SampleRate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    const std::size_t end = std::min(first + count, sound.Frames());
    for (std::size_t f = first; f < end; ++f)
    {
        const double s = sound.Samples[f * static_cast<std::size_t>(sound.Channels)] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return end > first ? 2.0 * std::sqrt(std::max(power, 0.0)) / double(end - first) : 0.0;
}

// Polls the condition every 10 ms until it holds or the timeout passes.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace KovTest
