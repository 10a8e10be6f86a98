/*
 * Wraps libsndfile for reading sound files in pieces or whole, writing them, and averaging
 * channels to mono. A reader is opened, read until it returns fewer frames than asked, and may be
 * rewound or opened again on another file. Whole-file reading is built on that same reader, so it
 * accepts the same layouts and reports the same reasons on failure. Failures come back as false
 * with a text, not as exceptions from libsndfile.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace NPlatform
{
// Defined here so that the header needs no libsndfile types.
struct CSoundFileReader::SFile
{
    SNDFILE* Handle = nullptr;
};

namespace
{
// Frames read per call while decoding a whole file.
constexpr std::size_t kChunkFrames = 4096;

// Must run right after the failed sf_open: with a null handle, sf_strerror describes the latest
// open failure. The path checks come first because they give plainer reasons, and their error_code
// forms do not throw.
std::string WhyUnopenable(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        return "file not found";
    }
    if (std::filesystem::is_directory(path, error))
    {
        return "is a folder";
    }
    return sf_strerror(nullptr);
}
} // namespace

CSoundFileReader::CSoundFileReader() = default;

CSoundFileReader::~CSoundFileReader()
{
    Close();
}

// Drops any file already open, so after a failure the reader is closed and its rate and channels
// are zero.
bool CSoundFileReader::Open(const std::string& path)
{
    Close();
    Error_.clear();
    SF_INFO info{};
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle)
    {
        Error_ = WhyUnopenable(path);
        return false;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 ||
        info.samplerate > 384000)
    {
        sf_close(handle);
        Error_ = "unsupported layout (" + std::to_string(info.channels) + " channels at " +
                 std::to_string(info.samplerate) + " Hz)";
        return false;
    }
    // Float sources (MP3 decodes to float) are clipped instead of wrapping round.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // From here File_ owns the handle and Close frees it; the rejection above had to close it by
    // hand.
    File_ = std::make_unique<SFile>();
    File_->Handle = handle;
    SampleRate_ = info.samplerate;
    Channels_ = info.channels;
    DeclaredFrames_ = info.frames > 0 ? static_cast<std::uint64_t>(info.frames) : 0;
    return true;
}

// Leaves Error_ alone, so the reason for a failed Open stays readable.
void CSoundFileReader::Close()
{
    if (File_)
    {
        sf_close(File_->Handle);
        File_.reset();
    }
    SampleRate_ = Channels_ = 0;
    DeclaredFrames_ = 0;
}

bool CSoundFileReader::IsOpen() const
{
    return File_ != nullptr;
}

std::size_t CSoundFileReader::Read(std::int16_t* interleaved, std::size_t frames)
{
    if (!File_ || frames == 0)
    {
        return 0;
    }
    const sf_count_t read =
        sf_readf_short(File_->Handle, interleaved, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

std::size_t CSoundFileReader::Read(float* interleaved, std::size_t frames)
{
    if (!File_ || frames == 0)
    {
        return 0;
    }
    const sf_count_t read =
        sf_readf_float(File_->Handle, interleaved, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

// sf_seek returns the new frame position or -1, so 0 means success.
bool CSoundFileReader::Rewind()
{
    return File_ && sf_seek(File_->Handle, 0, SEEK_SET) == 0;
}

bool ReadSoundFile(const std::string& path, SDecodedSound& sound, std::string* error)
{
    CSoundFileReader reader;
    if (!reader.Open(path))
    {
        if (error)
        {
            *error = reader.Error();
        }
        return false;
    }
    sound.SampleRate = reader.SampleRate();
    sound.Channels = reader.Channels();
    sound.Samples.clear();
    const auto channels = static_cast<std::size_t>(reader.Channels());
    std::size_t frames = 0;
    // Grows the samples by one chunk per pass and stops at a short read. A file of 10000 frames
    // reads 4096, 4096 and 1808; one of exactly 8192 needs a third read that returns 0.
    for (;;)
    {
        sound.Samples.resize((frames + kChunkFrames) * channels);
        const std::size_t read =
            reader.Read(sound.Samples.data() + frames * channels, kChunkFrames);
        frames += read;
        if (read < kChunkFrames)
        {
            break;
        }
    }
    // Cuts off the unused tail of the last chunk: 12288 frames of room shrink to 10000 in that
    // example.
    sound.Samples.resize(frames * channels);
    return true;
}

bool WriteSoundFile(const std::string& path, ESoundFileFormat format, const SDecodedSound& sound,
                    std::string* error, double mp3Compression)
{
    // Returns false itself, so each failure can store its reason and leave in one statement.
    auto fail = [&](const std::string& why)
    {
        if (error)
        {
            *error = why;
        }
        return false;
    };
    if (sound.Channels < 1 || sound.SampleRate < 1000)
    {
        return fail("no channels or no sample rate");
    }
    SF_INFO info{};
    info.samplerate = sound.SampleRate;
    info.channels = sound.Channels;
    info.format = format == ESoundFileFormat::Mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)
                                                  : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!handle)
    {
        return fail(sf_strerror(nullptr));
    }
    if (format == ESoundFileFormat::Mp3)
    {
        // Both MP3 settings must be in place before the first samples are written. A level outside
        // 0..1 is clamped, so 1.7 acts as 1.
        double level = std::clamp(mp3Compression, 0.0, 1.0);
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(handle, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        sf_command(handle, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    // Samples outside -1..1 are clipped, not wrapped round.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(sound.Frames());
    const sf_count_t written = sf_writef_float(handle, sound.Samples.data(), frames);
    // The text is copied before sf_close, after which the handle is no longer valid. A write error
    // takes precedence over a closing error, and the file is closed either way.
    const std::string why = written == frames ? std::string() : sf_strerror(handle);
    if (sf_close(handle) != 0 && why.empty())
    {
        return fail("closing the file failed");
    }
    return why.empty() ? true : fail(why);
}

// Needs at least one channel, as the sum is divided by it. The division cuts towards zero: samples
// -2 and -1 give -1. The int sum keeps loud channels from overflowing before the division.
void MixDownToMono(const std::int16_t* interleaved, int channels, std::size_t frames,
                   std::int16_t* mono)
{
    for (std::size_t f = 0; f < frames; ++f)
    {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
        {
            sum +=
                interleaved[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        mono[f] = static_cast<std::int16_t>(sum / channels);
    }
}
} // namespace NPlatform
