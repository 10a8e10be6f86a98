#pragma once
// The network object's own message records, 36 bytes each (little-endian):
//
// Game broadcast, id 16, sent unreliably every 3 s by a host:
//    0 id 16 | 4 player id 0 | 8 sequence 0 | 12 game version | 16 host IPv4 address
//   20 host name (16 bytes, zero-terminated when shorter)
//
// Connection message, id 17: a client's request (unreliable) and the host's acceptance
// (reliable):
//    0 id 17 | 4 player id 0 | 8 sequence | 12 sender's name (16 bytes, as above)
//   28 sender's IPv4 address | 32 addressee's IPv4 address

#include "network/NetMessage.h"

#include <cstdint>
#include <string>

namespace NNetwork
{
inline constexpr std::uint32_t kGameBroadcastId = 16;
inline constexpr std::uint32_t kConnectMessageId = 17;
inline constexpr std::size_t kHandshakeRecordSize = 36;

struct SGameBroadcast
{
    std::uint32_t Version = 0;
    std::uint32_t HostAddress = 0;
    std::string HostName;
};

struct SConnectMessage
{
    std::string SenderName;
    std::uint32_t SenderAddress = 0;
    std::uint32_t AddresseeAddress = 0;
};

RecordBytes BuildGameBroadcast(const SGameBroadcast& broadcast);
RecordBytes BuildConnectMessage(const SConnectMessage& message);

// False when the record is not one of its kind or is too short. Names are read up to their
// zero or to the end of their 16-byte field, whichever comes first.
bool ReadGameBroadcast(const std::uint8_t* record, std::size_t size, SGameBroadcast& out);
bool ReadConnectMessage(const std::uint8_t* record, std::size_t size, SConnectMessage& out);

// The address a handshake record claims for its sender (16: the host's address, 17: the
// sender's); 0 for records that are not 16 or 17 or are too short.
std::uint32_t ClaimedSenderAddress(const std::uint8_t* record, std::size_t size);
} // namespace NNetwork
