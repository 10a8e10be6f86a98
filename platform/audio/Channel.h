#pragma once
// A playing sound's channel, as a small value handle: the slot it plays on and the
// generation of that slot when it started. A channel that ended, was stopped or whose slot
// was reused for another sound no longer matches its slot's generation, so an old handle
// never reaches the new sound: it answers as a silent channel (not playing, loop count 0,
// position 0, no sound) and its setters do nothing and return an error. A default-made
// (null) channel answers the same way.
//
// A handle refers to its system by pointer: it must not be used after the system that made
// it is destroyed (the game destroys its objects before its sound system).

#include "platform/ResultCodes.h"
#include "platform/audio/AudioTypes.h"

#include <cstdint>

namespace NPlatform
{
class ISound;
class ISoundSystem;

struct SChannelId
{
    std::uint32_t Slot = 0;
    // 0 is never a live generation.
    std::uint32_t Generation = 0;

    friend bool operator==(const SChannelId&, const SChannelId&) = default;
};

class CChannel
{
public:
    CChannel() = default;
    CChannel(ISoundSystem* system, SChannelId id) : System_(system), Id_(id) {}

    // True for a handle that was ever given a channel (it may have ended since).
    explicit operator bool() const { return System_ != nullptr; }
    friend bool operator==(const CChannel&, const CChannel&) = default;

    // Playing, or paused and not ended.
    bool IsPlaying() const;
    // -1 loops for ever, 0 plays the current pass to its end.
    int GetLoopCount() const;
    // Milliseconds into the sound (for a looping stream, into the current pass).
    unsigned GetPosition() const;
    float GetVolume() const;
    bool GetPaused() const;
    ISound* GetCurrentSound() const;
    // The world position and velocity last given (zero for a stale channel).
    Result Get3DAttributes(SSoundVector& position, SSoundVector& velocity) const;

    Result SetPaused(bool paused);
    // Setting 0 on a looping channel lets the pass that plays now finish.
    Result SetLoopCount(int count);
    // Linear gain 0..1.
    Result SetVolume(float volume);
    Result Set3DAttributes(const SSoundVector& position, const SSoundVector& velocity);
    // Stops the sound and frees the channel; the handle is stale from now on.
    Result Stop();

    SChannelId GetId() const { return Id_; }

private:
    ISoundSystem* System_ = nullptr;
    SChannelId Id_;
};
} // namespace NPlatform
