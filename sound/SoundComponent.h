#pragma once
// Slot 6: an object's sounds. The sound system plays what the component queues, at the
// object's position, and keeps its looping ambient sound following it. A copy keeps the
// sounds and the ambient name and volume, and starts with nothing queued or playing.

#include "core/NMathTypes.h"
#include "object/ComponentAlloc.h"
#include "sound/SoundChannel.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace NObject
{
class CSoundComponent : public IComponent
{
public:
    using SlotBase = CSoundComponent;
    static constexpr int32_t kSlot = COMPONENT_SOUND;

    struct PlayRequest
    {
        NSound::CSound* Sound = nullptr;
        bool Loop = false;
        float Volume = 1.0f;
    };

    CSoundComponent() = default;
    CSoundComponent(const CSoundComponent& source);
    CSoundComponent& operator=(const CSoundComponent&) = delete;
    // Stops the looping channels it tracks and the ambient sound.
    ~CSoundComponent() override;

    KOV_COMPONENT(CSoundComponent, COMPONENT_SOUND)

    // Loads the sound through the sound system and appends it to the id's list (a failed
    // load appends null, so the indices of the other sounds stay).
    void AddSound(const std::string& fileName, int32_t id);
    // Appends a sound the sound system has already loaded.
    void AddLoadedSound(NSound::CSound* sound, int32_t id) { Sounds_[id].push_back(sound); }
    // Loads the sound by name and queues it.
    void PlayFile(const std::string& fileName, bool loop, float volume);
    // Queues one of the id's sounds, drawn with the game's random generator; an id without
    // sounds does nothing.
    void PlayRandom(int32_t id, float volume);
    // The same with the draw given (0..32767): index count x random / 32768.
    void PlayRandomWith(int32_t id, float volume, int random);
    // Channels still playing follow the object; finished ones are forgotten (the order of
    // the rest kept). The voice and ambient channels follow too.
    void Update3D(const NMath::Vector3& position, const NMath::Vector3& velocity);
    // Stops and forgets every channel.
    void StopAll();
    // Stops the looping channels and forgets them all (one-shot sounds play out untracked);
    // stops the voice and ambient channels.
    void StopLooping();

    void SetAmbient(std::string name, float volume);
    const std::string& GetAmbientName() const { return AmbientName_; }
    float GetAmbientVolume() const { return AmbientVolume_; }

    // For the sound system: the queue it drains each frame, the channels it starts for the
    // object, and the ambient channel it replaces.
    std::deque<PlayRequest>& GetRequests() { return Requests_; }
    void AddChannel(NSound::CChannel channel) { Channels_.push_back(channel); }
    const std::vector<NSound::CChannel>& GetChannels() const { return Channels_; }
    // Stops the ambient channel held and takes the new one.
    void SetAmbientChannel(NSound::CChannel channel);
    NSound::CChannel GetAmbientChannel() const { return AmbientChannel_; }
    void SetVoiceChannel(NSound::CChannel channel) { VoiceChannel_ = channel; }
    NSound::CSound* GetPendingVoice() const { return PendingVoice_; }
    void SetPendingVoice(NSound::CSound* sound) { PendingVoice_ = sound; }

    const std::map<int32_t, std::vector<NSound::CSound*>>& GetSounds() const { return Sounds_; }

private:
    std::map<int32_t, std::vector<NSound::CSound*>> Sounds_;
    std::deque<PlayRequest> Requests_;
    std::vector<NSound::CChannel> Channels_;
    NSound::CSound* PendingVoice_ = nullptr;
    NSound::CChannel VoiceChannel_;
    NSound::CChannel AmbientChannel_;
    std::string AmbientName_;
    float AmbientVolume_ = 1.0f;
};
} // namespace NObject
