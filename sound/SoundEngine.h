#pragma once
// Placeholder for the sound system (sound subsystem): the calls other subsystems make
// already exist, but nothing is played yet.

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

    std::deque<std::string> Playlist;
    // Start the next song now (set by the return to the main menu).
    bool AdvanceSong = false;
};
