#pragma once
// One datagram of the game's protocol, built in a 596-byte buffer:
//
//   off  size  field
//     4     4  sender address (the sending machine's own IPv4 address)
//    20     4  destination address (the connection's peer; 255.255.255.255 for broadcasts)
//    32     6  marker "!KOV!" and a zero byte
//    40     4  first waiting: lowest sequence the sender still waits for, 0 for none
//    44     4  acknowledgement: the sender's last in-order delivered sequence
//    48     2  payload length L, 0..511
//    50     1  message count, 0..15
//    52    30  15 message sizes, in payload order
//    82   512  payload: the message records back to back
//
// Little-endian throughout. The datagram on the wire is the first 84 + L bytes. Every byte
// the sender does not set is zero: nothing of this process's memory goes onto the network.

#include "network/NetworkConstants.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NNetwork
{
class CPacket
{
public:
    CPacket() { Init(0); }

    // A fresh packet: all zero, then the sender address and the marker.
    void Init(std::uint32_t senderAddress);

    // Appends a record when it fits: payload length + size stays below 512 and fewer than 15
    // messages are in. False (and nothing changed) otherwise.
    bool AddMessage(const std::uint8_t* record, std::size_t size);

    std::uint16_t PayloadLength() const;
    std::size_t Count() const { return Bytes_[kCountOffset]; }
    bool IsEmpty() const { return Count() == 0; }
    // The size of message i (in payload order), i below Count().
    std::uint16_t MessageSize(std::size_t i) const;
    // Whether a message with this (non-zero) sequence number is in the packet.
    bool ContainsSequence(std::uint32_t sequence) const;

    std::uint32_t Sender() const;
    void SetSender(std::uint32_t address);
    std::uint32_t Destination() const;
    void SetDestination(std::uint32_t address);
    void SetFirstWaiting(std::uint32_t sequence);
    void SetAcknowledgement(std::uint32_t sequence);

    const std::uint8_t* Data() const { return Bytes_.data(); }
    // The bytes that go on the wire: header, payload and the two bytes after it.
    std::size_t WireSize() const { return kMinDatagramSize + PayloadLength(); }

private:
    std::array<std::uint8_t, kPacketBufferSize> Bytes_;
};

// "!KOV!" and its terminating zero.
extern const std::uint8_t kPacketMarker[kMarkerSize];
} // namespace NNetwork
