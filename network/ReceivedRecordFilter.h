#pragma once
// Which received message records may go on to the game. Peers (connected machines) may send
// the game's network records, ids 15 to 22, each at least its fixed size and with its texts
// zero-terminated inside the record; machines not connected (found hosts and anyone reaching
// the broadcast connection) may send only the handshake records 16 and 17. A handshake record
// must name as its sender the machine its datagram really came from.

#include "network/NetMessage.h"

namespace NNetwork
{
enum class ERecordOrigin
{
    Peer,
    FoundHost,
    Broadcast,
};

// Null when the record may go on; otherwise why it may not, for the log.
const char* CheckReceivedRecord(const SDeliveredMessage& message, ERecordOrigin origin);
} // namespace NNetwork
