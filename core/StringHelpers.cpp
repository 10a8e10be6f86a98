/*
 * Small string conversions whose results do not depend on the program's locale.
 */
#include "core/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

void ToLowerInPlace(std::string& text)
{
    for (char& c : text)
    {
        c = ToLowerChar(c);
    }
}

std::string ToLowerCopy(std::string text)
{
    ToLowerInPlace(text);
    return text;
}

void RemoveSpaces(std::string& text)
{
    // remove only moves the kept characters forward; erase then cuts off the leftover tail, so "a
    // b c" becomes "abc".
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

std::string FloatToText(float value)
{
    char text[32];
    // Nine digits tell every float apart; to_chars ignores the locale.
    const auto [end, error] =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 9);
    // to_chars writes no terminator, so the string is built from the range; -1.17549435e-38 takes
    // 15 of the 32 characters.
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::unique_ptr<char[]> StrDup(const char* text)
{
    if (!text)
    {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}
