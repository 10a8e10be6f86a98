/*
 * Plays a set of looping 3D sources and one streamed song through direct OpenAL calls, and
 * separately times-free loads effect files into short-lived device buffers. Both classes hold
 * their own device and context in an SOutput, and OpenAL's current context is shared by the
 * process, so methods make theirs current before touching sources or buffers. A scene is built by
 * Open, moved and refilled by repeated Update calls, and taken apart by its destructor, which also
 * cleans up after an Open that stopped halfway. Effects are decoded whole, while the song passes
 * through one scratch block into a rotating queue.
 */
#include "platform/audio/RawAudioBaseline.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <deque>

namespace NPlatform
{
namespace
{
// Owns one device and its context. It has no destructor, so the owner must call Close, also after
// a failed Open, which may leave the device or context set.
struct SOutput
{
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;

    bool Open()
    {
        Device = alcOpenDevice(nullptr);
        Context = Device ? alcCreateContext(Device, nullptr) : nullptr;
        return Context && alcMakeContextCurrent(Context);
    }
    void MakeCurrent() const
    {
        if (alcGetCurrentContext() != Context)
        {
            alcMakeContextCurrent(Context);
        }
    }
    // Order matters: a context must not be current when destroyed, and a device closes only once
    // its contexts are gone. The pointers are nulled, so a second Close does nothing.
    void Close()
    {
        if (Context)
        {
            if (alcGetCurrentContext() == Context)
            {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(Context);
        }
        if (Device)
        {
            alcCloseDevice(Device);
        }
        Context = nullptr;
        Device = nullptr;
    }
};

// The whole file as 16-bit mono; empty when it cannot be read.
std::vector<short> ReadMono(const std::string& path, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        return {};
    }
    std::vector<short> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_short(file, interleaved.data(), info.frames);
    sf_close(file);
    // Sized by the frames really read, which may be fewer than the header declares; a negative
    // count gives an empty result.
    std::vector<short> mono(static_cast<std::size_t>(frames > 0 ? frames : 0));
    for (std::size_t f = 0; f < mono.size(); ++f)
    {
        int sum = 0;
        for (int c = 0; c < info.channels; ++c)
        {
            sum += interleaved[f * static_cast<std::size_t>(info.channels) +
                               static_cast<std::size_t>(c)];
        }
        // The int sum holds what a short cannot: 30000 and 20000 add up to 50000, and the mean
        // 25000 fits again.
        mono[f] = static_cast<short>(sum / info.channels);
    }
    rate = info.samplerate;
    return mono;
}
} // namespace

struct CRawAudioScene::SState
{
    SOutput Output;
    std::vector<ALuint> Sources;
    ALuint Effect = 0;
    ALuint SongSource = 0;
    std::vector<ALuint> SongBuffers;
    SNDFILE* Song = nullptr;
    SF_INFO SongInfo{};
    std::vector<short> Scratch;
    // Frames per song buffer; Scratch holds this many times the channel count, so one read can
    // never overrun it.
    std::size_t BufferFrames = 0;

