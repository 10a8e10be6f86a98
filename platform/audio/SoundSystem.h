#pragma once
// The sound system: opens the output device, makes sounds from files, plays them on a
// fixed pool of channels, places them around the listener, and is updated once a frame.
//
//   std::unique_ptr<ISoundSystem> system = CreateOpenAlSoundSystem();
//   system->Init(100);
//   system->Set3DSettings(0.0f, 20.0f, 1.0f);
//   ISound* click = nullptr;
//   system->CreateSound("./assets/sounds/effects/click.mp3", kSoundSoftware | kSound3D, &click);
//   CChannel channel;
//   system->PlaySound(kFreeChannel, click, true, &channel);
//   channel.SetPaused(false);
//   ... each frame: system->Set3DListenerAttributes(...); system->Update();
//
// Coordinates are the game's (left-handed); the system converts them for the device.
// Every call reports failure through its result and leaves what it was given unchanged.
// Channel calls normally go through CChannel, which forwards to the Channel* operations.

#include "platform/ResultCodes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Sound.h"

#include <memory>
#include <string>

namespace NPlatform
{
class ISoundSystem
{
public:
    virtual ~ISoundSystem() = default;

    // Opens the default output device with a pool of channelCount channels.
    virtual Result Init(int channelCount) = 0;
    // Doppler scale, distance factor (the distance up to which a 3D sound is heard at full
    // volume) and roll-off scale: beyond the distance factor d0 the gain is
    // d0 / (d0 + rolloff x (d - d0)).
    virtual Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;

    // A sound decoded whole (3D sounds are mixed down to mono). path is an on-disk path.
    virtual Result CreateSound(const std::string& path, unsigned mode, ISound** sound) = 0;
    // A sound streamed from its file while it plays (channels kept, 2D).
    virtual Result CreateStream(const std::string& path, unsigned mode, ISound** sound) = 0;
    // Stops its channels and frees it; the pointer is dangling afterwards.
    virtual Result ReleaseSound(ISound* sound) = 0;

    // Starts the sound on a free channel (channelIndex kFreeChannel), paused or not. With
    // no free channel, or no sound, the result is an error and channel is left null.
    virtual Result PlaySound(int channelIndex, ISound* sound, bool paused, CChannel* channel) = 0;

    // The listener (index 0 only): position, velocity, forward and up.
    virtual Result Set3DListenerAttributes(int listener, const SSoundVector* position,
                                           const SSoundVector* velocity,
                                           const SSoundVector* forward, const SSoundVector* up) = 0;
    // Once a frame: refills the streams, restarts a stream that ran dry, and frees the
    // channels that have ended.
    virtual Result Update() = 0;

    // Channel operations; a stale id gives an error and the silent channel's answer.
    virtual bool ChannelIsPlaying(SChannelId id) = 0;
    virtual bool ChannelGetPaused(SChannelId id) = 0;
    virtual int ChannelGetLoopCount(SChannelId id) = 0;
    virtual unsigned ChannelGetPosition(SChannelId id) = 0;
    virtual float ChannelGetVolume(SChannelId id) = 0;
    virtual ISound* ChannelGetCurrentSound(SChannelId id) = 0;
    virtual Result ChannelGet3DAttributes(SChannelId id, SSoundVector& position,
                                          SSoundVector& velocity) = 0;
    virtual Result ChannelSetPaused(SChannelId id, bool paused) = 0;
    virtual Result ChannelSetLoopCount(SChannelId id, int count) = 0;
    virtual Result ChannelSetVolume(SChannelId id, float volume) = 0;
    virtual Result ChannelSet3DAttributes(SChannelId id, const SSoundVector& position,
                                          const SSoundVector& velocity) = 0;
    virtual Result ChannelStop(SChannelId id) = 0;
};

// How much of each playing stream is decoded ahead. The defaults keep three seconds queued,
// so a level load of up to that long does not starve the music.
struct SStreamQueue
{
    int Buffers = 12;
    float BufferSeconds = 0.25f;
};

// The system on OpenAL Soft (output) and libsndfile (files: WAV, MP3, OGG, FLAC...). The
// output device is the one OpenAL Soft picks (ALSOFT_DRIVERS chooses its backend: "null"
// for silence, "wave" with a configuration file to write the mix to a file).
std::unique_ptr<ISoundSystem> CreateOpenAlSoundSystem(SStreamQueue queue = {});
} // namespace NPlatform
