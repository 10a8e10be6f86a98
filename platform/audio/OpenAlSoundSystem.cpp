// The sound system on OpenAL Soft. Each channel is one OpenAL source of a fixed pool. An
// effect is one buffer decoded at creation; a stream gives each play its own file reader and
// a ring of buffers that Update refills. Stale channel handles are caught by the slots'
// generations (ChannelSlots.h).

#include "platform/audio/ChannelSlots.h"
#include "platform/audio/DeviceSpace.h"
#include "platform/audio/SoundFile.h"
#include "platform/audio/SoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace NPlatform
{
namespace
{
// Beyond this distance a 3D sound gets no quieter (the clamp of the inverse-clamped model).
constexpr float kMaxDistance = 10000.0f;
// Frames decoded per read while a whole effect is loaded.
constexpr std::size_t kDecodeChunkFrames = 4096;

// Cuts at the last slash of either kind, so "a/b\c.wav" gives "c.wav"; a path without one is
// returned whole.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Anything but 1 counts as stereo, so callers must have brought the channel count down to 1 or 2
// first; CreateSound and CreateStream do so before they store it.
ALenum FormatFor(int channels)
{
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// Exact comparison, with no tolerance: even the smallest move counts as different and is sent to
// the device.
bool Same(const SSoundVector& a, const SSoundVector& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// Only the loop flag matters: with it the count is -1 (for ever), with kSoundLoopOff or neither
// flag it is 0 (one pass).
int LoopCountOf(unsigned mode)
{
    return (mode & kSoundLoopNormal) ? -1 : 0;
}

// What a sound needs in order to be played: decoded samples in a device buffer for an effect, or
// just the path and layout for a stream. It holds no playback state, so several channels can play
// the same sound at once.
class COpenAlSound final : public ISound
{
public:
    Result GetName(char* buffer, int size) const override
    {
        if (!buffer || size <= 0)
        {
            return kErrInvalidCall;
        }
        // Leaves room for the terminating NUL and cuts longer names: with size 5, "steps.wav"
        // comes out as "step".
        const std::size_t count = std::min(Name.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, Name.data(), count);
        buffer[count] = '\0';
        return kOk;
    }
    Result GetLength(unsigned& milliseconds) const override
    {
        // The product is taken in 64 bits before the division, which rounds down: 66150 frames at
        // 44100 Hz give 1500 ms.
        milliseconds = static_cast<unsigned>(Frames * 1000 / static_cast<std::uint64_t>(Rate));
        return kOk;
    }
    std::uint64_t GetLengthFrames() const override { return Frames; }
    int GetSampleRate() const override { return Rate; }
    // Changes the count that later plays start with. Channels already playing keep the copy
    // PlaySound took and are changed through ChannelSetLoopCount.
    Result SetLoopCount(int count) override
    {
        // Just -1 (for ever) and 0 (once) are supported, since a source's AL_LOOPING is a plain
        // on/off switch and cannot count passes.
        if (count < -1 || count > 0)
        {
            return kErrNotSupported;
        }
        LoopCount = count;
        return kOk;
    }
    int GetLoopCount() const override { return LoopCount; }
    bool IsStream() const override { return Stream; }

    std::string Name;
    std::string Path;
    // For an effect the frames really decoded, for a stream the number the file declares.
    std::uint64_t Frames = 0;
    int Rate = 0;
    int Channels = 0;
    int LoopCount = 0;
    bool Stream = false;
    bool Is3D = false;
    // Stays 0 for a stream, whose buffers belong to each play instead.
    ALuint Buffer = 0;
};

// One play of a stream: its own reader and the buffers it keeps queued.
struct SStreamPlayback
{
    CSoundFileReader Reader;
    // Every buffer generated for this play, kept so that Retire can delete them all; Free lists
    // those not queued on the source at the moment.
    std::vector<ALuint> Buffers;
    std::vector<ALuint> Free;
    // Frames in each queued buffer, oldest first: a ring as long as the buffer count, so that
    // refilling allocates nothing.
    std::vector<std::size_t> QueuedFrames;
    // Index of the oldest entry of QueuedFrames; QueueCount entries follow it, wrapping round. The
    // entries must stay in the same order as the buffers on the source's queue.
    std::size_t QueueHead = 0;
    std::size_t QueueCount = 0;
    std::vector<std::int16_t> Scratch;
    std::size_t BufferFrames = 0;
    ALenum Format = AL_FORMAT_STEREO16;
    // Frames of the buffers already played and taken off the queue.
    std::uint64_t FramesDone = 0;
    bool EndOfFile = false;

    void PushQueued(std::size_t frames)
    {
        // With 3 buffers, head 2 and count 2, the new entry lands at (2 + 2) % 3 = 1. It cannot
        // overwrite a live entry, because a buffer is queued only after it came from Free.
        QueuedFrames[(QueueHead + QueueCount) % QueuedFrames.size()] = frames;
        ++QueueCount;
    }
    std::size_t PopQueued()
    {
        // Needs a non-empty queue. ServiceStream calls it once for each buffer it unqueues, and
        // OpenAL hands those back oldest first, as this ring does.
        const std::size_t frames = QueuedFrames[QueueHead];
        QueueHead = (QueueHead + 1) % QueuedFrames.size();
        --QueueCount;
        return frames;
    }
};

struct SChannelState
{
    // Not owned. ReleaseSound retires every channel that uses a sound before destroying it, so
    // this never dangles while the slot is in use.
    COpenAlSound* Sound = nullptr;
    int LoopCount = 0;
    float Volume = 1.0f;
    bool Paused = false;
    // Position and velocity as last handed to the device (Placed once they were).
    bool Placed = false;
    SSoundVector Position, Velocity;
    std::unique_ptr<SStreamPlayback> Stream;
};

// Slots_, Sources_ and Channels_ run in parallel: one slot number picks the bookkeeping, the
// OpenAL source and the play's state. PlaySound takes a slot and sets up all three, Update notices
// ends and feeds the streams, and Retire is the single way a slot is given back. Init must succeed
// before sounds can be created or played.
class COpenAlSoundSystem final : public ISoundSystem
{
public:
    explicit COpenAlSoundSystem(SStreamQueue queue) : Queue_(queue)
    {
        // At least two buffers, so that one can play while another is refilled, and at least a
        // hundredth of a second in each.
        Queue_.Buffers = std::max(Queue_.Buffers, 2);
        Queue_.BufferSeconds = std::max(Queue_.BufferSeconds, 0.01f);
    }

    ~COpenAlSoundSystem() override
    {
        if (!Context_)
        {
            return;
        }
        MakeCurrent();
        // Channels go first: OpenAL refuses to delete a buffer that is still attached to a source,
        // and Retire detaches it. Then follow the effects' buffers, the sources, the context and
        // last the device.
        for (int slot = 0; slot < Slots_.Count(); ++slot)
        {
            if (Slots_.InUse(slot))
            {
                Retire(slot);
            }
        }
        for (const std::unique_ptr<COpenAlSound>& sound : Sounds_)
        {
            if (sound->Buffer)
            {
                alDeleteBuffers(1, &sound->Buffer);
            }
        }
        Sounds_.clear();
        if (!Sources_.empty())
        {
            alDeleteSources(static_cast<ALsizei>(Sources_.size()), Sources_.data());
        }
        // A context should not be current when it is destroyed; another system's current context
        // is left as it is.
        if (alcGetCurrentContext() == Context_)
        {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(Context_);
        alcCloseDevice(Device_);
    }

    Result Init(int channelCount) override
    {
        // A system that already has its context cannot be initialised again.
        if (Context_ || channelCount < 1)
        {
            return kErrInvalidCall;
        }
        Device_ = alcOpenDevice(nullptr);
        if (!Device_)
        {
            return kErrSound;
        }
        Context_ = alcCreateContext(Device_, nullptr);
        if (!Context_ || !alcMakeContextCurrent(Context_))
        {
            // Undoes the partial set-up and nulls both pointers, so that the destructor finds
            // nothing to free and Init may be tried again.
            if (Context_)
            {
                alcDestroyContext(Context_);
                Context_ = nullptr;
            }
            alcCloseDevice(Device_);
            Device_ = nullptr;
            return kErrSound;
        }
        // OpenAL keeps the first error until it is read. Clearing it here makes the check below
        // speak for alGenSources alone.
        alGetError();
        Sources_.assign(static_cast<std::size_t>(channelCount), 0);
        alGenSources(channelCount, Sources_.data());
        if (alGetError() != AL_NO_ERROR)
        {
            Sources_.clear();
            return kErrSound;
        }
        Slots_.Reset(channelCount);
        Channels_.clear();
        Channels_.resize(static_cast<std::size_t>(channelCount));
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return kOk;
    }

    Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override
    {
        if (!Context_ || distanceFactor <= 0.0f || rolloffScale < 0.0f || dopplerScale < 0.0f)
        {
            return kErrInvalidCall;
        }
        MakeCurrent();
        alDopplerFactor(dopplerScale);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // The distance factor serves as the reference distance: up to it a 3D sound plays at full
        // gain. PlaySound gives both values to each 3D sound it starts.
        MinDistance_ = distanceFactor;
        Rolloff_ = rolloffScale;
        for (int slot = 0; slot < Slots_.Count(); ++slot)
        {
            // Sounds already playing are updated too. Those that are not 3D are passed over,
            // because their rolloff must stay 0.
            if (Slots_.InUse(slot) && State(slot).Sound->Is3D)
            {
                ApplyDistance(Source(slot));
            }
        }
        return kOk;
    }

    Result CreateSound(const std::string& path, unsigned mode, ISound** sound) override
    {
        if (!Context_ || !sound)
        {
            return kErrInvalidCall;
        }
        CSoundFileReader reader;
        if (!reader.Open(path))
        {
            // The reader tells a missing file by this exact text; if the wording there changes,
            // this comparison must change with it, or missing files are reported as invalid data.
            return reader.Error() == "file not found" ? kErrNotFound : kErrInvalidData;
        }
        const int fileChannels = reader.Channels();
        const bool is3D = (mode & kSound3D) != 0;
        // OpenAL places only mono sounds; 2D sounds keep stereo.
        const int channels = (is3D || fileChannels > 2) ? 1 : fileChannels;
        std::vector<std::int16_t> chunk(kDecodeChunkFrames *
                                        static_cast<std::size_t>(fileChannels));
        std::vector<std::int16_t> samples;
        // The declared length is just a hint for reserving, capped at 28,800,000 frames (ten
        // minutes at 48 kHz) so that a wrong header cannot ask for a huge block. Longer sounds
        // still load, as the vector grows.
        samples.reserve(std::min<std::uint64_t>(reader.DeclaredFrames(), 48000u * 600u) *
                        static_cast<std::size_t>(channels));
        for (;;)
        {
            const std::size_t read = reader.Read(chunk.data(), kDecodeChunkFrames);
            const std::size_t start = samples.size();
            if (channels == fileChannels)
            {
                samples.insert(samples.end(), chunk.begin(),
                               chunk.begin() + static_cast<std::ptrdiff_t>(read * channels));
            }
            else
            {
                samples.resize(start + read);
                MixDownToMono(chunk.data(), fileChannels, read, samples.data() + start);
            }
            // A read that comes back short marks the end, so a file of exactly 4096 frames takes a
            // second read, which returns 0.
            if (read < kDecodeChunkFrames)
            {
                break;
            }
        }
        if (samples.empty())
        {
            return kErrInvalidData;
        }
        MakeCurrent();
        auto made = std::make_unique<COpenAlSound>();
        made->Name = BaseName(path);
        made->Path = path;
        made->Rate = reader.SampleRate();
        made->Channels = channels;
        // Counted from what was decoded, not from the header, so length and position agree with
        // the samples the device holds.
        made->Frames = samples.size() / static_cast<std::size_t>(channels);
        made->LoopCount = LoopCountOf(mode);
        made->Is3D = is3D;
        // Drops any older error so that the check after the upload covers just these two calls.
        alGetError();
        alGenBuffers(1, &made->Buffer);
        alBufferData(made->Buffer, FormatFor(channels), samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), made->Rate);
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &made->Buffer);
            return kErrSound;
        }
        *sound = made.get();
        // From here Sounds_ owns the sound and the caller's pointer is a borrowed one, valid until
        // ReleaseSound or the end of the system.
        Sounds_.push_back(std::move(made));
        return kOk;
    }

    Result CreateStream(const std::string& path, unsigned mode, ISound** sound) override
    {
        if (!Context_ || !sound)
        {
            return kErrInvalidCall;
        }
        // Opened once here to check the file and learn its layout; each play opens its own.
        CSoundFileReader reader;
        if (!reader.Open(path))
        {
            return reader.Error() == "file not found" ? kErrNotFound : kErrInvalidData;
        }
        // Streams are not decoded up front, so the declared length is the only one there is;
        // without it neither length nor position could be told.
        if (reader.DeclaredFrames() == 0)
        {
            return kErrInvalidData;
        }
        auto made = std::make_unique<COpenAlSound>();
        made->Name = BaseName(path);
        made->Path = path;
        made->Rate = reader.SampleRate();
        // 0 marks a file with more than two channels, which is refused below: the stream path
        // decodes straight into its queue buffers and has no step that mixes down.
        made->Channels = reader.Channels() > 2 ? 0 : reader.Channels();
        if (made->Channels == 0)
        {
            return kErrNotSupported;
        }
        made->Frames = reader.DeclaredFrames();
        made->LoopCount = LoopCountOf(mode);
        made->Stream = true;
        // OpenAL does not place stereo, so a stereo stream asked for as 3D is played unplaced and
        // ChannelSet3DAttributes refuses it.
        made->Is3D = (mode & kSound3D) != 0 && made->Channels == 1;
        *sound = made.get();
        Sounds_.push_back(std::move(made));
        return kOk;
    }

    Result ReleaseSound(ISound* sound) override
    {
        // The pointer is compared, never followed, so null or another system's sound ends in
        // kErrInvalidCall.
        auto found =
            std::find_if(Sounds_.begin(), Sounds_.end(),
                         [&](const std::unique_ptr<COpenAlSound>& s) { return s.get() == sound; });
        if (found == Sounds_.end())
        {
            return kErrInvalidCall;
        }
        MakeCurrent();
        // Channels playing this sound are ended first: their state points at it, and an effect's
        // buffer cannot be deleted while a source holds it.
        for (int slot = 0; slot < Slots_.Count(); ++slot)
        {
            if (Slots_.InUse(slot) && State(slot).Sound == sound)
            {
                Retire(slot);
            }
        }
        if ((*found)->Buffer)
        {
            alDeleteBuffers(1, &(*found)->Buffer);
        }
        Sounds_.erase(found);
        return kOk;
    }

    Result PlaySound(int channelIndex, ISound* sound, bool paused, CChannel* channel) override
    {
        // Cleared before any check, so after a failure the caller holds a null handle and not one
        // from an earlier play.
        if (channel)
        {
            *channel = CChannel();
        }
        COpenAlSound* own = Own(sound);
        if (!Context_ || !own || channelIndex != kFreeChannel)
        {
            return kErrInvalidCall;
        }
        MakeCurrent();
        int slot = Slots_.Acquire();
        if (slot < 0)
        {
            // All slots look taken, but some sounds may have ended since the last Update; those
            // are collected before giving up. A sound still playing is never cut off for a new
            // one.
            RetireEnded();
            slot = Slots_.Acquire();
        }
        if (slot < 0)
        {
            return kErrSound;
        }
        SChannelState& state = State(slot);
        state = SChannelState();
        state.Sound = own;
        state.LoopCount = own->LoopCount;
        state.Paused = paused;
        const ALuint source = Source(slot);
        // Sources are reused and keep their properties, so everything an earlier play may have
        // changed is set again. The rewind comes first because OpenAL rejects a change of
        // AL_BUFFER on a playing or paused source.
        alSourceRewind(source);
        alSourcei(source, AL_BUFFER, 0);
        alSourcef(source, AL_GAIN, 1.0f);
        alSourcef(source, AL_PITCH, 1.0f);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        // A sound that is not 3D sits at the origin relative to the listener, so it moves along
        // with it; together with a rolloff of 0, distance has no effect on it.
        alSourcei(source, AL_SOURCE_RELATIVE, own->Is3D ? AL_FALSE : AL_TRUE);
        if (own->Is3D)
        {
            ApplyDistance(source);
        }
        else
        {
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        }
        if (own->Stream)
        {
            if (!StartStream(state, source))
            {
                // Gives back the slot and whatever buffers the stream had already generated.
                Retire(slot);
                return kErrInvalidData;
            }
        }
        else
        {
            alSourcei(source, AL_LOOPING, state.LoopCount == -1 ? AL_TRUE : AL_FALSE);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(own->Buffer));
        }
        // A sound started paused stays in the state AL_INITIAL. That is not AL_STOPPED, so Update
        // does not take it for one that has ended.
        if (!paused)
        {
            alSourcePlay(source);
        }
        if (channel)
        {
            *channel = CChannel(this, Slots_.IdOf(slot));
        }
        return kOk;
    }

    Result Set3DListenerAttributes(int listener, const SSoundVector* position,
                                   const SSoundVector* velocity, const SSoundVector* forward,
                                   const SSoundVector* up) override
    {
        // There is one listener, index 0. Each null pointer below leaves that attribute as it was.
        if (!Context_ || listener != 0)
        {
            return kErrInvalidCall;
        }
        MakeCurrent();
        if (position)
        {
            const SSoundVector p = ToDeviceSpace(*position);
            alListener3f(AL_POSITION, p.X, p.Y, p.Z);
        }
        if (velocity)
        {
            const SSoundVector v = ToDeviceSpace(*velocity);
            alListener3f(AL_VELOCITY, v.X, v.Y, v.Z);
        }
        if (forward || up)
        {
            // AL_ORIENTATION takes forward and up in one call, so the half not given comes from
            // the stored array. A game forward of (0, 0, 1) is stored as (0, 0, -1).
            if (forward)
            {
                const SSoundVector f = ToDeviceSpace(*forward);
                Orientation_[0] = f.X, Orientation_[1] = f.Y, Orientation_[2] = f.Z;
            }
            if (up)
            {
                const SSoundVector u = ToDeviceSpace(*up);
                Orientation_[3] = u.X, Orientation_[4] = u.Y, Orientation_[5] = u.Z;
            }
            alListenerfv(AL_ORIENTATION, Orientation_);
        }
        return kOk;
    }

    Result Update() override
    {
        if (!Context_)
        {
            return kErrInvalidCall;
        }
        MakeCurrent();
        for (int slot = 0; slot < Slots_.Count(); ++slot)
        {
            if (!Slots_.InUse(slot))
            {
                continue;
            }
            // For a stream a stopped source may just have run out of queued buffers, so
            // ServiceStream decides; for an effect, stopped means ended.
            if (State(slot).Stream)
            {
                ServiceStream(slot);
            }
            else if (SourceState(slot) == AL_STOPPED)
            {
                Retire(slot);
            }
        }
        return kOk;
    }

    bool ChannelIsPlaying(SChannelId id) override { return Live(id) >= 0; }

    bool ChannelGetPaused(SChannelId id) override
    {
        const int slot = Live(id);
        return slot >= 0 && State(slot).Paused;
    }

    int ChannelGetLoopCount(SChannelId id) override
    {
        const int slot = Live(id);
        return slot >= 0 ? State(slot).LoopCount : 0;
    }

    unsigned ChannelGetPosition(SChannelId id) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return 0;
        }
        const SChannelState& state = State(slot);
        ALint offset = 0;
        // On a stream the offset counts from the oldest buffer still queued, played ones included,
        // so adding FramesDone counts no frame twice.
        alGetSourcei(Source(slot), AL_SAMPLE_OFFSET, &offset);
        std::uint64_t frames = static_cast<std::uint64_t>(std::max(offset, 0));
        if (state.Stream)
        {
            // Everything played since the start, the buffers taken off the queue included;
            // a looping stream counts into its current pass.
            frames += state.Stream->FramesDone;
            if (state.Sound->Frames > 0)
            {
                // For a looping stream of 441000 frames at 44100 Hz, 440000 frames done plus an
                // offset of 5410 make 445410, which is 4410 into the pass, or 100 ms. Without
                // looping the position is held at the declared length.
                frames = state.LoopCount == -1 ? frames % state.Sound->Frames
                                               : std::min(frames, state.Sound->Frames);
            }
        }
        return static_cast<unsigned>(frames * 1000 / static_cast<std::uint64_t>(state.Sound->Rate));
    }

    float ChannelGetVolume(SChannelId id) override
    {
        const int slot = Live(id);
        return slot >= 0 ? State(slot).Volume : 0.0f;
    }

    ISound* ChannelGetCurrentSound(SChannelId id) override
    {
        const int slot = Live(id);
        return slot >= 0 ? State(slot).Sound : nullptr;
    }

    Result ChannelGet3DAttributes(SChannelId id, SSoundVector& position,
                                  SSoundVector& velocity) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            position = velocity = {};
            return kErrInvalidHandle;
        }
        position = State(slot).Position;
        velocity = State(slot).Velocity;
        return kOk;
    }

    Result ChannelSetPaused(SChannelId id, bool paused) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return kErrInvalidHandle;
        }
        SChannelState& state = State(slot);
        // The early return matters: alSourcePlay on a source that is already playing starts it
        // again from the beginning.
        if (state.Paused == paused)
        {
            return kOk;
        }
        state.Paused = paused;
        if (paused)
        {
            alSourcePause(Source(slot));
        }
        else
        {
            alSourcePlay(Source(slot));
        }
        return kOk;
    }

    Result ChannelSetLoopCount(SChannelId id, int count) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return kErrInvalidHandle;
        }
        // The same limits as the sound's own SetLoopCount; here the new count applies to this one
        // play.
        if (count < -1 || count > 0)
        {
            return kErrNotSupported;
        }
        SChannelState& state = State(slot);
        state.LoopCount = count;
        // A buffer source stops looping at the end of the pass it plays now; a stream
        // decides at the end of its file (what is queued already still plays).
        if (!state.Stream)
        {
            alSourcei(Source(slot), AL_LOOPING, count == -1 ? AL_TRUE : AL_FALSE);
        }
        return kOk;
    }

    Result ChannelSetVolume(SChannelId id, float volume) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return kErrInvalidHandle;
        }
        // The clamped value is stored as well, so a volume set to 1.5 reads back as 1.
        volume = std::clamp(volume, 0.0f, 1.0f);
        State(slot).Volume = volume;
        alSourcef(Source(slot), AL_GAIN, volume);
        return kOk;
    }

    Result ChannelSet3DAttributes(SChannelId id, const SSoundVector& position,
                                  const SSoundVector& velocity) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return kErrInvalidHandle;
        }
        SChannelState& state = State(slot);
        if (!state.Sound->Is3D)
        {
            return kErrInvalidCall;
        }
        // Still objects (and effects at a still listener) cost no device call.
        if (state.Placed && Same(state.Position, position) && Same(state.Velocity, velocity))
        {
            return kOk;
        }
        state.Placed = true;
        state.Position = position;
        state.Velocity = velocity;
        const SSoundVector p = ToDeviceSpace(position);
        const SSoundVector v = ToDeviceSpace(velocity);
        const ALuint source = Source(slot);
        alSource3f(source, AL_POSITION, p.X, p.Y, p.Z);
        alSource3f(source, AL_VELOCITY, v.X, v.Y, v.Z);
        return kOk;
    }

    Result ChannelStop(SChannelId id) override
    {
        const int slot = Live(id);
        if (slot < 0)
        {
            return kErrInvalidHandle;
        }
        Retire(slot);
        return kOk;
    }

