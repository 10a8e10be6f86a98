/*
 * Keeps an object's sounds by id, queues play requests and looks after the channels started for
 * them. The Play methods only append to Requests_; channels come back through AddChannel,
 * SetVoiceChannel and SetAmbientChannel. Update3D moves those channels with the object and drops
 * finished ones.
 */
#include "sound/SoundComponent.h"

#include "core/Globals.h"
#include "platform/Random.h"
#include "sound/SoundEngine.h"

#include <algorithm>

namespace NObject
{
namespace
{
// Without a sound system the result is null, and callers store or queue that null like any other
// sound.
NSound::CSound* LoadThroughSoundSystem(const std::string& fileName)
{
    return g_pSound ? g_pSound->LoadSound(fileName) : nullptr;
}

// A channel that ended or was never started answers as silent, and stopping it does
// nothing.
bool Playing(const NSound::CChannel& channel)
{
    return channel.IsPlaying();
}

void StopChannel(NSound::CChannel& channel)
{
    channel.Stop();
}
} // namespace

// Requests, channels and the pending voice are left at their defaults, so two objects never
// control the same playing channel.
CSoundComponent::CSoundComponent(const CSoundComponent& source)
    : IComponent(source), Sounds_(source.Sounds_), AmbientName_(source.AmbientName_),
      AmbientVolume_(source.AmbientVolume_)
{
}

CSoundComponent::~CSoundComponent()
{
    for (NSound::CChannel& channel : Channels_)
    {
        // A loop count other than 0 marks a looping channel, which would not end by itself;
        // one-shot sounds are left to play out.
        if (channel.GetLoopCount() != 0)
        {
            channel.Stop();
        }
    }
    StopChannel(AmbientChannel_);
}

void CSoundComponent::AddSound(const std::string& fileName, int32_t id)
{
    AddLoadedSound(LoadThroughSoundSystem(fileName), id);
}

void CSoundComponent::PlayFile(const std::string& fileName, bool loop, float volume)
{
    Requests_.push_back({LoadThroughSoundSystem(fileName), loop, volume});
}

void CSoundComponent::PlayRandom(int32_t id, float volume)
{
    PlayRandomWith(id, volume, NPlatform::Rand());
}

void CSoundComponent::PlayRandomWith(int32_t id, float volume, int random)
{
    // Looking up with find keeps an unknown id from adding an empty list to the map.
    const auto found = Sounds_.find(id);
    if (found == Sounds_.end() || found->second.empty())
    {
        return;
    }
    const std::vector<NSound::CSound*>& sounds = found->second;
    // Multiplying before dividing keeps the fraction: with 3 sounds a draw of 20000 gives 60000 /
    // 32768 = 1. The clamp holds the index below the count, since even 32767 gives 98301 / 32768 =
    // 2.
    const int64_t index =
        static_cast<int64_t>(sounds.size()) * std::clamp(random, 0, 32767) / 32768;
    Requests_.push_back({sounds[static_cast<std::size_t>(index)], false, volume});
}

void CSoundComponent::Update3D(const NMath::Vector3& position, const NMath::Vector3& velocity)
{
    // Clearing out finished channels first keeps the list from growing with every sound played.
    std::erase_if(Channels_, [](const NSound::CChannel& c) { return !Playing(c); });
    const NPlatform::SSoundVector p = NSound::ToSoundVector(position);
    const NPlatform::SSoundVector v = NSound::ToSoundVector(velocity);
    for (NSound::CChannel& channel : Channels_)
    {
        channel.Set3DAttributes(p, v);
    }
    if (Playing(VoiceChannel_))
    {
        VoiceChannel_.Set3DAttributes(p, v);
    }
    if (Playing(AmbientChannel_))
    {
        AmbientChannel_.Set3DAttributes(p, v);
    }
}

// Only channels are affected; requests still waiting in Requests_ stay queued.
void CSoundComponent::StopAll()
{
    for (NSound::CChannel& channel : Channels_)
    {
        StopChannel(channel);
    }
    Channels_.clear();
    StopChannel(VoiceChannel_);
    StopChannel(AmbientChannel_);
}

void CSoundComponent::StopLooping()
{
    for (NSound::CChannel& channel : Channels_)
    {
        if (channel.GetLoopCount() != 0)
        {
            channel.Stop();
        }
    }
    Channels_.clear();
    StopChannel(VoiceChannel_);
    StopChannel(AmbientChannel_);
}

void CSoundComponent::SetAmbient(std::string name, float volume)
{
    AmbientName_ = std::move(name);
    AmbientVolume_ = volume;
}

void CSoundComponent::SetAmbientChannel(NSound::CChannel channel)
{
    // Passing the channel already held must not stop it, so the old one is stopped only when it
    // differs.
    if (AmbientChannel_ != channel)
    {
        StopChannel(AmbientChannel_);
    }
    AmbientChannel_ = channel;
}
} // namespace NObject
