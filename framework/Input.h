#pragma once
// Keyboard and mouse input, read once a frame (the first stage) while the window has the
// keyboard focus. Keeps the current and the previous state of both devices so that any
// subsystem can test whether a key is held and whether it went down this frame. Keys are
// the game's key numbers (platform/Keys.h).
//
// Placeholder for the rest of input: the player controls (movement, look, fire, wheel and
// paint keys), the console history keys, the UI arrow keys and the frame-step key come with
// the input work; only the state snapshot is real.

#include "platform/InputDevices.h"
#include "platform/Keys.h"

#include <cstdint>

namespace NObject
{
class CGameObject;
}

class CInput
{
public:
    CInput();

    // Clears both snapshots. Always succeeds: the keyboard and mouse are read from the
    // window's event pump and need no device of their own.
    bool Init();
    // The input stage: without focus nothing is read and the snapshots keep their last
    // contents; false then. Otherwise previous := current, current := the devices now.
    bool Update();
    // Nothing to release; kept for the shutdown order.
    void Release() {}

    bool IsKeyDown(int key) const;
    // Held now and not held at the previous read.
    bool IsKeyPressed(int key) const;
    // Held at the previous read and not now.
    bool IsKeyReleased(int key) const;
    bool IsMouseButtonDown(int button) const;
    bool IsMouseButtonClicked(int button) const;

    // Bit 7 (0x80) set = held, indexed by key number.
    std::uint8_t PreviousKeys[NKey::kCount];
    std::uint8_t CurrentKeys[NKey::kCount];
    NPlatform::SMouseState MouseState;
    std::uint8_t PreviousButtons[4];
    // The local player's object, set when the session spawns it; not used yet.
    NObject::CGameObject* PlayerObject = nullptr;

    // Tests feed states through these instead of the devices.
    void SetStateForTest(const std::uint8_t (&keys)[NKey::kCount],
                         const NPlatform::SMouseState& mouse);

private:
    void Clear();
};
