#include "network/ReceivedRecordFilter.h"

#include "network/HandshakeMessages.h"

#include <cstring>

namespace NNetwork
{
namespace
{
struct SRecordRule
{
    std::uint32_t Id;
    std::size_t MinimumSize;
    // Where a zero-terminated text starts (0: none); it must end inside the record, or for a
    // 16-byte name field inside the field.
    std::size_t TextOffset;
    std::size_t TextField; // 0: the text runs to the end of the record
};

// The game's records that travel between machines (chat, handshake, remote shots and poses,
// player acceptance, join requests, player events).
constexpr SRecordRule kPeerRecords[] = {
    {15, 13, 12, 0}, {16, 36, 0, 0},   {17, 36, 0, 0},  {18, 36, 0, 0},
    {19, 88, 0, 0},  {20, 44, 20, 16}, {21, 17, 16, 0}, {22, 72, 0, 0},
};

const char* CheckGameRecord(const RecordBytes& record)
{
    const std::uint32_t id = RecordId(record.data());
    for (const SRecordRule& rule : kPeerRecords)
    {
        if (rule.Id != id)
        {
            continue;
        }
        if (record.size() < rule.MinimumSize)
        {
            return "a record shorter than its kind";
        }
        if (rule.TextOffset != 0)
        {
            const std::size_t room =
                rule.TextField ? rule.TextField : record.size() - rule.TextOffset;
            if (!std::memchr(record.data() + rule.TextOffset, 0, room))
            {
                return "a text without its terminating zero";
            }
        }
        return nullptr;
    }
    return "a record of a kind that does not travel between machines";
}
} // namespace

const char* CheckReceivedRecord(const SDeliveredMessage& message, ERecordOrigin origin)
{
    const RecordBytes& record = message.Record;
    const std::uint32_t id = RecordId(record.data());
    const bool handshake = id == kGameBroadcastId || id == kConnectMessageId;
    if (origin != ERecordOrigin::Peer && !handshake)
    {
        return "a record other than a handshake from a machine not connected";
    }
    if (const char* fault = CheckGameRecord(record))
    {
        return fault;
    }
    if (handshake && ClaimedSenderAddress(record.data(), record.size()) != message.Source)
    {
        return "a handshake naming a sender other than its source";
    }
    return nullptr;
}
} // namespace NNetwork
