#pragma once
// The network object's own records in their wire layout (the game's records 16 and 17, see
// game/GameMessages.h and game/GameMessageWire.h), and the chat record it sends:
//
// Game broadcast, id 16, sent unreliably every 3 s by a host:
//    0 id 16 | 4 player id 0 | 8 sequence 0 | 12 game version | 16 host IPv4 address
//   20 host name (16 bytes, zero-terminated when shorter)
//
// Connection message, id 17: a client's request (unreliable) and the host's acceptance
// (reliable):
//    0 id 17 | 4 player id 0 | 8 sequence | 12 sender's name (16 bytes, as above)
//   28 sender's IPv4 address | 32 addressee's IPv4 address

#include "game/GameMessages.h"
#include "network/NetMessage.h"

#include <cstdint>
#include <string>

namespace NNetwork
{
inline constexpr std::uint32_t kChatId = MSG_CHAT;
inline constexpr std::uint32_t kGameBroadcastId = MSG_GAME_BROADCAST;
inline constexpr std::uint32_t kConnectMessageId = MSG_CONNECT;

RecordBytes BuildGameBroadcast(std::uint32_t version, std::uint32_t hostAddress,
                               const std::string& hostName);
RecordBytes BuildConnectMessage(const std::string& senderName, std::uint32_t senderAddress,
                                std::uint32_t addresseeAddress);
// A chat record with the text, cut to fit one message.
RecordBytes BuildChatRecord(const std::string& text);

// The address a handshake record claims for its sender (16: the host's address, 17: the
// sender's); 0 for any other record or a record too short to say.
std::uint32_t ClaimedSenderAddress(const RecordBytes& record);
} // namespace NNetwork
