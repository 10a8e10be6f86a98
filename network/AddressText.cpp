/*
 * Converts IPv4 addresses between text and a 32-bit value whose lowest byte is the first number,
 * with one forgiving parser and one strict one.
 */
#include "network/AddressText.h"

#include <cstdlib>

namespace NNetwork
{
std::string FormatAddress(std::uint32_t address)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            text += '.';
        }
        text += std::to_string((address >> (8 * i)) & 0xFFu);
    }
    return text;
}

std::uint32_t ParseTypedAddress(const std::string& text)
{
    std::uint32_t address = 0;
    std::size_t start = 0;
    // Parts that are missing leave their octets at 0. For "10.77" the second part ends at 5, start
    // becomes 6, past the size, and the loop stops.
    for (int i = 0; i < 4 && start <= text.size(); ++i)
    {
        // The fourth part runs to the end of the text.
        std::size_t end = i < 3 ? text.find('.', start) : std::string::npos;
        if (end == std::string::npos)
        {
            end = text.size();
        }
        const std::string part = text.substr(start, end - start);
        // strtol rather than atoi: the same reading, but defined for numbers out of range.
        const long value = std::strtol(part.c_str(), nullptr, 10);
        // Only the low byte is kept, so 300 becomes 44 and -1 becomes 255.
        const std::uint32_t octet = std::uint32_t(static_cast<unsigned long>(value)) & 0xFFu;
        address |= octet << (8 * i);
        start = end + 1;
    }
    return address;
}

bool ParseDottedAddress(const std::string& text, std::uint32_t& address)
{
    std::uint32_t result = 0;
    std::size_t position = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (position >= text.size() || text[position] != '.')
            {
                return false;
            }
            ++position;
        }
        std::uint32_t value = 0;
        std::size_t digits = 0;
        // Three digits at most keep the value below 1000, so it cannot overflow. A fourth digit is
        // left over and fails the dot test or the end test.
        while (position < text.size() && text[position] >= '0' && text[position] <= '9' &&
               digits < 3)
        {
            value = value * 10 + std::uint32_t(text[position] - '0');
            ++position;
            ++digits;
        }
        if (digits == 0 || value > 255)
        {
            return false;
        }
        result |= value << (8 * i);
    }
    if (position != text.size())
    {
        return false;
    }
    // Written only on success; after a false return the caller's address is unchanged.
    address = result;
    return true;
}
} // namespace NNetwork
