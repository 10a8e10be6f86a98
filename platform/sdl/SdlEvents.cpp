// The SDL event pump in the game's terms, and the mouse read that goes with it.

#include "platform/Events.h"
#include "platform/InputDevices.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <deque>

namespace NPlatform
{
namespace
{
// Characters of one SDL text event wait here, so that each comes out as its own event.
std::deque<char> g_PendingChars;

// UTF-8 text to Latin-1 bytes; characters beyond U+00FF are dropped.
void QueueText(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        unsigned codepoint = 0;
        int extra = 0;
        if (*p < 0x80)
        {
            codepoint = *p;
        }
        else if ((*p & 0xE0) == 0xC0)
        {
            codepoint = *p & 0x1F;
            extra = 1;
        }
        else if ((*p & 0xF0) == 0xE0)
        {
            codepoint = *p & 0x0F;
            extra = 2;
        }
        else if ((*p & 0xF8) == 0xF0)
        {
            codepoint = *p & 0x07;
            extra = 3;
        }
        else
        {
            ++p; // a stray continuation byte
            continue;
        }
        ++p;
        bool complete = true;
        for (int i = 0; i < extra; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
            {
                complete = false;
                break;
            }
            codepoint = (codepoint << 6) | (*p & 0x3F);
        }
        if (complete && codepoint <= 0xFF)
        {
            g_PendingChars.push_back(static_cast<char>(codepoint));
        }
    }
}

// The control characters that SDL sends no text for, from their keys (repeats included).
char ControlCharForKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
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
            if (const char code = ControlCharForKey(e.key.keysym.sym))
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
            AddWheelMovement(notches);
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
    state.wheel = TakeWheelMovement();
    state.buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? kHeld : 0;
    state.buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? kHeld : 0;
    state.buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? kHeld : 0;
    state.buttons[3] = (buttons & SDL_BUTTON(SDL_BUTTON_X1)) ? kHeld : 0;
}
} // namespace NPlatform
