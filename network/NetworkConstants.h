#pragma once
// The numbers of the game's datagram protocol and of the network object's limits.

#include <cstddef>
#include <cstdint>

namespace NNetwork
{
inline constexpr std::uint16_t kNetworkPort = 8008;

// Datagram layout: an 82-byte header, then the payload of messages back to back.
inline constexpr std::size_t kPacketHeaderSize = 82;
inline constexpr std::size_t kPayloadCapacity = 512;
inline constexpr std::size_t kPacketBufferSize = kPacketHeaderSize + kPayloadCapacity + 2;
// A message fits while payload length + its size stays below 512: at most 511 bytes.
inline constexpr std::size_t kMaxPayloadLength = kPayloadCapacity - 1;
inline constexpr std::size_t kMaxMessagesPerPacket = 15;
// On the wire a datagram is its header, its payload and two trailing bytes.
inline constexpr std::size_t kMinDatagramSize = kPacketHeaderSize + 2;
inline constexpr std::size_t kMaxDatagramSize = kMinDatagramSize + kMaxPayloadLength;

// Header field offsets.
inline constexpr std::size_t kSenderOffset = 4;
inline constexpr std::size_t kDestinationOffset = 20;
inline constexpr std::size_t kMarkerOffset = 32;
inline constexpr std::size_t kMarkerSize = 6; // "!KOV!" and its zero byte
inline constexpr std::size_t kFirstWaitingOffset = 40;
inline constexpr std::size_t kAcknowledgementOffset = 44;
inline constexpr std::size_t kPayloadLengthOffset = 48;
inline constexpr std::size_t kCountOffset = 50;
inline constexpr std::size_t kSizesOffset = 52;
inline constexpr std::size_t kPayloadOffset = 82;

// Every message record starts with id, player id and sequence (0 when unreliable).
inline constexpr std::size_t kRecordHeaderSize = 12;
inline constexpr std::size_t kRecordSequenceOffset = 8;

// Timers run out at this much above zero, so that twelve frames of 1/60 s make 0.2 s (and 180
// make 3 s) whatever the rounding of the sum.
inline constexpr float kTimerTolerance = 1e-4f;

// Reliable delivery.
inline constexpr float kResendInterval = 0.2f;
inline constexpr std::size_t kMaxResendsPerInterval = 10;
// Reliable messages further ahead of the last delivered one than this are refused, so the
// waiting list stays bounded.
inline constexpr std::uint32_t kReceiveWindow = 1024;

// The network object.
inline constexpr float kAnnounceInterval = 3.0f;
inline constexpr float kPendingHostTimeout = 5.0f;
inline constexpr std::size_t kMaxDatagramsPerUpdate = 64;
inline constexpr std::size_t kMaxPeers = 8;
inline constexpr std::size_t kMaxFoundHosts = 16;
// Game messages from a found host wait (in order) until it becomes the peer: its acceptance
// and its first messages can share a datagram. At most this many wait per host.
inline constexpr std::size_t kMaxHeldMessages = 64;
// Host names travel in 16-byte fields, zero-terminated when shorter; longer local names are
// not sent at all (the name is then empty).
inline constexpr std::size_t kNameFieldSize = 16;
inline constexpr std::size_t kMaxHostNameLength = 14;
} // namespace NNetwork
