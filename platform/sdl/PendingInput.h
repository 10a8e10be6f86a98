#pragma once
// Shared by the event pump and the keyboard read (inside platform/ only): the presses the
// pump saw since the last read.

#include "platform/InputDevices.h"

namespace NPlatform
{
CPressLatch& PendingPresses();
} // namespace NPlatform
