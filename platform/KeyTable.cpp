// The one table from SDL scancodes to the game's key numbers.

#include "platform/InputDevices.h"
#include "platform/sdl/PendingInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace NPlatform
{
namespace
{
// One physical key and the index it has in the game's key state array.
struct SKeyPair
{
    SDL_Scancode scancode;
    std::uint8_t key;
};

// Both directions of use draw on this list: ScancodeTable is built from it and ReadKeyboardState
// walks it, so a new key needs a line only here. Keep each scancode once: with a duplicate, the
// table would keep the last pair while ReadKeyboardState would mark both keys.
constexpr SKeyPair kKeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, NKey::Escape},
    {SDL_SCANCODE_1, NKey::Num1},
    {SDL_SCANCODE_2, NKey::Num2},
    {SDL_SCANCODE_3, NKey::Num3},
    {SDL_SCANCODE_4, NKey::Num4},
    {SDL_SCANCODE_5, NKey::Num5},
    {SDL_SCANCODE_6, NKey::Num6},
    {SDL_SCANCODE_7, NKey::Num7},
    {SDL_SCANCODE_8, NKey::Num8},
    {SDL_SCANCODE_9, NKey::Num9},
    {SDL_SCANCODE_0, NKey::Num0},
    {SDL_SCANCODE_MINUS, NKey::Minus},
    {SDL_SCANCODE_EQUALS, NKey::Equals},
    {SDL_SCANCODE_BACKSPACE, NKey::Backspace},
    {SDL_SCANCODE_TAB, NKey::Tab},
    {SDL_SCANCODE_Q, NKey::Q},
    {SDL_SCANCODE_W, NKey::W},
    {SDL_SCANCODE_E, NKey::E},
    {SDL_SCANCODE_R, NKey::R},
    {SDL_SCANCODE_T, NKey::T},
    {SDL_SCANCODE_Y, NKey::Y},
    {SDL_SCANCODE_U, NKey::U},
    {SDL_SCANCODE_I, NKey::I},
    {SDL_SCANCODE_O, NKey::O},
    {SDL_SCANCODE_P, NKey::P},
    {SDL_SCANCODE_LEFTBRACKET, NKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, NKey::RightBracket},
    {SDL_SCANCODE_RETURN, NKey::Return},
    {SDL_SCANCODE_LCTRL, NKey::LeftControl},
    {SDL_SCANCODE_A, NKey::A},
    {SDL_SCANCODE_S, NKey::S},
    {SDL_SCANCODE_D, NKey::D},
    {SDL_SCANCODE_F, NKey::F},
    {SDL_SCANCODE_G, NKey::G},
    {SDL_SCANCODE_H, NKey::H},
    {SDL_SCANCODE_J, NKey::J},
    {SDL_SCANCODE_K, NKey::K},
    {SDL_SCANCODE_L, NKey::L},
    {SDL_SCANCODE_SEMICOLON, NKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, NKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, NKey::Grave},
    {SDL_SCANCODE_LSHIFT, NKey::LeftShift},
    {SDL_SCANCODE_BACKSLASH, NKey::Backslash},
    {SDL_SCANCODE_Z, NKey::Z},
    {SDL_SCANCODE_X, NKey::X},
    {SDL_SCANCODE_C, NKey::C},
    {SDL_SCANCODE_V, NKey::V},
    {SDL_SCANCODE_B, NKey::B},
    {SDL_SCANCODE_N, NKey::N},
    {SDL_SCANCODE_M, NKey::M},
    {SDL_SCANCODE_COMMA, NKey::Comma},
    {SDL_SCANCODE_PERIOD, NKey::Period},
    {SDL_SCANCODE_SLASH, NKey::Slash},
    {SDL_SCANCODE_RSHIFT, NKey::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, NKey::KeypadMultiply},
    {SDL_SCANCODE_LALT, NKey::LeftAlt},
    {SDL_SCANCODE_SPACE, NKey::Space},
    {SDL_SCANCODE_CAPSLOCK, NKey::CapsLock},
    {SDL_SCANCODE_F1, NKey::F1},
    {SDL_SCANCODE_F2, NKey::F2},
    {SDL_SCANCODE_F3, NKey::F3},
    {SDL_SCANCODE_F4, NKey::F4},
    {SDL_SCANCODE_F5, NKey::F5},
    {SDL_SCANCODE_F6, NKey::F6},
    {SDL_SCANCODE_F7, NKey::F7},
    {SDL_SCANCODE_F8, NKey::F8},
    {SDL_SCANCODE_F9, NKey::F9},
    {SDL_SCANCODE_F10, NKey::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, NKey::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, NKey::ScrollLock},
    {SDL_SCANCODE_KP_7, NKey::Keypad7},
    {SDL_SCANCODE_KP_8, NKey::Keypad8},
    {SDL_SCANCODE_KP_9, NKey::Keypad9},
    {SDL_SCANCODE_KP_MINUS, NKey::KeypadMinus},
    {SDL_SCANCODE_KP_4, NKey::Keypad4},
    {SDL_SCANCODE_KP_5, NKey::Keypad5},
    {SDL_SCANCODE_KP_6, NKey::Keypad6},
    {SDL_SCANCODE_KP_PLUS, NKey::KeypadPlus},
    {SDL_SCANCODE_KP_1, NKey::Keypad1},
    {SDL_SCANCODE_KP_2, NKey::Keypad2},
    {SDL_SCANCODE_KP_3, NKey::Keypad3},
    {SDL_SCANCODE_KP_0, NKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, NKey::KeypadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, NKey::NonUsBackslash},
    {SDL_SCANCODE_F11, NKey::F11},
    {SDL_SCANCODE_F12, NKey::F12},
    {SDL_SCANCODE_KP_ENTER, NKey::KeypadEnter},
    {SDL_SCANCODE_RCTRL, NKey::RightControl},
    {SDL_SCANCODE_KP_DIVIDE, NKey::KeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, NKey::PrintScreen},
    {SDL_SCANCODE_RALT, NKey::RightAlt},
    {SDL_SCANCODE_PAUSE, NKey::Pause},
    {SDL_SCANCODE_HOME, NKey::Home},
    {SDL_SCANCODE_UP, NKey::Up},
    {SDL_SCANCODE_PAGEUP, NKey::PageUp},
    {SDL_SCANCODE_LEFT, NKey::Left},
    {SDL_SCANCODE_RIGHT, NKey::Right},
    {SDL_SCANCODE_END, NKey::End},
    {SDL_SCANCODE_DOWN, NKey::Down},
    {SDL_SCANCODE_PAGEDOWN, NKey::PageDown},
    {SDL_SCANCODE_INSERT, NKey::Insert},
    {SDL_SCANCODE_DELETE, NKey::Delete},
    {SDL_SCANCODE_LGUI, NKey::LeftSuper},
    {SDL_SCANCODE_RGUI, NKey::RightSuper},
    {SDL_SCANCODE_APPLICATION, NKey::Menu},
};

