// The SDL event pump in the game's terms, and the mouse read that goes with it.

#include "platform/Events.h"
#include "platform/InputDevices.h"
#include "platform/TextInput.h"

#include <SDL.h>

#include <deque>

namespace NPlatform
{
namespace
{
// Characters of one SDL text event wait here, so that each comes out as its own event.
std::deque<char> g_PendingChars;
// Wheel notches seen by the pump since the last mouse read.
int g_WheelMovement = 0;

void QueueText(const char* text)
{
    for (char c : Utf8ToLatin1(text))
    {
        g_PendingChars.push_back(c);
    }
}
} // namespace

bool PollWindowEvent(SWindowEvent& event)
{
    for (;;)
    {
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
            // Key repeat included: a held Backspace keeps erasing.
            if (const char code = ControlCharForKey(KeyFromScancode(e.key.keysym.scancode)))
            {
                event.type = EWindowEvent::Char;
                event.code = code;
                return true;
            }
            break;
        case SDL_MOUSEWHEEL:
        {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            g_WheelMovement += notches;
            break;
        }
        default:
            break;
        }
    }
}

void ReadMouseState(SMouseState& state)
{
    int dx = 0, dy = 0;
    const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    state.x = dx;
    state.y = dy;
    state.wheel = g_WheelMovement;
    g_WheelMovement = 0;
    state.buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? kHeld : 0;
    state.buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? kHeld : 0;
    state.buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? kHeld : 0;
    state.buttons[3] = (buttons & SDL_BUTTON(SDL_BUTTON_X1)) ? kHeld : 0;
}
} // namespace NPlatform
