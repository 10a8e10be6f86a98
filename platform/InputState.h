#pragma once
// The keyboard and mouse snapshot the game reads once a frame: the current and the previous
// state of both devices, so that anyone can test whether a key or button is held and
// whether it went down or up between the last two reads. Keys are the game's key numbers
// (platform/Keys.h); bit 7 (kHeld) set = held.

#include "platform/InputDevices.h"

#include <cstdint>

namespace NPlatform
{
class CInputState
{
public:
    CInputState();

    bool IsKeyDown(int key) const;
    // Held now and not held at the previous read.
    bool IsKeyPressed(int key) const;
    // Held at the previous read and not now.
    bool IsKeyReleased(int key) const;
    bool IsMouseButtonDown(int button) const;
    // The button went down between the last two reads.
    bool IsMouseButtonClicked(int button) const;

    // previous := current, current := the devices now.
    void ReadDevices();
    // Every key and button let go, in both snapshots, and no movement.
    void ClearState();
    // No movement or wheel: what a frame without a fresh read reports.
    void ClearMovement();

    // Tests feed states through this instead of the devices: previous := current,
    // current := the given state.
    void SetStateForTest(const std::uint8_t (&keys)[NKey::kCount], const SMouseState& mouse);

    std::uint8_t PreviousKeys[NKey::kCount];
    std::uint8_t CurrentKeys[NKey::kCount];
    SMouseState MouseState;
    std::uint8_t PreviousButtons[MOUSE_BUTTON_COUNT];
};
} // namespace NPlatform
