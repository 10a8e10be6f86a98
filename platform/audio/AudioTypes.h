#pragma once
// The sound services' shared vocabulary: vectors in the game's left-handed world, the mode
// flags a sound is created with, and the special channel index "any free channel".

namespace NPlatform
{
// A position, velocity or direction in the game's world (left-handed, y up, z forward).
struct SSoundVector
{
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
};

// Mode flags of CreateSound and CreateStream (combined with |).
enum ESoundMode : unsigned
{
    kSoundLoopOff = 0x01,
    // The sound loops until its channel's loop count says otherwise.
    kSoundLoopNormal = 0x02,
    // Played as it is, not placed in the world (music).
    kSound2D = 0x08,
    // Placed in the world: decoded to mono, heard from its position around the listener.
    kSound3D = 0x10,
    // Mixed by the system itself (every sound here is).
    kSoundSoftware = 0x40,
};

// PlaySound's channel index meaning "any free channel".
inline constexpr int kFreeChannel = -1;
} // namespace NPlatform
