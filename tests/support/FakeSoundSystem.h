/*
 * Stands in for the sound device by working out each channel's state from the single clock value
 * Now whenever it is asked. Sounds are created by path from the registered files, and PlaySound
 * ties one to a slot, whose entry in Channels records when it started. Every channel call then
 * goes through Live, which turns a handle into that entry or into nothing if the channel was
 * stopped, replaced or has run out. Init must come before any play, because it sizes the slots and
 * the channel array together.
 */
#pragma once
// A sound system for the engine's tests: no device, a clock the test moves, files that exist
// only as names with a length, and everything inspectable (volumes, loop counts, listener,
// how often each file was loaded). Channels follow the same rules as the real system's:
// handles with generations (the shared CChannelSlots), a one-shot channel ends when its
// sound's length has played, a loop runs until its loop count is set to 0 and then finishes
// the pass it is in, a paused channel counts as playing, and each play of a stream is its
// own.

#include "platform/audio/ChannelSlots.h"
#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KovTest
{
// A sound without samples: Open fills its public fields, and its length in milliseconds is all
// that playback needs.
class CFakeSound final : public NPlatform::ISound
{
public:
    NPlatform::Result GetName(char* buffer, int size) const override
    {
        if (!buffer || size <= 0)
        {
            return NPlatform::kErrInvalidCall;
        }
        // One byte is kept for the terminator and a longer name is cut without an error: 84
        // characters into a 64-byte buffer give 63 and kOk.
        const std::size_t count = std::min(Name.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, Name.data(), count);
        buffer[count] = '\0';
        return NPlatform::kOk;
    }
    NPlatform::Result GetLength(unsigned& milliseconds) const override
    {
        milliseconds = LengthMs;
        return NPlatform::kOk;
    }
    std::uint64_t GetLengthFrames() const override
    {
        // Widened before multiplying: 100000 ms times 44100 no longer fits in 32 bits. 150 ms
        // gives 6615 frames.
        return std::uint64_t(LengthMs) * 44100 / 1000;
    }
    int GetSampleRate() const override { return 44100; }
    NPlatform::Result SetLoopCount(int count) override
    {
        // Only later plays see this value, since PlaySound copies it into the channel.
        LoopCount = count;
        return NPlatform::kOk;
    }
    int GetLoopCount() const override { return LoopCount; }
    bool IsStream() const override { return Stream; }

    std::string Path;
    // The part of the path after the last separator, which ChannelsOf compares.
    std::string Name;
    unsigned LengthMs = 0;
    int LoopCount = -1;
    unsigned Mode = 0;
    bool Stream = false;
};

class CFakeSoundSystem final : public NPlatform::ISoundSystem
{
public:
    // The state of one slot, found by the slot's index. No running position is kept; Played
    // derives it from the two time fields.
    struct SChannel
    {
        // Borrowed from Sounds. ReleaseSound frees the slots that use a sound before deleting it,
        // so a slot in use does not point at a dead one.
        CFakeSound* Sound = nullptr;
        int LoopCount = 0;
        float Volume = 1.0f;
        bool Paused = false;
        // Seconds played up to the last pause, unpause or loop change, and when it resumed.
        double PlayedBefore = 0.0;
        double ResumedAt = 0.0;
        NPlatform::SSoundVector Position, Velocity;
    };

    // A file the system can open, with its length.
    void AddFile(const std::string& path, unsigned lengthMs) { Files[path] = lengthMs; }
    // Only the number changes. Channels whose end has now passed are released when next looked at.
    void Advance(double seconds) { Now += seconds; }

    // With FailInit set nothing is touched. Otherwise both containers get the same size, because a
    // slot number is used directly as an index into Channels.
    NPlatform::Result Init(int channelCount) override
    {
        if (FailInit)
        {
            return NPlatform::kErrSound;
        }
        Slots.Reset(channelCount);
        Channels.assign(static_cast<std::size_t>(channelCount), SChannel());
        Initialised = true;
        return NPlatform::kOk;
    }

    NPlatform::Result Set3DSettings(float doppler, float distance, float rolloff) override
    {
        Doppler = doppler, DistanceFactor = distance, Rolloff = rolloff;
        return NPlatform::kOk;
    }

    NPlatform::Result CreateSound(const std::string& path, unsigned mode,
                                  NPlatform::ISound** sound) override
    {
        return Open(path, mode, false, sound);
    }

    NPlatform::Result CreateStream(const std::string& path, unsigned mode,
                                   NPlatform::ISound** sound) override
    {
        return Open(path, mode, true, sound);
    }

    // A pointer that is not among Sounds is refused and not counted as a release.
    NPlatform::Result ReleaseSound(NPlatform::ISound* sound) override
    {
        auto found =
            std::find_if(Sounds.begin(), Sounds.end(),
                         [&](const std::unique_ptr<CFakeSound>& s) { return s.get() == sound; });
        if (found == Sounds.end())
        {
            return NPlatform::kErrInvalidCall;
        }
        // This must come before the erase: Ended and ChannelsOf read the sound through every slot
        // in use.
        for (int slot = 0; slot < Slots.Count(); ++slot)
        {
            if (Slots.InUse(slot) && Channels[std::size_t(slot)].Sound == sound)
            {
                Slots.Release(slot);
            }
        }
        ++Released;
        if (ReleaseCounter)
        {
            ++*ReleaseCounter;
        }
        Sounds.erase(found);
        return NPlatform::kOk;
    }

    NPlatform::Result PlaySound(int channelIndex, NPlatform::ISound* sound, bool paused,
                                NPlatform::CChannel* channel) override
    {
        // Cleared first, so a failed play leaves the caller with an empty handle and not with that
        // of an earlier sound.
        if (channel)
        {
            *channel = NPlatform::CChannel();
        }
        auto* own = Own(sound);
        // Only a request for any free channel is supported; asking for a particular one is an
        // error here.
        if (!own || channelIndex != NPlatform::kFreeChannel)
        {
            return NPlatform::kErrInvalidCall;
        }
        // Sounds that have run out give up their slots first, so a play fails only when every
        // channel is really busy.
        RetireEnded();
        const int slot = Slots.Acquire();
        if (slot < 0)
        {
            return NPlatform::kErrSound;
        }
        SChannel& state = Channels[std::size_t(slot)];
        // A reused slot must not pass on the volume, position or played time of its last sound.
        state = SChannel();
        state.Sound = own;
        state.LoopCount = own->LoopCount;
        state.Paused = paused;
        state.ResumedAt = Now;
        ++Plays;
        if (channel)
        {
            *channel = NPlatform::CChannel(this, Slots.IdOf(slot));
        }
        return NPlatform::kOk;
    }

    NPlatform::Result Set3DListenerAttributes(int listener, const NPlatform::SSoundVector* position,
                                              const NPlatform::SSoundVector* velocity,
                                              const NPlatform::SSoundVector* forward,
                                              const NPlatform::SSoundVector* up) override
    {
        if (listener != 0)
        {
            return NPlatform::kErrInvalidCall;
        }
        ++ListenerUpdates;
        // A null argument keeps the previous value, so the four vectors can be updated separately.
        ListenerPosition = position ? *position : ListenerPosition;
        ListenerVelocity = velocity ? *velocity : ListenerVelocity;
        ListenerForward = forward ? *forward : ListenerForward;
        ListenerUp = up ? *up : ListenerUp;
        return NPlatform::kOk;
    }

    NPlatform::Result Update() override
    {
        ++Updates;
        RetireEnded();
        return NPlatform::kOk;
    }

    bool ChannelIsPlaying(NPlatform::SChannelId id) override { return Live(id) != nullptr; }
    bool ChannelGetPaused(NPlatform::SChannelId id) override
    {
        const SChannel* c = Live(id);
        return c && c->Paused;
    }
    int ChannelGetLoopCount(NPlatform::SChannelId id) override
    {
        const SChannel* c = Live(id);
        // A dead channel reads 0, just like a live one-shot, so a test that must tell them apart
        // also asks whether it is playing.
        return c ? c->LoopCount : 0;
    }
    unsigned ChannelGetPosition(NPlatform::SChannelId id) override
    {
        const SChannel* c = Live(id);
        if (!c)
        {
            return 0;
        }
        const double ms = Played(*c) * 1000.0;
        const double length = c->Sound->LengthMs;
        // A loop reports its place within the pass: 2300 ms played of a 1000 ms sound gives 300. A
        // one-shot stops at its length.
        return static_cast<unsigned>(c->LoopCount == -1 ? std::fmod(ms, length)
                                                        : std::min(ms, length));
    }
    float ChannelGetVolume(NPlatform::SChannelId id) override
    {
        const SChannel* c = Live(id);
        return c ? c->Volume : 0.0f;
    }
    NPlatform::ISound* ChannelGetCurrentSound(NPlatform::SChannelId id) override
    {
        SChannel* c = Live(id);
        return c ? c->Sound : nullptr;
    }
    NPlatform::Result ChannelGet3DAttributes(NPlatform::SChannelId id,
                                             NPlatform::SSoundVector& position,
                                             NPlatform::SSoundVector& velocity) override
    {
        const SChannel* c = Live(id);
        // Both outputs are written even on failure, so the caller reads zeros and not leftovers.
        position = c ? c->Position : NPlatform::SSoundVector{};
        velocity = c ? c->Velocity : NPlatform::SSoundVector{};
        return c ? NPlatform::kOk : NPlatform::kErrInvalidHandle;
    }
    NPlatform::Result ChannelSetPaused(NPlatform::SChannelId id, bool paused) override
    {
        SChannel* c = Live(id);
        if (!c)
        {
            return NPlatform::kErrInvalidHandle;
        }
        if (c->Paused != paused)
        {
            // The time so far must be worked out while Paused still has its old value, since
            // Played depends on it. Started at 1.0 and paused at 1.4, a channel keeps 0.4;
            // unpaused at 2.0 it still has 0.4, and at 2.1 it has 0.5.
            c->PlayedBefore = Played(*c);
            c->ResumedAt = Now;
            c->Paused = paused;
        }
        return NPlatform::kOk;
    }
    NPlatform::Result ChannelSetLoopCount(NPlatform::SChannelId id, int count) override
    {
        SChannel* c = Live(id);
        if (!c)
        {
            return NPlatform::kErrInvalidHandle;
        }
        // Leaving a loop: the pass that plays now is the last one.
        const double length = c->Sound->LengthMs / 1000.0;
        // Full passes are dropped here: 2.3 s of a 1 s loop becomes 0.3. Without this, a loop
        // count of 0 would end the channel at once, because 2.3 s is already beyond its length.
        c->PlayedBefore = c->LoopCount == -1 ? std::fmod(Played(*c), length) : Played(*c);
        c->ResumedAt = Now;
        c->LoopCount = count;
        return NPlatform::kOk;
    }
    NPlatform::Result ChannelSetVolume(NPlatform::SChannelId id, float volume) override
    {
        SChannel* c = Live(id);
        if (!c)
        {
            return NPlatform::kErrInvalidHandle;
        }
        c->Volume = volume;
        return NPlatform::kOk;
    }
    NPlatform::Result ChannelSet3DAttributes(NPlatform::SChannelId id,
                                             const NPlatform::SSoundVector& position,
                                             const NPlatform::SSoundVector& velocity) override
    {
        SChannel* c = Live(id);
        if (!c)
        {
            return NPlatform::kErrInvalidHandle;
        }
        c->Position = position;
        c->Velocity = velocity;
        ++AttributeUpdates;
        return NPlatform::kOk;
    }
    NPlatform::Result ChannelStop(NPlatform::SChannelId id) override
    {
        // Checked through Live so that an old handle cannot stop a newer sound that has taken over
        // the same slot.
        if (!Live(id))
        {
            return NPlatform::kErrInvalidHandle;
        }
        Slots.Release(static_cast<int>(id.Slot));
        return NPlatform::kOk;
    }

    // The live channels playing the sound of this base name, in slot order.
    std::vector<NPlatform::CChannel> ChannelsOf(const std::string& name)
    {
        // The clock may have moved since the last Update, and channels that ran out in between
        // must not be reported as live.
        RetireEnded();
        std::vector<NPlatform::CChannel> found;
        for (int slot = 0; slot < Slots.Count(); ++slot)
        {
            if (Slots.InUse(slot) && Channels[std::size_t(slot)].Sound->Name == name)
            {
                found.emplace_back(this, Slots.IdOf(slot));
            }
        }
        return found;
    }
    int LiveChannelCount()
    {
        RetireEnded();
        int n = 0;
        for (int slot = 0; slot < Slots.Count(); ++slot)
        {
            n += Slots.InUse(slot);
        }
        return n;
    }
    int LoadsOf(const std::string& path) const
    {
        auto found = Loads.find(path);
        // Looked up with find, so that asking about a path does not add an entry for it.
        return found == Loads.end() ? 0 : found->second;
    }

    std::map<std::string, unsigned> Files;
    std::map<std::string, int> Loads;
    // Held by pointer, so the addresses given to the engine and stored in channels survive the
    // vector's growth.
    std::vector<std::unique_ptr<CFakeSound>> Sounds;
    NPlatform::CChannelSlots Slots;
    std::vector<SChannel> Channels;
    double Now = 0.0;
    // To be set before Init is called.
    bool FailInit = false;
    bool Initialised = false;
    // Starting values that show whether Set3DSettings was called at all.
    float Doppler = -1, DistanceFactor = -1, Rolloff = -1;
    // Plays counts only those that got a channel, and Released only sounds that were found.
    int Updates = 0, ListenerUpdates = 0, AttributeUpdates = 0, Plays = 0, Released = 0;
    // Counts releases where the test can read it after the system is gone.
    int* ReleaseCounter = nullptr;
    NPlatform::SSoundVector ListenerPosition, ListenerVelocity, ListenerForward, ListenerUp;

private:
    // Makes a new sound on every call, even for a path opened before, so any sharing seen in a
    // test is the engine's doing.
    NPlatform::Result Open(const std::string& path, unsigned mode, bool stream,
                           NPlatform::ISound** sound)
    {
        // Counted before the lookup, so attempts on missing files show up in LoadsOf too.
        ++Loads[path];
        auto file = Files.find(path);
        if (file == Files.end())
        {
            return NPlatform::kErrNotFound;
        }
        auto made = std::make_unique<CFakeSound>();
        made->Path = path;
        // A path without a separator works as well: find_last_of returns npos, adding 1 wraps it
        // to 0, and the whole string is taken.
        made->Name = path.substr(path.find_last_of("/\\") + 1);
        made->LengthMs = file->second;
        made->LoopCount = (mode & NPlatform::kSoundLoopNormal) ? -1 : 0;
        made->Mode = mode;
        made->Stream = stream;
        *sound = made.get();
        Sounds.push_back(std::move(made));
        return NPlatform::kOk;
    }

    // Finds the concrete sound behind an interface pointer without a cast; null or a sound from
    // elsewhere gives nullptr.
    CFakeSound* Own(NPlatform::ISound* sound) const
    {
        for (const auto& own : Sounds)
        {
            if (own.get() == sound)
            {
                return own.get();
            }
        }
        return nullptr;
    }

    double Played(const SChannel& c) const
    {
        // In seconds. A paused channel adds nothing to what it had, so its time stands still while
        // Now moves on.
        return c.PlayedBefore + (c.Paused ? 0.0 : Now - c.ResumedAt);
    }

    bool Ended(const SChannel& c) const
    {
        // A small tolerance so that a test's frame steps land exactly on an end.
        return c.LoopCount == 0 && Played(c) * 1000.0 >= c.Sound->LengthMs - 1e-6;
    }

    // The way from a handle to its state, or nullptr when the handle is no longer valid. An ended
    // channel is released here as well, so it reads as dead as soon as the clock passes its end,
    // without waiting for Update.
    SChannel* Live(NPlatform::SChannelId id)
    {
        const int slot = Slots.Find(id);
        if (slot < 0)
        {
            return nullptr;
        }
        if (Ended(Channels[std::size_t(slot)]))
        {
            Slots.Release(slot);
            return nullptr;
        }
        return &Channels[std::size_t(slot)];
    }

    // Does for all slots what Live does for one, for the callers that need to know which slots are
    // free or in use.
    void RetireEnded()
    {
        for (int slot = 0; slot < Slots.Count(); ++slot)
        {
            if (Slots.InUse(slot) && Ended(Channels[std::size_t(slot)]))
            {
                Slots.Release(slot);
            }
        }
    }
};
} // namespace KovTest
