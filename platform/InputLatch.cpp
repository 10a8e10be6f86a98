// The press latch and the platform's button and wheel numbers in the game's terms.

#include "platform/InputDevices.h"

#include <algorithm>
#include <iterator>

namespace NPlatform
{
void CPressLatch::KeyDown(std::uint8_t key)
{
    // NKey::None is what KeyFromScancode gives for keys the game has no number for; such presses
    // are dropped.
    if (key != NKey::None)
    {
        Keys_[key] = true;
    }
}

void CPressLatch::ButtonDown(int button)
{
    // MouseButtonFromPlatform gives -1 for buttons the game does not read, so its result can be
    // passed straight in; without the range check it would index before the array.
    if (button >= 0 && button < MOUSE_BUTTON_COUNT)
    {
        Buttons_[button] = true;
    }
}

void CPressLatch::ApplyKeys(std::uint8_t (&keys)[NKey::kCount])
{
    for (int key = 0; key < NKey::kCount; ++key)
    {
        if (Keys_[key])
        {
            // Only adds held keys and clears none, so the device state must already be in the
            // array when this runs.
            keys[key] = kHeld;
        }
    }
    // Emptied here so that a tap counts in one read only.
    std::fill(std::begin(Keys_), std::end(Keys_), false);
}

void CPressLatch::ApplyButtons(std::uint8_t (&buttons)[MOUSE_BUTTON_COUNT])
{
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
    {
        if (Buttons_[button])
        {
            buttons[button] = kHeld;
        }
    }
    std::fill(std::begin(Buttons_), std::end(Buttons_), false);
}

void CPressLatch::Clear()
{
    std::fill(std::begin(Keys_), std::end(Keys_), false);
    std::fill(std::begin(Buttons_), std::end(Buttons_), false);
}

int MouseButtonFromPlatform(int button)
{
    switch (button)
    {
    case 1:
        return MOUSE_LEFT;
    case 2:
        return MOUSE_MIDDLE;
    case 3:
        return MOUSE_RIGHT;
    case 4:
        return MOUSE_X1;
    default:
        return -1;
    }
}

std::int32_t WheelMovementFromPlatform(std::int32_t notches, bool flipped)
{
    // For example, 2 notches give 240, and -240 when flipped.
    return (flipped ? -notches : notches) * kWheelNotch;
}
} // namespace NPlatform
