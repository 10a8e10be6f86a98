/*
 * Builds and reads a datagram in place in one byte buffer, with no separate fields to keep in
 * step. Init must come first, as it zeroes the count and the payload length that AddMessage
 * appends by. The setters write single header fields and can be called in any order after it.
 */
#include "network/Packet.h"

#include "network/WireBytes.h"

#include <cstring>

namespace NNetwork
{
const std::uint8_t kPacketMarker[kMarkerSize] = {'!', 'K', 'O', 'V', '!', 0};

void CPacket::Init(std::uint32_t senderAddress)
{
    Bytes_.fill(0);
    WriteU32(&Bytes_[kSenderOffset], senderAddress);
    std::memcpy(&Bytes_[kMarkerOffset], kPacketMarker, kMarkerSize);
}

bool CPacket::AddMessage(const std::uint8_t* record, std::size_t size)
{
    const std::size_t length = PayloadLength();
    const std::size_t count = Count();
    // With 500 bytes in, a record of 11 fits (511) and one of 12 is refused (512). Nothing has
    // been written yet, so a refusal leaves the packet as it was.
    if (size == 0 || length + size >= kPayloadCapacity || count >= kMaxMessagesPerPacket)
    {
        return false;
    }
    std::memcpy(&Bytes_[kPayloadOffset + length], record, size);
    // Size entries are two bytes each: the fourth message (count 3) has its size at offset 52 + 6
    // = 58.
    WriteU16(&Bytes_[kSizesOffset + 2 * count], std::uint16_t(size));
    WriteU16(&Bytes_[kPayloadLengthOffset], std::uint16_t(length + size));
    Bytes_[kCountOffset] = std::uint8_t(count + 1);
    return true;
}

std::uint16_t CPacket::PayloadLength() const
{
    return ReadU16(&Bytes_[kPayloadLengthOffset]);
}

std::uint16_t CPacket::MessageSize(std::size_t i) const
{
    return ReadU16(&Bytes_[kSizesOffset + 2 * i]);
}

bool CPacket::ContainsSequence(std::uint32_t sequence) const
{
    // Records carry no separators, so each start is the sum of the sizes before it: sizes 20 and
    // 30 put the records at 82 and 102.
    std::size_t start = kPayloadOffset;
    for (std::size_t i = 0; i < Count(); ++i)
    {
        const std::size_t size = MessageSize(i);
        // A record shorter than its 12-byte header has no whole sequence field; it is stepped
        // over, not read.
        if (size >= kRecordHeaderSize &&
            ReadU32(&Bytes_[start + kRecordSequenceOffset]) == sequence)
        {
            return true;
        }
        start += size;
    }
    return false;
}

std::uint32_t CPacket::Sender() const
{
    return ReadU32(&Bytes_[kSenderOffset]);
}

void CPacket::SetSender(std::uint32_t address)
{
    WriteU32(&Bytes_[kSenderOffset], address);
}

std::uint32_t CPacket::Destination() const
{
    return ReadU32(&Bytes_[kDestinationOffset]);
}

void CPacket::SetDestination(std::uint32_t address)
{
    WriteU32(&Bytes_[kDestinationOffset], address);
}

void CPacket::SetFirstWaiting(std::uint32_t sequence)
{
    WriteU32(&Bytes_[kFirstWaitingOffset], sequence);
}

void CPacket::SetAcknowledgement(std::uint32_t sequence)
{
    WriteU32(&Bytes_[kAcknowledgementOffset], sequence);
}
} // namespace NNetwork
