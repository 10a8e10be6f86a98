/*
 * Plays effects, the sounds of objects and the music through one sound system, which Init must
 * have started before anything loads or plays. Sounds are looked up by name in caches that hold
 * them until the destructor, and are started paused so that volume, loop count and place are set
 * before they are heard. Between updates, callers start effects, queue songs or leave requests in
 * sound components. Update then moves the music along, refreshes the listener, carries the effect
 * channels to it, starts the requests and finally runs the system.
 */
#include "sound/SoundEngine.h"

#include "core/GameSettings.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/Paths.h"
#include "sound/SoundComponent.h"

#include <algorithm>

using NPlatform::Failed;
using NSound::CChannel;
using NSound::CSound;
using NSound::ToSoundVector;

namespace
{
// Software mixing, placed in the world, looping unless the channel says otherwise.
constexpr unsigned kEffectMode =
    NPlatform::kSoundSoftware | NPlatform::kSound3D | NPlatform::kSoundLoopNormal;
constexpr unsigned kSongMode = NPlatform::kSoundLoopNormal | NPlatform::kSound2D;

// Names come from object definitions and level files: a separator or a ".." would reach
// outside the sounds' folder.
bool IsPlainFileName(const std::string& name)
{
    // The names "." and ".." are compared whole because they hold no separator for the search to
    // find. Both kinds of slash are refused, while a name such as "..wav" passes.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// Puts the two failures that a missing or damaged file gives into plain words for the log; other
// results keep the platform's description.
std::string WhyNot(NPlatform::Result result)
{
    switch (result)
    {
    case NPlatform::kErrNotFound:
        return "no such file";
    case NPlatform::kErrInvalidData:
        return "not a sound file that can be read";
    default:
        return NPlatform::ResultDescription(result);
    }
}

// An object without a transform is heard from the origin.
NMath::Vector3 PositionOf(NObject::CGameObject& object)
{
    const auto* transform = object.Get<NObject::TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3(0, 0, 0);
}

// An object without a motion component counts as standing still.
NMath::Vector3 VelocityOf(NObject::CGameObject& object)
{
    const auto* motion = object.Get<NObject::MotionComponent>();
    return motion ? motion->GetVelocity() : NMath::Vector3(0, 0, 0);
}
} // namespace

CSoundEngine::CSoundEngine() = default;

CSoundEngine::CSoundEngine(std::unique_ptr<NPlatform::ISoundSystem> system)
    : System_(std::move(system))
{
}

// Sounds are released through the system, so they go first and the system last. Without a system
// there is nothing to release them with.
CSoundEngine::~CSoundEngine()
{
    if (!System_)
    {
        return;
    }
    for (const auto& [name, sound] : EffectSounds_)
    {
        System_->ReleaseSound(sound);
    }
    for (const auto& [name, stream] : MusicStreams_)
    {
        System_->ReleaseSound(stream);
    }
    System_.reset();
}

// A system handed to the constructor is used as it is; otherwise an OpenAL one is created. When
// starting it fails the system is dropped, so a later call begins with a newly created one.
// Initialised_ is set at the very end, because loading and playing rely on it.
bool CSoundEngine::Init()
{
    if (!System_)
    {
        System_ = NPlatform::CreateOpenAlSoundSystem();
    }
    if (!System_)
    {
        LogError("Failed to create FMOD instance");
        return false;
    }
    if (Failed(System_->Init(kChannelCount)))
    {
        LogError("Failed to initialize FMOD");
        System_.reset();
        return false;
    }
    System_->Set3DSettings(kDopplerScale, kDistanceFactor, kRolloffScale);
    CurrentMusic_ = CChannel();
    Initialised_ = true;
    return true;
}

// The cache is asked before the name is checked, since a name gets into it only after passing the
// check and loading. The cache keeps the sound until the destructor releases it, so callers must
// not release the pointer they get.
CSound* CSoundEngine::LoadSound(const std::string& name)
{
    if (!Initialised_)
    {
        return nullptr;
    }
    if (auto found = EffectSounds_.find(name); found != EffectSounds_.end())
    {
        return found->second;
    }
    const std::string path = kEffectsFolder + name;
    if (!IsPlainFileName(name))
    {
        LogError("Failed to load sound: " + path + " (not a plain file name)");
        return nullptr;
    }
    CSound* sound = nullptr;
    const NPlatform::Result result =
        System_->CreateSound(NPlatform::ResolvePath(path).string(), kEffectMode, &sound);
    if (Failed(result) || !sound)
    {
        LogError("Failed to load sound: " + path + " (" + WhyNot(result) + ")");
        return nullptr;
    }
    EffectSounds_.emplace(name, sound);
    return sound;
}

void CSoundEngine::PlaySound(const std::string& name, bool loop, bool duckMusic)
{
    if (!g_Settings.bSound || !Initialised_)
    {
        return;
    }
    CSound* sound = LoadSound(name);
    if (!sound)
    {
        return;
    }
    CChannel channel;
    // The third argument starts the channel paused. A loop count of -1 repeats without end and 0
    // plays once. If the loop count cannot be set, the channel is stopped, or it would stay behind
    // paused.
    if (Failed(System_->PlaySound(NPlatform::kFreeChannel, sound, true, &channel)) ||
        Failed(channel.SetLoopCount(loop ? -1 : 0)))
    {
        LogError("Could not play sound in sound engine PlaySound call");
        channel.Stop();
        return;
    }
    // At the listener from its first sample, not only from the next update.
    channel.Set3DAttributes(ToSoundVector(Listener_.Position), ToSoundVector(Listener_.Velocity));
    channel.SetPaused(false);
    // Kept so that StopSound can find the channel and Update can move it with the listener.
    EffectChannels_.push_back(channel);
    if (duckMusic)
    {
        unsigned length = 0;
        sound->GetLength(length);
        Ducking_ = true;
        // The length is in milliseconds, the timer in seconds. An effect of 4000 ms gives 3.0:
        // UpdateMusic leaves the music lowered for two seconds and raises it during the third. At
        // 1000 ms or less the timer starts at zero or below, and the next music update restores
        // the volume at once. A second ducking effect overwrites the timer of the first.
        DuckTimer_ = static_cast<float>(length) / 1000.0f - 1.0f;
        CurrentMusic_.SetVolume(kDuckedMusicVolume);
    }
}

void CSoundEngine::StopSound(const std::string& name)
{
    const auto found = EffectSounds_.find(name);
    if (found == EffectSounds_.end())
    {
        return;
    }
    // The speed sound finishes its pass instead of being cut; a pass already finishing is
    // passed over, so that a loop started again after it is the one that stops.
    const bool finishPass = name == "speed.wav";
    // Channels stand in the order they were started, so the oldest match is the one stopped.
    // Comparing pointers is enough because the cache holds one sound per name. The list itself is
    // left alone here; Update takes finished channels out.
    for (CChannel& channel : EffectChannels_)
    {
        if (channel.GetCurrentSound() != found->second ||
            (finishPass && channel.GetLoopCount() == 0))
        {
            continue;
        }
        if (finishPass)
        {
            channel.SetLoopCount(0);
        }
        else
        {
            channel.Stop();
        }
        return;
    }
}

void CSoundEngine::PlayAmbientSound(NObject::CGameObject* object)
{
    if (!g_Settings.bSound || !Initialised_ || !object)
    {
        return;
    }
    auto* component = object->Get<NObject::CSoundComponent>();
    if (!component || component->GetAmbientName().empty())
    {
        return;
    }
    CSound* sound = LoadSound(component->GetAmbientName());
    if (!sound)
    {
        return;
    }
    CChannel channel;
    if (Failed(System_->PlaySound(NPlatform::kFreeChannel, sound, true, &channel)))
    {
        LogError("Could not play ambient sound in sound engine PlayAmbientSound call");
        return;
    }
    channel.SetLoopCount(-1);
    channel.SetVolume(component->GetAmbientVolume());
    // The component gets the channel, not EffectChannels_, whose entries Update moves to the
    // listener.
    component->SetAmbientChannel(channel);
    channel.Set3DAttributes(ToSoundVector(PositionOf(*object)), ToSoundVector(VelocityOf(*object)));
    channel.SetPaused(false);
}

// The flag tells UpdateMusic that the silence is wanted. Without it, a current song that no longer
// has a sound would be the cue for the next one. StartNextSong clears the flag when a song has
// started.
void CSoundEngine::StopMusic()
{
    CurrentMusic_.Stop();
    MusicStopped_ = true;
}

// Objects are appended without a check for duplicates. The list holds plain pointers that Update
// follows, so an object must leave it before it is destroyed.
void CSoundEngine::RegisterComponents(const GameObjectList& objects)
{
    RegisteredObjects.insert(RegisteredObjects.end(), objects.begin(), objects.end());
}

void CSoundEngine::Update()
{
    if (!Initialised_)
    {
        return;
    }
    if (!g_Settings.bSound)
    {
        DropQueuedRequests();
        return;
    }
    UpdateMusic();
    // This comes before the effects are placed, because they take their position and velocity from
    // Listener_.
    UpdateListener();
    // Effects play at the listener.
    const NPlatform::SSoundVector position = ToSoundVector(Listener_.Position);
    const NPlatform::SSoundVector velocity = ToSoundVector(Listener_.Velocity);
    for (CChannel& channel : EffectChannels_)
    {
        channel.Set3DAttributes(position, velocity);
    }
    // A channel leaves when it no longer plays and its loop count is 0. A looping "speed.wav" gets
    // there once StopSound has set its count to 0 and the last pass has ended.
    std::erase_if(EffectChannels_, [](const CChannel& channel)
                  { return !channel.IsPlaying() && channel.GetLoopCount() == 0; });
    StartQueuedSounds();
    System_->Update();
}

// The source is asked anew on each update. The answer is kept in Listener_ because PlaySound,
// called between updates, places its effect there.
void CSoundEngine::UpdateListener()
{
    Listener_ = ListenerSource_ ? ListenerSource_->GetListener() : NSound::SListener();
    const NPlatform::SSoundVector position = ToSoundVector(Listener_.Position);
    const NPlatform::SSoundVector velocity = ToSoundVector(Listener_.Velocity);
    const NPlatform::SSoundVector forward = ToSoundVector(Listener_.Forward);
    const NPlatform::SSoundVector up = ToSoundVector(Listener_.Up);
    System_->Set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

void CSoundEngine::StartQueuedSounds()
{
    for (NObject::CGameObject* object : RegisteredObjects)
    {
        auto* component = object->Get<NObject::CSoundComponent>();
        if (!component)
        {
            continue;
        }
        const NMath::Vector3 objectPosition = PositionOf(*object);
        const NMath::Vector3 objectVelocity = VelocityOf(*object);
        const NPlatform::SSoundVector position = ToSoundVector(objectPosition);
        const NPlatform::SSoundVector velocity = ToSoundVector(objectVelocity);
        auto& requests = component->GetRequests();
        for (const NObject::CSoundComponent::PlayRequest& request : requests)
        {
            CChannel channel;
            // A request without a sound, or one that finds no channel, is logged and skipped; the
            // object's other requests still start.
            if (!request.Sound ||
                Failed(System_->PlaySound(NPlatform::kFreeChannel, request.Sound, true, &channel)))
            {
                LogError("Could not play queued sound in sound engine update");
                continue;
            }
            channel.SetVolume(request.Volume);
            channel.SetLoopCount(request.Loop ? -1 : 0);
            // Placed before it is heard.
            channel.Set3DAttributes(position, velocity);
            channel.SetPaused(false);
            component->AddChannel(channel);
        }
        // Started and failed requests are cleared alike, so none is played twice or tried again on
        // the next update.
        requests.clear();
        // Called even when nothing was queued, so the component learns the object's present
        // position and velocity on each update.
        component->Update3D(objectPosition, objectVelocity);
    }
}

// Requests made while sound is off are thrown away, or they would all start together when it is
// switched on again. Channels that already play are not touched.
void CSoundEngine::DropQueuedRequests()
{
    for (NObject::CGameObject* object : RegisteredObjects)
    {
        if (auto* component = object->Get<NObject::CSoundComponent>())
        {
            component->GetRequests().clear();
        }
    }
}

// Works in a fixed order: decide whether a change of song is due, start the next song, move the
// fade along, then the ducking. A song started here therefore enters its fade in the same call.
void CSoundEngine::UpdateMusic()
{
    if (!g_Settings.bMusic)
    {
        return;
    }
    if (CurrentMusic_)
    {
        CSound* sound = CurrentMusic_.GetCurrentSound();
        if (sound)
        {
            unsigned length = 0;
            sound->GetLength(length);
            const unsigned position = CurrentMusic_.GetPosition();
            // A song of 180000 ms gives its cue once the position passes 177000. Adding on the
            // left keeps the unsigned numbers from wrapping when a song is shorter than the cue; a
            // song of 2000 ms is due from its start. While NextMusic_ is set no new cue is given,
            // or the running fade would be started over.
            if (position + kAdvanceBeforeEndMs > length && !NextMusic_)
            {
                AdvanceSong = true;
            }
        }
        else if (!MusicStopped_ && !NextMusic_)
        {
            // Over before its cue (a song shorter than the cue, or one that ended while the
            // playlist was empty): the next song may start.
            AdvanceSong = true;
        }
    }
    // With an empty playlist AdvanceSong stays set, so a song queued later starts on the next
    // update.
    if ((!CurrentMusic_ || AdvanceSong) && !Playlist.empty())
    {
        StartNextSong();
    }
    if (NextMusic_)
    {
        // Nothing to fade from (no song yet, or it ended or was stopped before this song
        // began): the song plays at once, without a fade. A song that ends during its
        // fade-out leaves the fade to run its course.
        if (!CurrentMusic_ || (FadeTimer_ == 0.0f && !CurrentMusic_.IsPlaying()))
        {
            CurrentMusic_ = NextMusic_;
            CurrentMusic_.SetVolume(kMusicVolume);
            NextMusic_ = CChannel();
        }
        else
        {
            FadeTimer_ += g_FrameDelta;
            if (FadeTimer_ < kCrossFadeSeconds)
            {
                // Both volumes move in a straight line: 0.75 seconds into the fade t is 0.25,
                // which puts the old song at 0.3 and the new one at 0.1.
                const float t = FadeTimer_ / kCrossFadeSeconds;
                CurrentMusic_.SetVolume((1.0f - t) * kMusicVolume);
                NextMusic_.SetVolume(t * kMusicVolume);
            }
            else
            {
                CurrentMusic_.Stop();
                CurrentMusic_ = NextMusic_;
                CurrentMusic_.SetVolume(kMusicVolume);
                // Emptying NextMusic_ ends the fade and lets the new current song give its own cue
                // later.
                NextMusic_ = CChannel();
            }
        }
    }
    if (Ducking_ && CurrentMusic_)
    {
        DuckTimer_ -= g_FrameDelta;
        if (DuckTimer_ <= 0.0f)
        {
            CurrentMusic_.SetVolume(kMusicVolume);
            Ducking_ = false;
        }
        else if (DuckTimer_ <= 1.0f)
        {
            // Blends from the lowered to the normal volume as the timer runs from 1 to 0. With
            // 0.25 left this gives 0.25 * 0.2 + 0.75 * 0.4 = 0.35.
            CurrentMusic_.SetVolume(DuckTimer_ * kDuckedMusicVolume +
                                    (1.0f - DuckTimer_) * kMusicVolume);
        }
    }
}

void CSoundEngine::StartNextSong()
{
    FadeTimer_ = 0.0f;
    AdvanceSong = false;
    // A song that cannot be opened is passed over; each one is tried once per change.
    for (std::size_t tries = Playlist.size(); tries > 0; --tries)
    {
        const std::string name = Playlist.front();
        // The song moves to the back before it is opened, so one that fails keeps its turn in the
        // rotation and the next pass of the loop sees a different entry.
        Playlist.pop_front();
        Playlist.push_back(name);
        CSound* stream = OpenSong(name);
        if (!stream)
        {
            continue;
        }
        // AdvanceSong can be set from outside during a fade. The song then fading in is cut here,
        // and the new one takes its place with the timer back at zero.
        NextMusic_.Stop();
        NextMusic_ = CChannel();
        CChannel channel;
        if (Failed(System_->PlaySound(NPlatform::kFreeChannel, stream, true, &channel)))
        {
            // Logged once until a song plays again, not every frame.
            const std::string path = kMusicFolder + name;
            if (SongPlayFailuresLogged_.insert(path).second)
            {
                LogError("Failed to play BGM: " + path);
            }
            return;
        }
        SongPlayFailuresLogged_.clear();
        // When there is a song to fade from, the fade step that follows in UpdateMusic replaces
        // this volume.
        channel.SetVolume(kMusicVolume);
        channel.SetPaused(false);
        NextMusic_ = channel;
        MusicStopped_ = false;
        return;
    }
}

CSound* CSoundEngine::OpenSong(const std::string& name)
{
    if (auto found = MusicStreams_.find(name); found != MusicStreams_.end())
    {
        return found->second;
    }
    // Unlike an effect, a song that failed to open is not tried again: nothing takes names out of
    // FailedSongs_.
    if (FailedSongs_.count(name))
    {
        return nullptr;
    }
    const std::string path = kMusicFolder + name;
    CSound* stream = nullptr;
    // Starts out as a failure, so a refused name reaches the error branch without the system being
    // called.
    NPlatform::Result result = NPlatform::kErrInvalidCall;
    if (IsPlainFileName(name))
    {
        result = System_->CreateStream(NPlatform::ResolvePath(path).string(), kSongMode, &stream);
    }
    if (Failed(result) || !stream)
    {
        // Not stored, and logged once: the playlist goes on to its next song.
        FailedSongs_.insert(name);
        LogError("Failed to load BGM: " + path + " (" +
                 (IsPlainFileName(name) ? WhyNot(result) : "not a plain file name") + ")");
        return nullptr;
    }
    // Overrides the looping flag in kSongMode: a song has to end for the playlist to move on.
    stream->SetLoopCount(0);
    MusicStreams_.emplace(name, stream);
    return stream;
}
