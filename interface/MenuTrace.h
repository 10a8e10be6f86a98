#pragma once
// A running commentary of the menus for the end-to-end tests, which drive the real game with
// real input and must know where to point: with KOV_TRACE_MENU set in the environment, the
// game writes "Menu: ..." lines to stderr (where the pointer stands, where each main-menu
// entry shows on the screen, the game state). Without it nothing is written.

#include <string>

namespace NInterface
{
bool IsMenuTraceOn();
// "Menu: " + text + a new line, when the trace is on.
void MenuTrace(const std::string& text);
} // namespace NInterface
