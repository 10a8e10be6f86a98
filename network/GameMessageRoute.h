#pragma once
// Where the game's network object posts the records it received: the game logic's queue.

#include "network/NetPImple.h"

namespace NNetwork
{
IReceivedMessageSink& GameMessageRoute();
} // namespace NNetwork
