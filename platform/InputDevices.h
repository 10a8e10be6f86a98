#pragma once
// Keyboard and mouse state for the game's once-a-frame input read. Keys are indexed by the
// game's key numbers (platform/Keys.h) by physical key (scancode), whatever the layout; a
// held key or button has bit 7 set (0x80), a free one is 0. The state is the one of the last
// event pump (PumpEvents, platform/Events.h).
//
// A key or button that went down since the previous read counts as held in the next read
// even when it was let go again before it (a quick tap on a slow frame is never lost). The
// mouse reports relative movement while the game's window has the focus (the pointer is
// captured; the user interface draws its own).

#include "platform/Keys.h"

#include <cstdint>

namespace NPlatform
{
inline constexpr std::uint8_t kHeld = 0x80;
// Wheel movement of one notch.
inline constexpr std::int32_t kWheelNotch = 120;

// The game's mouse buttons, in the order of the state's button bytes.
enum EMouseButton : int
{
    MOUSE_LEFT = 0,
    MOUSE_RIGHT = 1,
    MOUSE_MIDDLE = 2,
    MOUSE_X1 = 3,
    MOUSE_BUTTON_COUNT = 4,
};

struct SMouseState
{
    // Movement since the previous read, in the device's units (relative, without the
    // pointer's acceleration where the platform offers raw motion), and the wheel: 120 a
    // notch, positive away from the user.
    std::int32_t X = 0, Y = 0, Wheel = 0;
    // Left, right, middle, fourth (EMouseButton).
    std::uint8_t Buttons[MOUSE_BUTTON_COUNT] = {};
};

// Fills keys[0..255] with the held state of every key, latched presses included, and
// forgets the latched presses.
void ReadKeyboardState(std::uint8_t (&keys)[NKey::kCount]);

// Fills the buttons (latched presses included) and the movement and wheel since the previous
// call.
void ReadMouseState(SMouseState& state);

// Forgets what waits for the next read: latched presses, wheel notches and the movement
// since the last read (every frame while the window has no focus).
void DiscardPendingInput();

// Relative mouse movement with the pointer captured, or the ordinary pointer.
void SetRelativeMouseMode(bool relative);

// The game's key number for an SDL scancode value; NKey::None for keys the game has no
// number for. Exposed for the key table's test.
std::uint8_t KeyFromScancode(int scancode);

// The game's button (EMouseButton) for the platform's button number (1 left, 2 middle,
// 3 right, 4 the first extra button); -1 for the buttons the game does not read.
int MouseButtonFromPlatform(int button);

// Wheel notches as the game counts them: 120 each, positive away from the user. The
// platform reports some devices with the direction flipped ("natural" scrolling).
std::int32_t WheelMovementFromPlatform(std::int32_t notches, bool flipped);

// The presses seen by the event pump since the last read.
class CPressLatch
{
public:
    void KeyDown(std::uint8_t key);
    void ButtonDown(int button);
    // Marks every latched key and button held in the state, then forgets them.
    void ApplyKeys(std::uint8_t (&keys)[NKey::kCount]);
    void ApplyButtons(std::uint8_t (&buttons)[MOUSE_BUTTON_COUNT]);
    void Clear();

private:
    bool Keys_[NKey::kCount] = {};
    bool Buttons_[MOUSE_BUTTON_COUNT] = {};
};
} // namespace NPlatform
