/*
 * Converts typed text to single bytes and supplies the control characters for keys that type no
 * text.
 */
#include "platform/TextInput.h"

#include "platform/Keys.h"

namespace NPlatform
{
// The lead byte gives the first bits and the number of continuation bytes, each adding six bits.
// For C3 A9, 3 shifted by six plus 0x29 gives 0xE9, which is one Latin-1 byte.
std::string Utf8ToLatin1(const std::string& text)
{
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const auto* end = p + text.size();
    while (p < end)
    {
        unsigned codepoint = 0;
        int extra = 0;
        if (*p < 0x80)
        {
            codepoint = *p;
        }
        else if ((*p & 0xE0) == 0xC0)
        {
            codepoint = *p & 0x1Fu;
            extra = 1;
        }
        else if ((*p & 0xF0) == 0xE0)
        {
            codepoint = *p & 0x0Fu;
            extra = 2;
        }
        else if ((*p & 0xF8) == 0xF0)
        {
            codepoint = *p & 0x07u;
            extra = 3;
        }
        else
        {
            ++p; // a stray continuation byte
            continue;
        }
        ++p;
        bool complete = true;
        for (int i = 0; i < extra; ++i, ++p)
        {
            // The byte that breaks a sequence is not consumed, so it starts the next character: C3
            // 41 drops the C3 and keeps 'A'.
            if (p >= end || (*p & 0xC0) != 0x80)
            {
                complete = false;
                break;
            }
            codepoint = (codepoint << 6) | (*p & 0x3Fu);
        }
        if (complete && codepoint <= 0xFF)
        {
            out += static_cast<char>(codepoint);
        }
    }
    return out;
}

char ControlCharForKey(std::uint8_t key)
{
    switch (key)
    {
    case NKey::Backspace:
        return 8;
    case NKey::Tab:
        return 9;
    case NKey::Return:
    case NKey::KeypadEnter:
        return 13;
    case NKey::Escape:
        return 27;
    default:
        return 0;
    }
}
} // namespace NPlatform
