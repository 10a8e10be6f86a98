// The SDL event pump in the game's terms, and the mouse read that goes with it.

#include "platform/Events.h"
#include "platform/InputDevices.h"
#include "platform/TextInput.h"
#include "platform/sdl/PendingInput.h"

#include <SDL.h>

#include <deque>

namespace NPlatform
{
namespace
{
// Characters of one SDL text event wait here, so that each comes out as its own event.
std::deque<char> g_PendingChars;
// Wheel movement seen by the pump since the last mouse read, in the game's units.
std::int32_t g_WheelMovement = 0;
// Filled by PollWindowEvent and read through PendingPresses and ReadMouseState, so a press that is
// released again before the next read is still on record.
CPressLatch g_PendingPresses;

void QueueText(const char* text)
{
    for (char c : Utf8ToLatin1(text))
    {
        g_PendingChars.push_back(c);
    }
}
} // namespace

CPressLatch& PendingPresses()
{
    return g_PendingPresses;
}

bool PollWindowEvent(SWindowEvent& event)
{
    for (;;)
    {
        // Waiting characters go out before SDL is asked for more, which keeps text in order with
        // the events after it. A text event holding "ab" queues both letters; the loop then
        // returns 'a' at once and 'b' on the next call.
        if (!g_PendingChars.empty())
        {
            event.type = EWindowEvent::Char;
            event.code = g_PendingChars.front();
            g_PendingChars.pop_front();
            return true;
        }
        SDL_Event e;
        if (!SDL_PollEvent(&e))
        {
            // Reached only when both the character queue and SDL's queue are empty, so a caller
            // can loop until false to drain everything.
            return false;
        }
        switch (e.type)
        {
        case SDL_QUIT:
            event.type = EWindowEvent::Close;
            event.code = 0;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_CLOSE:
                event.type = EWindowEvent::Close;
                event.code = 0;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                event.type = EWindowEvent::FocusGained;
                event.code = 0;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Whatever was pressed is let go behind another window.
                g_PendingPresses.Clear();
                event.type = EWindowEvent::FocusLost;
                event.code = 0;
                return true;
            default:
                break;
            }
            break;
        case SDL_TEXTINPUT:
            QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
        {
            const std::uint8_t key = KeyFromScancode(e.key.keysym.scancode);
            // A repeat is not a new press: latching it would report the key as pressed again after
            // a read had already taken the real press.
            if (!e.key.repeat)
            {
                g_PendingPresses.KeyDown(key);
            }
            // Key repeat included: a held Backspace keeps erasing.
            if (const char code = ControlCharForKey(key))
            {
                event.type = EWindowEvent::Char;
                event.code = code;
                return true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Latched without returning an event; the loop goes on to the next one, and the press
            // reaches the game through ReadMouseState.
            g_PendingPresses.ButtonDown(MouseButtonFromPlatform(e.button.button));
            break;
        case SDL_MOUSEWHEEL:
            // Added up rather than stored, since several wheel events can arrive between two mouse
            // reads.
            g_WheelMovement +=
                WheelMovementFromPlatform(e.wheel.y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
            break;
        default:
            break;
        }
    }
}

void ReadMouseState(SMouseState& state)
{
    int dx = 0, dy = 0;
    // SDL reports the movement since the previous call and starts again from zero, so each read
    // gets only new movement. The wheel total is zeroed below to behave the same way.
    const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    state.X = dx;
    state.Y = dy;
    state.Wheel = g_WheelMovement;
    g_WheelMovement = 0;
    state.Buttons[MOUSE_LEFT] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? kHeld : 0;
    state.Buttons[MOUSE_RIGHT] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? kHeld : 0;
    state.Buttons[MOUSE_MIDDLE] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? kHeld : 0;
    state.Buttons[MOUSE_X1] = (buttons & SDL_BUTTON(SDL_BUTTON_X1)) ? kHeld : 0;
    // Must follow the assignments above, which would otherwise overwrite what the latch puts into
    // the buttons.
    g_PendingPresses.ApplyButtons(state.Buttons);
}

void DiscardPendingInput()
{
    g_PendingPresses.Clear();
    g_WheelMovement = 0;
    int dx = 0, dy = 0;
    // Called for its side effect: the movement gathered so far is used up, so the next
    // ReadMouseState starts from here. The values themselves are dropped.
    SDL_GetRelativeMouseState(&dx, &dy);
}

void SetRelativeMouseMode(bool relative)
{
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}
} // namespace NPlatform
