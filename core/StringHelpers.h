#pragma once
// String helpers shared by the readers and the console.

#include <memory>
#include <string>

// Every character through the C library's tolower.
void ToLowerInPlace(std::string& text);
std::string ToLowerCopy(std::string text);
// Removes every space character (code 32); tabs and other characters stay.
void RemoveSpaces(std::string& text);
// A copy of a zero-terminated string, with its terminator; null for null.
std::unique_ptr<char[]> StrDup(const char* text);
