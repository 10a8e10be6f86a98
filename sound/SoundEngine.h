#pragma once
// The sound system: effect sounds for the whole program (optionally looping, optionally
// ducking the music), the sounds that objects' sound components queue and their looping
// ambient sounds (placed at the objects, around the listener), and the background music: a
// playlist that repeats, each song cross-fading into the next over three seconds. Its
// Update is the frame's sound stage. The settings bSound and bMusic switch effects and
// music off.
//
// Effects come from "./assets/sounds/effects/", songs from "./assets/sounds/music/"
// (resolved case-insensitively); names must be plain file names. Effects are decoded once
// and kept, keyed by their name; songs are streamed, each opened once.

#include "core/Globals.h"
#include "platform/audio/SoundSystem.h"
#include "sound/SoundChannel.h"
#include "sound/SoundListener.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CSoundEngine
{
public:
    static constexpr int kChannelCount = 100;
    static constexpr float kDopplerScale = 0.0f;
    static constexpr float kDistanceFactor = 20.0f;
    static constexpr float kRolloffScale = 1.0f;
    static constexpr float kMusicVolume = 0.4f;
    static constexpr float kDuckedMusicVolume = 0.2f;
    static constexpr float kCrossFadeSeconds = 3.0f;
    // A song is followed by the next one when less than this much of it remains.
    static constexpr unsigned kAdvanceBeforeEndMs = 3000;
    static constexpr const char* kEffectsFolder = "./assets/sounds/effects/";
    static constexpr const char* kMusicFolder = "./assets/sounds/music/";

    // The game's sound system plays through OpenAL Soft; a test hands in its own.
    CSoundEngine();
    explicit CSoundEngine(std::unique_ptr<NPlatform::ISoundSystem> system);
    // Releases every effect sound, every song and the system.
    ~CSoundEngine();
    CSoundEngine(const CSoundEngine&) = delete;
    CSoundEngine& operator=(const CSoundEngine&) = delete;

    // Opens the output with 100 channels and sets the 3D rules (Doppler off, full volume
    // up to 20 units, then 20 / distance). Logs "Failed to create FMOD instance" or "Failed
    // to initialize FMOD" and returns false when it cannot.
    bool Init();
    // The sound stage; nothing at all while bSound is clear (queued requests are dropped).
    void Update();

    // The cached effect of that name, loaded on first use; null (and "Failed to load
    // sound: " + path logged) when it cannot be, which is tried again on the next call.
    NSound::CSound* LoadSound(const std::string& name);
    // Plays the effect for the whole program, at the listener. Ducking lowers the music to
    // 0.2 at once and brings it back to 0.4 over the effect's last second.
    void PlaySound(const std::string& name, bool loop, bool duckMusic);
    // The first effect channel playing that sound: "speed.wav" plays its current pass to
    // the end (the first one still looping), any other sound stops at once.
    void StopSound(const std::string& name);
    // Starts (or restarts) the object's looping ambient sound at its position.
    void PlayAmbientSound(NObject::CGameObject* object);

    void QueueSong(const std::string& name) { Playlist.push_back(name); }
    // Empties the playlist; the song that plays goes on.
    void ClearPlaylist() { Playlist.clear(); }
    // The console's stopbgm: stops the song that plays. No other song starts until the
    // next song change is asked for (AdvanceSong).
    void StopMusic();

    // The objects with a sound component: the end-of-frame purge drops the dead ones and
    // hands over the new ones here.
    void RegisterComponents(const GameObjectList& objects);

    // Not owned; null hears from the origin, looking along z.
    void SetListenerSource(const NSound::IListenerSource* source) { ListenerSource_ = source; }

    // What the engine holds (tests and the console read it).
    NPlatform::ISoundSystem* GetSystem() const { return System_.get(); }
    const std::vector<NSound::CChannel>& GetEffectChannels() const { return EffectChannels_; }
    NSound::CChannel GetCurrentMusic() const { return CurrentMusic_; }
    NSound::CChannel GetNextMusic() const { return NextMusic_; }
    bool IsDucking() const { return Ducking_; }
    float GetDuckTimer() const { return DuckTimer_; }
    float GetFadeTimer() const { return FadeTimer_; }
    std::size_t GetEffectSoundCount() const { return EffectSounds_.size(); }

    GameObjectList RegisteredObjects;
    // Song file names; the front plays next and then moves to the back.
    std::deque<std::string> Playlist;
    // Start the next song now (set near the end of a song, and by the return to the main
    // menu).
    bool AdvanceSong = false;

private:
    void UpdateMusic();
    void StartNextSong();
    // The song's stream, opened once; null when it cannot be (logged once per path).
    NSound::CSound* OpenSong(const std::string& name);
    void UpdateListener();
    void StartQueuedSounds();
    void DropQueuedRequests();

    std::unique_ptr<NPlatform::ISoundSystem> System_;
    bool Initialised_ = false;
    const NSound::IListenerSource* ListenerSource_ = nullptr;
    NSound::SListener Listener_;
    // Keyed by the full name the game asked for.
    std::map<std::string, NSound::CSound*> EffectSounds_;
    std::vector<NSound::CChannel> EffectChannels_;
    // Keyed by song file name (each under its path in the music folder).
    std::map<std::string, NSound::CSound*> MusicStreams_;
    std::set<std::string> FailedSongs_;
    std::set<std::string> SongPlayFailuresLogged_;
    NSound::CChannel CurrentMusic_;
    NSound::CChannel NextMusic_;
    // The song was stopped on purpose (stopbgm): its end is not the cue for the next one.
    bool MusicStopped_ = false;
    float FadeTimer_ = 0.0f;
    bool Ducking_ = false;
    float DuckTimer_ = 0.0f;
};