// The lookup array indexed by scancode, built from kKeyPairs by the lambda on the first call and
// kept for the rest of the run, so that later lookups cost one array access.
const std::array<std::uint8_t, SDL_NUM_SCANCODES>& ScancodeTable()
{
    static const std::array<std::uint8_t, SDL_NUM_SCANCODES> table = []
    {
        // The braces zero the array, so a scancode missing from kKeyPairs yields 0.
        std::array<std::uint8_t, SDL_NUM_SCANCODES> t{};
        for (const SKeyPair& pair : kKeyPairs)
        {
            t[pair.scancode] = pair.key;
        }
        return t;
    }();
    return table;
}
} // namespace

std::uint8_t KeyFromScancode(int scancode)
{
    // Checked while the value is still signed: a negative number cast to size_t would become a
    // huge index.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
    {
        return NKey::None;
    }
    return ScancodeTable()[static_cast<std::size_t>(scancode)];
}

// Builds the state in three steps whose order matters: all keys free, then the keys SDL reports
// down, then the latched presses.
void ReadKeyboardState(std::uint8_t (&keys)[NKey::kCount])
{
    // The loop below only sets keys. CInputState passes its CurrentKeys, which still hold the last
    // read, so without this a released key would stay held.
    std::fill(std::begin(keys), std::end(keys), std::uint8_t(0));
    int count = 0;
    // The array belongs to SDL, which updates it as events are pumped; it must not be freed. SDL
    // stores its length in count.
    if (const Uint8* state = SDL_GetKeyboardState(&count))
    {
        // Only the keys with a game number can be held.
        for (const SKeyPair& pair : kKeyPairs)
        {
            // The length is tested first so that no scancode reads past the end of SDL's array.
            if (pair.scancode < count && state[pair.scancode])
            {
                // SDL marks a pressed key with 1, while the game tests bit 7, so the value is
                // translated rather than copied.
                keys[pair.key] = kHeld;
            }
        }
    }
    // Comes last, since the clearing above would wipe it out. If W goes down and up between two
    // reads, SDL reports it free here, but the latch still sets keys[NKey::W] to 0x80. The call
    // also empties the latch, so a second read in the same frame would no longer see the tap.
    PendingPresses().ApplyKeys(keys);
}
} // namespace NPlatform
