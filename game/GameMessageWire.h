#pragma once
// The wire layouts of the game messages that travel between machines (ids 15 to 22), and
// the receive filter every record from a peer passes before it reaches the game logic.
//
// Layouts are little-endian, written and read field by field (never as a memory image):
// the header (id, player id, sequence: 32 bits each), then the record's fields at fixed
// offsets, floats as IEEE single precision, IPv4 addresses as they travel (network byte
// order), texts NUL-terminated. Records that carry object pointers never travel.
//
// The filter admits only ids 15 to 22, each at least its fixed size, with its texts
// terminated within the payload; a peer can thus neither drive the local player (ids 1 to
// 8) nor hand the game logic pointers of its choosing (9, 11 to 14, 23), and no handler
// reads past what arrived.

#include "game/GameMessages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NGameWire
{
inline constexpr std::size_t kHeaderSize = 12;
// Host and player names in the fixed-width fields of records 16, 17 and 20.
inline constexpr std::size_t kNameField = 16;

// The fixed part of a record of the id on the wire (a record with a text is at least this
// plus its terminator); 0 for ids that never travel.
std::size_t FixedSize(std::int32_t id);

enum class EVerdict
{
    Accepted,
    // An id outside 15 to 22.
    NotAWireMessage,
    // Fewer bytes than the id's fixed size.
    TooShort,
    // A text without its NUL inside the record.
    UnterminatedText,
};
const char* Describe(EVerdict verdict);

// Whether a record received from a peer may be posted.
EVerdict CheckReceived(const std::uint8_t* data, std::size_t size);

// The local record of a received one that passes the check, or null. sourceAddress is the
// address the datagram came from (kept by the acceptance record, which only the connected
// host may send).
GameMessagePtr DecodeReceived(const std::uint8_t* data, std::size_t size,
                              std::uint32_t sourceAddress, EVerdict* verdict = nullptr);

// Appends the record's wire bytes to out; false (nothing appended) for a record that never
// travels. Texts longer than their field are cut to fit.
bool Encode(const SGameMessage& message, std::vector<std::uint8_t>& out);
} // namespace NGameWire
