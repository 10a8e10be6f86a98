#pragma once
// The benchmarks' baseline: the sound work of one frame and of loading effects done the
// plainest way OpenAL and libsndfile allow, to compare the sound system with. A scene of
// looping 3D sources and one streamed song, moved and refilled by direct calls; and effect
// files read whole and handed to the device. Coordinates are the game's (z negated here
// too, as the system does).

#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
class CRawAudioScene
{
public:
    CRawAudioScene();
    ~CRawAudioScene();
    CRawAudioScene(const CRawAudioScene&) = delete;
    CRawAudioScene& operator=(const CRawAudioScene&) = delete;

    // Opens its own output; sourceCount sources loop the effect (mixed down to mono); the
    // song streams through `buffers` buffers of bufferSeconds each. False when any part fails.
    bool Open(const std::string& effectPath, int sourceCount, const std::string& songPath,
              int buffers, float bufferSeconds);
    // One frame: the listener, every source's position and velocity, and the song's queue.
    void Update(const SSoundVector& listenerPosition, const SSoundVector& listenerForward,
                const SSoundVector& listenerUp, const std::vector<SSoundVector>& positions,
                const std::vector<SSoundVector>& velocities);
    // A source's position read back from the device, in the game's coordinates.
    SSoundVector GetSourcePosition(int source) const;
    // Sources that play (the song's included).
    int CountPlaying() const;

private:
    struct SState;
    std::unique_ptr<SState> State_;
};

// Reads each file whole, mixes it down to mono and loads it into a device buffer, then
// frees the buffer: what the sound system does when it loads effects. Returns the frames
// decoded (0 when a file cannot be read). Opens its own output on first use.
class CRawEffectLoader
{
public:
    CRawEffectLoader();
    ~CRawEffectLoader();
    CRawEffectLoader(const CRawEffectLoader&) = delete;
    CRawEffectLoader& operator=(const CRawEffectLoader&) = delete;

    bool Open();
    std::uint64_t LoadAll(const std::vector<std::string>& paths);

private:
    struct SState;
    std::unique_ptr<SState> State_;
};
} // namespace NPlatform
