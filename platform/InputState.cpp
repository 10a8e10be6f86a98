/*
 * Keeps two snapshots of the keyboard and mouse buttons and answers the press and release
 * questions by comparing them. ReadDevices moves the current snapshot to the previous one and then
 * refills the current from the devices, so the queries describe the last two reads until it runs
 * again. Queries with a key or button number out of range answer false.
 */
#include "platform/InputState.h"

#include <algorithm>
#include <iterator>

namespace NPlatform
{
namespace
{
bool Held(std::uint8_t state)
{
    return (state & kHeld) != 0;
}

bool ValidKey(int key)
{
    return key >= 0 && key < NKey::kCount;
}

bool ValidButton(int button)
{
    return button >= 0 && button < MOUSE_BUTTON_COUNT;
}
} // namespace

CInputState::CInputState()
{
    ClearState();
}

// A key still held at the next read then counts as newly pressed, because its previous state is
// free.
void CInputState::ClearState()
{
    std::fill(std::begin(PreviousKeys), std::end(PreviousKeys), std::uint8_t(0));
    std::fill(std::begin(CurrentKeys), std::end(CurrentKeys), std::uint8_t(0));
    std::fill(std::begin(PreviousButtons), std::end(PreviousButtons), std::uint8_t(0));
    MouseState = SMouseState();
}

// Buttons and keys stay as they are, so IsKeyPressed keeps its answer until the next read.
void CInputState::ClearMovement()
{
    MouseState.X = 0;
    MouseState.Y = 0;
    MouseState.Wheel = 0;
}

void CInputState::ReadDevices()
{
    // Must come before the read, which overwrites CurrentKeys in place.
    std::copy(std::begin(CurrentKeys), std::end(CurrentKeys), std::begin(PreviousKeys));
    ReadKeyboardState(CurrentKeys);
    std::copy(std::begin(MouseState.Buttons), std::end(MouseState.Buttons),
              std::begin(PreviousButtons));
    ReadMouseState(MouseState);
}

void CInputState::SetStateForTest(const std::uint8_t (&keys)[NKey::kCount],
                                  const SMouseState& mouse)
{
    std::copy(std::begin(CurrentKeys), std::end(CurrentKeys), std::begin(PreviousKeys));
    std::copy(std::begin(keys), std::end(keys), std::begin(CurrentKeys));
    std::copy(std::begin(MouseState.Buttons), std::end(MouseState.Buttons),
              std::begin(PreviousButtons));
    MouseState = mouse;
}

bool CInputState::IsKeyDown(int key) const
{
    return ValidKey(key) && Held(CurrentKeys[key]);
}

bool CInputState::IsKeyPressed(int key) const
{
    return ValidKey(key) && Held(CurrentKeys[key]) && !Held(PreviousKeys[key]);
}

bool CInputState::IsKeyReleased(int key) const
{
    return ValidKey(key) && !Held(CurrentKeys[key]) && Held(PreviousKeys[key]);
}

bool CInputState::IsMouseButtonDown(int button) const
{
    return ValidButton(button) && Held(MouseState.Buttons[button]);
}

bool CInputState::IsMouseButtonClicked(int button) const
{
    return ValidButton(button) && Held(MouseState.Buttons[button]) &&
           !Held(PreviousButtons[button]);
}
} // namespace NPlatform
