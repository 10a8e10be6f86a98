#pragma once
// What the rest of the game holds of the sound system: a loaded sound (owned by the sound
// system's cache for the whole run; holders keep plain pointers) and a playing channel.
// The sound system makes both; sound components keep the channels started for their
// object and update or stop them.

#include "core/NMathTypes.h"

#include <memory>

namespace NSound
{
// A decoded effect sound in the sound system's cache.
class CSound;

class ISoundChannel
{
public:
    virtual ~ISoundChannel() = default;

    virtual bool IsPlaying() const = 0;
    // -1 loops for ever, 0 plays once.
    virtual int GetLoopCount() const = 0;
    virtual void Set3DAttributes(const NMath::Vector3& position,
                                 const NMath::Vector3& velocity) = 0;
    virtual void Stop() = 0;
};

// Channels are shared between the sound system and the components that track them, so a
// component never holds a channel the system has already dropped.
using SoundChannelPtr = std::shared_ptr<ISoundChannel>;
} // namespace NSound
