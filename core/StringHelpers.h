#pragma once
// String helpers shared by the readers and the console.

#include <memory>
#include <string>

// The C library's tolower in the "C" locale, which the game never leaves: A-Z to a-z,
// every other byte as it is. Inline, for lookups that lower each byte they compare.
inline char ToLowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Every character through ToLowerChar.
void ToLowerInPlace(std::string& text);
std::string ToLowerCopy(std::string text);
// Removes every space character (code 32); tabs and other characters stay.
void RemoveSpaces(std::string& text);
// A float with up to nine significant digits, the shortest way boost's lexical cast writes
// one (4 -> "4", 2.7f -> "2.70000005"), in the C locale whatever the program's.
std::string FloatToText(float value);
// A copy of a zero-terminated string, with its terminator; null for null.
std::unique_ptr<char[]> StrDup(const char* text);
