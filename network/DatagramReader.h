#pragma once
// Checks a received datagram before anything of it is used. The bytes come from any machine
// on the network, so nothing in them is trusted: the true length, the marker, the payload
// length, the message count and every message size are checked against each other and against
// the limits of the format. A datagram that passes is described by a view into its bytes.

#include "network/NetworkConstants.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NNetwork
{
enum class EDatagramFault
{
    None,
    TooShort,              // fewer than the 84 bytes of an empty datagram
    TooLong,               // more than a datagram can hold (595 bytes)
    WrongMarker,           // not "!KOV!": not one of ours
    PayloadTooLong,        // payload length above 511
    PayloadBeyondDatagram, // payload length beyond the bytes that arrived
    TooManyMessages,       // message count above 15
    MessageTooShort,       // a message size below the 12-byte record header
    SizesMismatch,         // the message sizes do not add up to the payload length
};

// Why a datagram was refused, for the log: "payload length above 511" and so on.
const char* DescribeDatagramFault(EDatagramFault fault);

struct SDatagramMessage
{
    const std::uint8_t* Record = nullptr;
    std::size_t Size = 0;
};

struct SDatagramView
{
    std::uint32_t Sender = 0; // as the sender claims; never trusted for filtering
    std::uint32_t Destination = 0;
    std::uint32_t Acknowledgement = 0;
    std::size_t Count = 0;
    // In payload order; each Size is at least the 12-byte record header.
    std::array<SDatagramMessage, kMaxMessagesPerPacket> Messages{};
};

// bytes holds min(length, capacity) bytes of a datagram whose true length is length (a
// datagram longer than the buffer arrives cut, with its true length). Fills view only when
// the result is None.
EDatagramFault ReadDatagram(const std::uint8_t* bytes, std::size_t length, SDatagramView& view);
} // namespace NNetwork
