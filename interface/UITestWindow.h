#pragma once
// Test hook for the user interface's end-to-end test, and only for it: when the environment
// holds KOV_TEST_UI (any value), start-up opens a small window of controls (a button, a text
// box and a list of twenty rows with its scroll bar) and shows the mouse pointer, and the
// window reports on stderr what happens to it: "UI test: ready", "UI test: pointer X Y" when
// the pointer moves, "UI test: button clicked", "UI test: text [TEXT]" when the box's text
// changes, "UI test: list at N" when the list scrolls and "UI test: selected ROW". It does
// nothing in the game.

namespace NInterface
{
// True when the window was asked for and opened.
bool OpenTestWindowIfRequested();
} // namespace NInterface
