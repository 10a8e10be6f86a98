#pragma once
// Sound files through libsndfile: WAV, MP3, OGG, FLAC and the other formats it knows.
// CSoundFileReader decodes a file piece by piece (a stream gives each play its own reader);
// WriteSoundFile writes samples to WAV or MP3 (the game's sound generator and the tests).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
class CSoundFileReader
{
public:
    CSoundFileReader();
    ~CSoundFileReader();
    CSoundFileReader(const CSoundFileReader&) = delete;
    CSoundFileReader& operator=(const CSoundFileReader&) = delete;

    // Opens the file (an on-disk path); false with Error() saying why.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return Error_; }

    int SampleRate() const { return SampleRate_; }
    int Channels() const { return Channels_; }
    // The frame count the file declares (a guess for some compressed formats: read until
    // Read returns less than asked).
    std::uint64_t DeclaredFrames() const { return DeclaredFrames_; }

    // Reads up to frames sample frames, interleaved; returns the frames read (0 at the end
    // or on a decoding error). Values outside -1..1 are clipped.
    std::size_t Read(std::int16_t* interleaved, std::size_t frames);
    std::size_t Read(float* interleaved, std::size_t frames);
    // Back to the first frame.
    bool Rewind();

private:
    struct SFile;
    std::unique_ptr<SFile> File_;
    std::string Error_;
    int SampleRate_ = 0;
    int Channels_ = 0;
    std::uint64_t DeclaredFrames_ = 0;
};

// A whole file decoded: interleaved samples.
struct SDecodedSound
{
    int SampleRate = 0;
    int Channels = 0;
    std::vector<float> Samples;

    std::size_t Frames() const
    {
        return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
    }
};

// Reads the whole file; false with the reason in error.
bool ReadSoundFile(const std::string& path, SDecodedSound& sound, std::string* error = nullptr);

enum class ESoundFileFormat
{
    // 16-bit PCM WAV.
    Wav16,
    // MPEG layer III (through LAME); quality 0 (largest) .. 1 (smallest).
    Mp3,
};

// Writes interleaved samples (-1..1); false with the reason in error.
bool WriteSoundFile(const std::string& path, ESoundFileFormat format, const SDecodedSound& sound,
                    std::string* error = nullptr, double mp3Compression = 0.5);

// Mixes interleaved frames of several channels down to one (the mean of the channels).
void MixDownToMono(const std::int16_t* interleaved, int channels, std::size_t frames,
                   std::int16_t* mono);
} // namespace NPlatform
