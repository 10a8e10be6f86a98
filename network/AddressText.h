#pragma once
// IPv4 addresses as text. The address keeps its octets in dotted order in memory, so its
// lowest byte is the first number of the text.

#include <cstdint>
#include <string>

namespace NNetwork
{
// "a.b.c.d", each octet in decimal.
std::string FormatAddress(std::uint32_t address);

// The console's reading of a typed address: the text is split at its first three dots, each
// part is read as a whole number (a part that is not a number reads as 0) and kept to its
// lowest byte, so "10.77.0.300" reads as 10.77.0.44 and "10.77" as 10.77.0.0.
std::uint32_t ParseTypedAddress(const std::string& text);

// A strict reading for settings: exactly four numbers 0..255 joined by dots. False otherwise.
bool ParseDottedAddress(const std::string& text, std::uint32_t& address);
} // namespace NNetwork
