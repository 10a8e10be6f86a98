#pragma once
// The event pump: the main loop drains the waiting events before each frame and hands each
// to the window (NWindow::CWindow::HandleMessage). Pumping also brings the keyboard and mouse
// state up to date (platform/InputDevices.h).

#include "platform/Window.h"

namespace NPlatform
{
enum class EWindowEvent
{
    // The user asked to close the window (close box, the window manager, the session).
    Close,
    FocusGained,
    FocusLost,
    // A typed character in `code`: printable text as Latin-1 bytes (other characters are
    // dropped), plus 8 Backspace, 9 Tab, 13 Enter and 27 Escape from their keys, with key
    // repeat.
    Char,
};

struct SWindowEvent
{
    EWindowEvent type = EWindowEvent::Close;
    char code = 0;
};

// Takes the next waiting event; false when none is left.
bool PollWindowEvent(SWindowEvent& event);
} // namespace NPlatform
