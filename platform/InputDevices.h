#pragma once
// Keyboard and mouse state for the game's once-a-frame input read. Keys are indexed by the
// game's key numbers (platform/Keys.h); a held key or button has bit 7 set (0x80), a free
// one is 0. The state is the one of the last event pump (PumpEvents, platform/Events.h).

#include "platform/Keys.h"

#include <cstdint>

namespace NPlatform
{
inline constexpr std::uint8_t kHeld = 0x80;

struct SMouseState
{
    // Movement since the previous read, in pixels, and wheel notches (positive away from the
    // player).
    std::int32_t x = 0, y = 0, wheel = 0;
    // Left, right, middle, fourth.
    std::uint8_t buttons[4] = {};
};

// Fills keys[0..255] with the held state of every key.
void ReadKeyboardState(std::uint8_t (&keys)[NKey::kCount]);

// Fills the buttons and the movement and wheel since the previous call.
void ReadMouseState(SMouseState& state);

// The game's key number for an SDL scancode value; NKey::None for keys the game has no
// number for. Exposed for the key table's test.
std::uint8_t KeyFromScancode(int scancode);
} // namespace NPlatform
