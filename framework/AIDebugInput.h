#pragma once
// What the AI overlay reads of the mouse, answered from the input state and the user
// interface's pointer (both above the AI subsystem, so the application hands this down).

#include "ai/AIEngine.h"

// The one instance the application gives the AI engine at start-up.
const NAI::IAIDebugInput& GetAIDebugInput();
