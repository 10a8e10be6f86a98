#pragma once
// What the rest of the game holds of the sound system: a loaded sound (owned by the sound
// system's cache for the whole run; holders keep plain pointers) and a playing channel (a
// small value handle that stays safe to call after its sound ended: it then answers as a
// silent channel). The sound system makes both; sound components keep the channels started
// for their object and update or stop them.

#include "core/NMathTypes.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Sound.h"

namespace NSound
{
using CSound = NPlatform::ISound;
using CChannel = NPlatform::CChannel;

inline NPlatform::SSoundVector ToSoundVector(const NMath::Vector3& v)
{
    return {v.x, v.y, v.z};
}
} // namespace NSound
