/*
 * Builds the records the network object sends by filling a game message and encoding it, and
 * decodes a received record to read the address it claims. The byte layout is left to NGameWire in
 * both directions.
 */
#include "network/HandshakeMessages.h"

#include "game/GameMessageWire.h"
#include "network/NetworkConstants.h"

#include <algorithm>

namespace NNetwork
{
namespace
{
RecordBytes Encoded(const SGameMessage& message)
{
    RecordBytes record;
    NGameWire::Encode(message, record);
    return record;
}
} // namespace

RecordBytes BuildGameBroadcast(std::uint32_t version, std::uint32_t hostAddress,
                               const std::string& hostName)
{
    SGameBroadcastMessage broadcast;
    broadcast.GameVersion = version;
    broadcast.HostAddress = hostAddress;
    broadcast.HostName = hostName;
    return Encoded(broadcast);
}

RecordBytes BuildConnectMessage(const std::string& senderName, std::uint32_t senderAddress,
                                std::uint32_t addresseeAddress)
{
    SConnectMessage message;
    message.SenderName = senderName;
    message.SenderAddress = senderAddress;
    message.AddresseeAddress = addresseeAddress;
    return Encoded(message);
}

RecordBytes BuildChatRecord(const std::string& text)
{
    // The record must fit an empty packet with its header and terminating zero.
    SChatMessage chat;
    // 511 - 12 - 1 leaves 498 bytes of text; anything longer loses its end.
    chat.Text = text.substr(0, kMaxPayloadLength - kRecordHeaderSize - 1);
    return Encoded(chat);
}

std::uint32_t ClaimedSenderAddress(const RecordBytes& record)
{
    // The source is passed as 0 because only the record's own fields are read here, not where it
    // came from.
    const GameMessagePtr message = NGameWire::DecodeReceived(record.data(), record.size(), 0);
    if (!message)
    {
        return 0;
    }
    // The id decides which type the cast may assume, so each case must name the type belonging to
    // its id.
    switch (message->Id)
    {
    case MSG_GAME_BROADCAST:
        return static_cast<const SGameBroadcastMessage&>(*message).HostAddress;
    case MSG_CONNECT:
        return static_cast<const SConnectMessage&>(*message).SenderAddress;
    default:
        return 0;
    }
}
} // namespace NNetwork
