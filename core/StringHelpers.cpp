#include "core/StringHelpers.h"

#include <algorithm>
#include <cctype>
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
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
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
