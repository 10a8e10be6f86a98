/*
 * Decides whether a received record may go on, returning null or the reason for refusal. The
 * checks run from the sender's standing, through the record's form, to the address it claims, and
 * the first failure ends them.
 */
#include "network/ReceivedRecordFilter.h"

#include "game/GameMessageWire.h"
#include "network/HandshakeMessages.h"

namespace NNetwork
{
const char* CheckReceivedRecord(const SDeliveredMessage& message, ERecordOrigin origin)
{
    const RecordBytes& record = message.Record;
    const std::uint32_t id = RecordId(record.data());
    const bool handshake = id == kGameBroadcastId || id == kConnectMessageId;
    if (origin != ERecordOrigin::Peer && !handshake)
    {
        return "a record other than a handshake from a machine not connected";
    }
    // The game's own check: only its network records, whole, with terminated texts.
    const NGameWire::EVerdict verdict = NGameWire::CheckReceived(record.data(), record.size());
    if (verdict != NGameWire::EVerdict::Accepted)
    {
        return NGameWire::Describe(verdict);
    }
    // Comes after the form check, so the address is read from a record known to be whole. Peers
    // are held to it too.
    if (handshake && ClaimedSenderAddress(record) != message.Source)
    {
        return "a handshake naming a sender other than its source";
    }
    return nullptr;
}
} // namespace NNetwork
