#pragma once
// Test hook of the end-to-end credits test: when the environment holds KOV_TEST_CREDITS (any
// value), start-up makes the "CreditsCrawl" object the credits level would make, so that the
// credits run in a real window before any level does. Does nothing in the game.

namespace NAI
{
// True when the credits object was made.
bool StartTestCreditsIfRequested();
} // namespace NAI
