#pragma once
// Typed characters in the game's terms: single bytes, Latin-1.

#include <cstdint>
#include <string>

namespace NPlatform
{
// UTF-8 text as Latin-1 bytes; characters beyond U+00FF and malformed sequences are
// dropped.
std::string Utf8ToLatin1(const std::string& text);

// The control character a key types (8 Backspace, 9 Tab, 13 Enter on either Return key,
// 27 Escape), or 0. The text input of the platform sends no text for these keys.
char ControlCharForKey(std::uint8_t key);
} // namespace NPlatform