    // Refills one buffer with the next block of the song and appends it to the source's queue. The
    // buffer must not be queued at the time, since OpenAL refuses new data for a buffer in use. At
    // the end of the song nothing is queued, so the buffer drops out of the rotation.
    void Queue(ALuint buffer)
    {
        const sf_count_t frames =
            sf_readf_short(Song, Scratch.data(), static_cast<sf_count_t>(BufferFrames));
        if (frames <= 0)
        {
            return;
        }
        alBufferData(buffer, SongInfo.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     Scratch.data(), static_cast<ALsizei>(frames * SongInfo.channels * 2),
                     SongInfo.samplerate);
        alSourceQueueBuffers(SongSource, 1, &buffer);
    }
};

CRawAudioScene::CRawAudioScene() : State_(std::make_unique<SState>()) {}

// Sources go before buffers, because OpenAL will not delete a buffer still attached to a source.
// The context must outlive both, so the output closes last. Without a context, Open got no further
// than the output and nothing else exists to free.
CRawAudioScene::~CRawAudioScene()
{
    SState& s = *State_;
    if (!s.Output.Context)
    {
        s.Output.Close();
        return;
    }
    s.Output.MakeCurrent();
    for (ALuint source : s.Sources)
    {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!s.Sources.empty())
    {
        alDeleteSources(static_cast<ALsizei>(s.Sources.size()), s.Sources.data());
    }
    if (s.SongSource)
    {
        alSourceStop(s.SongSource);
        alSourcei(s.SongSource, AL_BUFFER, 0);
        alDeleteSources(1, &s.SongSource);
    }
    if (!s.SongBuffers.empty())
    {
        alDeleteBuffers(static_cast<ALsizei>(s.SongBuffers.size()), s.SongBuffers.data());
    }
    if (s.Effect)
    {
        alDeleteBuffers(1, &s.Effect);
    }
    if (s.Song)
    {
        sf_close(s.Song);
    }
    s.Output.Close();
}

bool CRawAudioScene::Open(const std::string& effectPath, int sourceCount,
                          const std::string& songPath, int buffers, float bufferSeconds)
{
    SState& s = *State_;
    if (!s.Output.Open())
    {
        return false;
    }
    // With the reference distance 20 and rolloff 1 set below, gain is 20 / (20 + distance - 20):
    // full up to 20 units, one half at 40, and no lower beyond 10000.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // A factor of zero keeps the velocities given to Update from shifting the pitch.
    alDopplerFactor(0.0f);
    int rate = 0;
    const std::vector<short> mono = ReadMono(effectPath, rate);
    if (mono.empty())
    {
        return false;
    }
    alGenBuffers(1, &s.Effect);
    alBufferData(s.Effect, AL_FORMAT_MONO16, mono.data(),
                 static_cast<ALsizei>(mono.size() * sizeof(short)), rate);
    s.Sources.assign(static_cast<std::size_t>(sourceCount), 0);
    alGenSources(sourceCount, s.Sources.data());
    for (ALuint source : s.Sources)
    {
        alSourcef(source, AL_REFERENCE_DISTANCE, 20.0f);
        alSourcef(source, AL_MAX_DISTANCE, 10000.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(s.Effect));
        alSourcePlay(source);
    }
    s.Song = sf_open(songPath.c_str(), SFM_READ, &s.SongInfo);
    if (!s.Song)
    {
        return false;
    }
    // At 44100 Hz, 0.25 seconds make 11025 frames; in stereo that is 22050 samples of scratch and
    // 44100 bytes per buffer.
    s.BufferFrames =
        static_cast<std::size_t>(bufferSeconds * static_cast<float>(s.SongInfo.samplerate));
    s.Scratch.resize(s.BufferFrames * static_cast<std::size_t>(s.SongInfo.channels));
    alGenSources(1, &s.SongSource);
    // Relative to the listener and without rolloff, the song keeps its level wherever the listener
    // moves.
    alSourcei(s.SongSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s.SongSource, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(s.SongSource, AL_GAIN, 0.4f);
    s.SongBuffers.assign(static_cast<std::size_t>(buffers), 0);
    alGenBuffers(buffers, s.SongBuffers.data());
    for (ALuint buffer : s.SongBuffers)
    {
        s.Queue(buffer);
    }
    alSourcePlay(s.SongSource);
    // OpenAL keeps the first error until it is read, so this one check covers the calls above.
    return alGetError() == AL_NO_ERROR;
}

void CRawAudioScene::Update(const SSoundVector& listenerPosition,
                            const SSoundVector& listenerForward, const SSoundVector& listenerUp,
                            const std::vector<SSoundVector>& positions,
                            const std::vector<SSoundVector>& velocities)
{
    SState& s = *State_;
    s.Output.MakeCurrent();
    alListener3f(AL_POSITION, listenerPosition.X, listenerPosition.Y, -listenerPosition.Z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {listenerForward.X, listenerForward.Y, -listenerForward.Z,
                                    listenerUp.X,      listenerUp.Y,      -listenerUp.Z};
    alListenerfv(AL_ORIENTATION, orientation);
    // Stops at the shorter of sources and positions; velocities must reach as far as this loop
    // does.
    for (std::size_t i = 0; i < s.Sources.size() && i < positions.size(); ++i)
    {
        ALint state = 0;
        alGetSourcei(s.Sources[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
        {
            continue;
        }
        alSource3f(s.Sources[i], AL_POSITION, positions[i].X, positions[i].Y, -positions[i].Z);
        alSource3f(s.Sources[i], AL_VELOCITY, velocities[i].X, velocities[i].Y, -velocities[i].Z);
    }
    ALint processed = 0;
    alGetSourcei(s.SongSource, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers come off the queue oldest first, and each is refilled at once to go to the
    // back.
    while (processed-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.SongSource, 1, &buffer);
        s.Queue(buffer);
    }
    ALint state = 0;
    alGetSourcei(s.SongSource, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs dry between updates, and queuing more does not
    // restart it.
    if (state == AL_STOPPED)
    {
        alSourcePlay(s.SongSource);
    }
}

// Undoes the z negation of Update. The index is used as it is, so it must lie within the source
// count given to Open.
SSoundVector CRawAudioScene::GetSourcePosition(int source) const
{
    const SState& s = *State_;
    s.Output.MakeCurrent();
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(s.Sources[static_cast<std::size_t>(source)], AL_POSITION, &x, &y, &z);
    return {x, y, -z};
}

int CRawAudioScene::CountPlaying() const
{
    const SState& s = *State_;
    s.Output.MakeCurrent();
    int playing = 0;
    for (ALuint source : s.Sources)
    {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        playing += state == AL_PLAYING;
    }
    ALint state = 0;
    alGetSourcei(s.SongSource, AL_SOURCE_STATE, &state);
    return playing + (state == AL_PLAYING);
}

struct CRawEffectLoader::SState
{
    SOutput Output;
};

CRawEffectLoader::CRawEffectLoader() : State_(std::make_unique<SState>()) {}

CRawEffectLoader::~CRawEffectLoader()
{
    State_->Output.Close();
}

bool CRawEffectLoader::Open()
{
    return State_->Output.Open();
}

// Needs a successful Open first, as it only makes the existing context current. The first file
// that yields no frames ends the run with 0, dropping the count so far; an empty list gives 0 too.
std::uint64_t CRawEffectLoader::LoadAll(const std::vector<std::string>& paths)
{
    State_->Output.MakeCurrent();
    std::uint64_t frames = 0;
    for (const std::string& path : paths)
    {
        int rate = 0;
        const std::vector<short> mono = ReadMono(path, rate);
        if (mono.empty())
        {
            return 0;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, mono.data(),
                     static_cast<ALsizei>(mono.size() * sizeof(short)), rate);
        // Freed within the loop, so only one device buffer exists at a time.
        alDeleteBuffers(1, &buffer);
        frames += mono.size();
    }
    return frames;
}
} // namespace NPlatform