private:
    // OpenAL calls act on whichever context is current, and another system in the process may have
    // changed it, so each entry point that reaches the device comes through here or through Live.
    void MakeCurrent() const
    {
        if (alcGetCurrentContext() != Context_)
        {
            alcMakeContextCurrent(Context_);
        }
    }

    ALuint Source(int slot) const { return Sources_[static_cast<std::size_t>(slot)]; }
    SChannelState& State(int slot) { return Channels_[static_cast<std::size_t>(slot)]; }

    // Tells ended from not ended: AL_INITIAL, AL_PLAYING and AL_PAUSED all mean the play still
    // holds its slot.
    ALint SourceState(int slot) const
    {
        ALint state = AL_STOPPED;
        alGetSourcei(Source(slot), AL_SOURCE_STATE, &state);
        return state;
    }

    // Looks the pointer up among the system's sounds without following it, and returns the
    // concrete type; null for one this system did not make.
    COpenAlSound* Own(ISound* sound) const
    {
        for (const std::unique_ptr<COpenAlSound>& own : Sounds_)
        {
            if (own.get() == sound)
            {
                return own.get();
            }
        }
        return nullptr;
    }

    // Under the inverse-clamped model the gain is reference / (reference + rolloff * (distance -
    // reference)): with both at 1, a sound 4 units away gets 1 / (1 + 3) = 0.25.
    void ApplyDistance(ALuint source) const
    {
        alSourcef(source, AL_REFERENCE_DISTANCE, MinDistance_);
        alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, Rolloff_);
    }

    // The slot of a handle whose channel has not ended. Ends are noticed once a frame, by
    // Update (and by PlaySound when it needs a free channel), so that the calls of a frame
    // see one consistent state and cost no device query each.
    int Live(SChannelId id)
    {
        if (!Context_)
        {
            return -1;
        }
        const int slot = Slots_.Find(id);
        if (slot >= 0)
        {
            // Channel calls rely on this and make no context current themselves.
            MakeCurrent();
        }
        return slot;
    }

    bool HasEnded(int slot)
    {
        if (SourceState(slot) != AL_STOPPED)
        {
            return false;
        }
        const SStreamPlayback* stream = State(slot).Stream.get();
        if (!stream)
        {
            return true;
        }
        // A stream that ran dry before its end is restarted by Update, not ended.
        ALint processed = 0;
        alGetSourcei(Source(slot), AL_BUFFERS_PROCESSED, &processed);
        // Ended means that the file is used up and every queued buffer has been played; the same
        // test stands in ServiceStream, and the two must agree.
        return stream->EndOfFile && static_cast<std::size_t>(processed) == stream->QueueCount;
    }

    void RetireEnded()
    {
        for (int slot = 0; slot < Slots_.Count(); ++slot)
        {
            if (Slots_.InUse(slot) && HasEnded(slot))
            {
                Retire(slot);
            }
        }
    }

    // Ends the play on a slot in use and frees what it held; the context must be current.
    // References to the slot's state or stream held by a caller are worthless afterwards.
    void Retire(int slot)
    {
        const ALuint source = Source(slot);
        // Order matters: a source must be stopped before its buffer can change, and setting buffer
        // 0 empties the queue, without which the stream's buffers could not be deleted.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        SChannelState& state = State(slot);
        if (state.Stream && !state.Stream->Buffers.empty())
        {
            alDeleteBuffers(static_cast<ALsizei>(state.Stream->Buffers.size()),
                            state.Stream->Buffers.data());
        }
        state = SChannelState();
        // Moves the generation on, which turns every handle to this play stale.
        Slots_.Release(slot);
    }

    bool StartStream(SChannelState& state, ALuint source)
    {
        auto stream = std::make_unique<SStreamPlayback>();
        // The file is opened anew for each play and may have changed since CreateStream. A
        // different channel count would break the sizes below, which come from the sound.
        if (!stream->Reader.Open(state.Sound->Path) ||
            stream->Reader.Channels() != state.Sound->Channels)
        {
            return false;
        }
        // Half a second at 44100 Hz makes 22050 frames per buffer; the lower limit of 1 keeps
        // Refill from queueing nothing.
        stream->BufferFrames = static_cast<std::size_t>(
            std::max(1.0f, Queue_.BufferSeconds * static_cast<float>(state.Sound->Rate)));
        stream->Format = FormatFor(state.Sound->Channels);
        stream->Scratch.resize(stream->BufferFrames *
                               static_cast<std::size_t>(state.Sound->Channels));
        stream->Buffers.assign(static_cast<std::size_t>(Queue_.Buffers), 0);
        alGetError();
        alGenBuffers(Queue_.Buffers, stream->Buffers.data());
        if (alGetError() != AL_NO_ERROR)
        {
            stream->Buffers.clear();
            return false;
        }
        stream->Free = stream->Buffers;
        stream->QueuedFrames.assign(stream->Buffers.size(), 0);
        // An earlier effect may have left the source looping. A looping source would repeat its
        // queue and not report buffers as processed, so the stream would never be refilled.
        alSourcei(source, AL_LOOPING, AL_FALSE);
        // Stored before the refill, which works on state.Stream, and so that Retire finds the
        // buffers if no frame could be decoded.
        state.Stream = std::move(stream);
        Refill(state, source);
        return state.Stream->QueueCount > 0;
    }

    // Decodes into every free buffer and queues it; at the end of the file a looping
    // stream goes on from its start.
    void Refill(SChannelState& state, ALuint source)
    {
        SStreamPlayback& stream = *state.Stream;
        const auto channels = static_cast<std::size_t>(state.Sound->Channels);
        while (!stream.Free.empty() && !stream.EndOfFile)
        {
            // A buffer is filled across the loop point, so there is no gap. With 22050 frames per
            // buffer and a looping file of 30000, the second buffer takes the last 7950 frames and
            // then 14100 from the start.
            std::size_t filled = 0;
            bool rewound = false;
            while (filled < stream.BufferFrames)
            {
                const std::size_t read = stream.Reader.Read(
                    stream.Scratch.data() + filled * channels, stream.BufferFrames - filled);
                if (read > 0)
                {
                    filled += read;
                    rewound = false;
                    continue;
                }
                // The end of the file (or a decoding error). A file that gives nothing even
                // from its start ends, instead of looping for ever.
                if (state.LoopCount == -1 && !rewound && stream.Reader.Rewind())
                {
                    rewound = true;
                    continue;
                }
                stream.EndOfFile = true;
                break;
            }
            // Nothing was decoded, so the buffer stays in Free; a partly filled last buffer is
            // queued with its shorter length.
            if (filled == 0)
            {
                break;
            }
            const ALuint buffer = stream.Free.back();
            stream.Free.pop_back();
            alBufferData(buffer, stream.Format, stream.Scratch.data(),
                         static_cast<ALsizei>(filled * channels * sizeof(std::int16_t)),
                         state.Sound->Rate);
            alSourceQueueBuffers(source, 1, &buffer);
            stream.PushQueued(filled);
        }
    }

    void ServiceStream(int slot)
    {
        SChannelState& state = State(slot);
        SStreamPlayback& stream = *state.Stream;
        const ALuint source = Source(slot);
        // The state first: a source that stops between the two reads then counts all its
        // buffers as processed, and is not started again on its last one.
        const ALint stateBefore = SourceState(slot);
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        if (stateBefore == AL_STOPPED && stream.EndOfFile &&
            static_cast<std::size_t>(processed) == stream.QueueCount)
        {
            // Retire destroys the stream that the reference above points to, so nothing may touch
            // it after this.
            Retire(slot);
            return;
        }
        // Played buffers return to Free before the refill, which can only fill buffers it finds
        // there. Their frames move from the queue to FramesDone, which keeps the position running
        // on.
        for (ALint i = 0; i < processed; ++i)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            stream.FramesDone += stream.PopQueued();
            stream.Free.push_back(buffer);
        }
        Refill(state, source);
        // Ran dry (the game did not update for longer than the queue lasts): go on.
        if (stateBefore == AL_STOPPED && !state.Paused && stream.QueueCount > 0)
        {
            alSourcePlay(source);
        }
    }

    // Size of each stream's queue. Its total length, Buffers times BufferSeconds, is about how
    // long the game may go without an Update before a stream falls silent.
    SStreamQueue Queue_;
    ALCdevice* Device_ = nullptr;
    ALCcontext* Context_ = nullptr;
    std::vector<ALuint> Sources_;
    CChannelSlots Slots_;
    std::vector<SChannelState> Channels_;
    // Held through pointers, so a sound's address stays the same when the list grows or another
    // sound is released.
    std::vector<std::unique_ptr<COpenAlSound>> Sounds_;
    float MinDistance_ = 1.0f;
    float Rolloff_ = 1.0f;
    // The listener's forward and up as the device has them (OpenAL's defaults).
    ALfloat Orientation_[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
};
} // namespace

// Opens no device yet: until Init has succeeded, creating and playing sounds return
// kErrInvalidCall.
std::unique_ptr<ISoundSystem> CreateOpenAlSoundSystem(SStreamQueue queue)
{
    return std::make_unique<COpenAlSoundSystem>(queue);
}
} // namespace NPlatform
