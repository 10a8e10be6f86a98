#pragma once
// A sound the system has opened: an effect decoded whole into memory, or a song opened for
// streaming (each play of a stream reads the file with its own decoder). The system owns
// every sound until ReleaseSound or its own destruction; holders keep plain pointers.

#include "platform/ResultCodes.h"

#include <cstdint>

namespace NPlatform
{
class ISound
{
public:
    virtual ~ISound() = default;

    // The base file name (the part after the last '/' or '\\'), cut to size - 1 characters
    // and zero-terminated.
    virtual Result GetName(char* buffer, int size) const = 0;
    // The length in milliseconds (frames x 1000 / rate) and in sample frames.
    virtual Result GetLength(unsigned& milliseconds) const = 0;
    virtual std::uint64_t GetLengthFrames() const = 0;
    virtual int GetSampleRate() const = 0;
    // The loop count a new channel of this sound starts with: -1 loops for ever, 0 plays
    // once. kSoundLoopNormal sounds start at -1.
    virtual Result SetLoopCount(int count) = 0;
    virtual int GetLoopCount() const = 0;
    virtual bool IsStream() const = 0;
};
} // namespace NPlatform
