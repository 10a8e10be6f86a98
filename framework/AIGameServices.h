#pragma once
// The game services the behaviours call up through (ai/GameServices.h), answered from the
// managers the application owns: the session's local player, the game logic, the head-up
// display, the particle system and the application's frame timer.

class CTimer;

// Installs the one instance for the AI subsystem; the frame timer is the application's.
// Null takes it out again (shutdown).
void InstallAIGameServices(CTimer* frameTimer);
