#pragma once
// Placeholder for the sound system (sound subsystem): the calls other subsystems make
// already exist, but nothing is played yet.

#include "core/Globals.h"
#include "sound/SoundChannel.h"

#include <deque>
#include <string>

class CSoundEngine
{
public:
    // Placeholder: no audio device is opened; always succeeds.
    bool Init() { return true; }
    // Placeholder: the sound stage does nothing.
    void Update() {}
    // Placeholder: plays nothing. `duckMusic` lowers the music while the effect plays.
    void PlaySound(const std::string& /*name*/, bool /*loop*/, bool /*duckMusic*/) {}
    // Placeholder: nothing plays, so nothing stops.
    void StopSound(const std::string& /*name*/) {}

    // The playlist is kept so that its users already behave; no song is played from it.
    void QueueSong(const std::string& name) { Playlist.push_back(name); }
    void ClearPlaylist() { Playlist.clear(); }

    // Placeholder: no sound is loaded yet, so every load fails (null). Sound components keep
    // the null in their lists.
    NSound::CSound* LoadSound(const std::string& /*name*/) { return nullptr; }
    // Placeholder: no ambient sound is started.
    void PlayAmbientSound(NObject::CGameObject* /*object*/) {}
    // The objects with a sound component: the end-of-frame purge drops the dead ones and
    // hands over the new ones here.
    void RegisterComponents(const GameObjectList& objects)
    {
        RegisteredObjects.insert(RegisteredObjects.end(), objects.begin(), objects.end());
    }

    GameObjectList RegisteredObjects;
    std::deque<std::string> Playlist;
    // Start the next song now (set by the return to the main menu).
    bool AdvanceSong = false;
};
