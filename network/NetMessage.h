#pragma once
// A message record as the network layer holds it: its own bytes, in the record layout of the
// game messages (id, player id, sequence, then the data; little-endian).

#include "network/NetworkConstants.h"
#include "network/WireBytes.h"

#include <cstdint>
#include <vector>

namespace NNetwork
{
using RecordBytes = std::vector<std::uint8_t>;

// Callers check the record holds its 12-byte header.
inline std::uint32_t RecordId(const std::uint8_t* record)
{
    return ReadU32(record);
}

inline std::uint32_t RecordSequence(const std::uint8_t* record)
{
    return ReadU32(record + kRecordSequenceOffset);
}

// A message queued to be sent.
struct SOutgoingMessage
{
    RecordBytes Record;
    bool Reliable = false;
};

// A message that arrived, with the address of the machine whose datagram carried it (the
// datagram's real source, not anything the datagram says about itself).
struct SDeliveredMessage
{
    RecordBytes Record;
    std::uint32_t Source = 0;

    // The wire has no reliable flag: reliable messages are the ones with a sequence number.
    bool Reliable() const { return RecordSequence(Record.data()) != 0; }
};
} // namespace NNetwork
