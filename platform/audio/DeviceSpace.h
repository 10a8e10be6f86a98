#pragma once
// The one conversion between the game's world and the output device's. The game's world is
// left-handed (x right, y up, z forward, as Direct3D's); OpenAL's is right-handed (z points
// backwards). Negating z turns one into the other, and back again. Every position, velocity
// and direction the sound system hands to the device goes through here.

#include "platform/audio/AudioTypes.h"

namespace NPlatform
{
inline SSoundVector ToDeviceSpace(const SSoundVector& v)
{
    return {v.X, v.Y, -v.Z};
}
} // namespace NPlatform
