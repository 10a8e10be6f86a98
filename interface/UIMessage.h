#pragma once
// The message the user interface passes through its tree of controls: three 32-bit words,
// the type, then the horizontal movement or the button index, then the vertical movement or
// the character code. The UI manager makes them from the mouse, the keys and the device's
// loss and reset; CUIControl::HandleMessage turns each into a call of the right handler.

#include <bit>
#include <cstdint>

namespace NInterface
{
enum EUIMessageType : std::int32_t
{
    UI_MOUSE_MOVE = 1,
    UI_BUTTON_DOWN = 2,
    UI_BUTTON_UP = 3,
    UI_KEY = 4,
    // Reserved: nothing sends it.
    UI_MESSAGE5 = 5,
    UI_RESET_DEVICE = 6,
    UI_LOST_DEVICE = 7,
    // Ignored by every control.
    UI_IGNORED = 8,
};

struct SUIMessage
{
    std::int32_t Type = 0;
    std::uint32_t Word2 = 0;
    std::uint32_t Word3 = 0;

    // Mouse moves: the movement in pixels.
    float DeltaX() const { return std::bit_cast<float>(Word2); }
    float DeltaY() const { return std::bit_cast<float>(Word3); }
    // Presses and releases: 0 is the left button.
    std::int32_t Button() const { return std::bit_cast<std::int32_t>(Word2); }
    // Keys: a typed character (32..126, 8, 13, 27) or a key code above 255
    // (NKey::UiKeyCode, platform/Keys.h).
    std::int32_t Code() const { return std::bit_cast<std::int32_t>(Word3); }

    static SUIMessage MouseMove(float dx, float dy)
    {
        return {UI_MOUSE_MOVE, std::bit_cast<std::uint32_t>(dx), std::bit_cast<std::uint32_t>(dy)};
    }
    // type UI_BUTTON_DOWN or UI_BUTTON_UP.
    static SUIMessage ButtonMessage(std::int32_t type, std::int32_t button)
    {
        return {type, std::bit_cast<std::uint32_t>(button), 0};
    }
    static SUIMessage Key(std::int32_t code)
    {
        return {UI_KEY, 0, std::bit_cast<std::uint32_t>(code)};
    }
    static SUIMessage OfType(std::int32_t type) { return {type, 0, 0}; }
};
} // namespace NInterface
