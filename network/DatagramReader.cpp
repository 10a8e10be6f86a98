/*
 * Turns the raw bytes of one datagram into a view of its messages, or names the first rule they
 * break. The checks run in an order where each makes the next read or subtraction valid. Messages
 * are not copied, so a view is usable only while the caller's buffer keeps its contents.
 */
#include "network/DatagramReader.h"

#include "network/Packet.h"
#include "network/WireBytes.h"

#include <cstring>

namespace NNetwork
{
const char* DescribeDatagramFault(EDatagramFault fault)
{
    switch (fault)
    {
    case EDatagramFault::None:
        return "no fault";
    case EDatagramFault::TooShort:
        return "shorter than 84 bytes";
    case EDatagramFault::TooLong:
        return "longer than 595 bytes";
    case EDatagramFault::WrongMarker:
        return "no \"!KOV!\" marker";
    case EDatagramFault::PayloadTooLong:
        return "payload length above 511";
    case EDatagramFault::PayloadBeyondDatagram:
        return "payload length beyond the datagram's end";
    case EDatagramFault::TooManyMessages:
        return "message count above 15";
    case EDatagramFault::MessageTooShort:
        return "a message shorter than its 12-byte header";
    case EDatagramFault::SizesMismatch:
        return "message sizes that do not add up to the payload length";
    }
    return "unknown fault";
}

EDatagramFault ReadDatagram(const std::uint8_t* bytes, std::size_t length, SDatagramView& view)
{
    // The length first: every field below is read only once it is known to have arrived.
    if (length < kMinDatagramSize)
    {
        return EDatagramFault::TooShort;
    }
    if (length > kMaxDatagramSize)
    {
        return EDatagramFault::TooLong;
    }
    if (std::memcmp(bytes + kMarkerOffset, kPacketMarker, kMarkerSize) != 0)
    {
        return EDatagramFault::WrongMarker;
    }
    const std::size_t payloadLength = ReadU16(bytes + kPayloadLengthOffset);
    if (payloadLength > kMaxPayloadLength)
    {
        return EDatagramFault::PayloadTooLong;
    }
    // The subtraction cannot wrap, as length is at least 84 here. A 100-byte datagram may claim up
    // to 16 payload bytes; with a smaller claim the surplus is ignored.
    if (payloadLength > length - kMinDatagramSize)
    {
        return EDatagramFault::PayloadBeyondDatagram;
    }
    const std::size_t count = bytes[kCountOffset];
    if (count > kMaxMessagesPerPacket)
    {
        return EDatagramFault::TooManyMessages;
    }
    // Filled apart from view, so a fault found halfway leaves the caller's view untouched.
    SDatagramView result;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t size = ReadU16(bytes + kSizesOffset + 2 * i);
        if (size < kRecordHeaderSize)
        {
            return EDatagramFault::MessageTooShort;
        }
        // offset never exceeds payloadLength, so this cannot wrap either. In a payload of 40,
        // sizes 24 and 20 fail here: only 16 bytes are left for the second.
        if (size > payloadLength - offset)
        {
            return EDatagramFault::SizesMismatch;
        }
        result.Messages[i] = {bytes + kPayloadOffset + offset, size};
        offset += size;
    }
    // Catches payload that no message covers: 40 bytes with sizes 12 and 12 stop at 24. No
    // messages with no payload passes, as a bare acknowledgement needs.
    if (offset != payloadLength)
    {
        return EDatagramFault::SizesMismatch;
    }
    result.Sender = ReadU32(bytes + kSenderOffset);
    result.Destination = ReadU32(bytes + kDestinationOffset);
    result.Acknowledgement = ReadU32(bytes + kAcknowledgementOffset);
    result.Count = count;
    view = result;
    return EDatagramFault::None;
}
} // namespace NNetwork
