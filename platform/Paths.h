#pragma once
// Game paths on disk. The game names its files the way its data was first authored:
// "Game Data\\Object Definitions\\", "Assets/Materials\\", "game data\\ui
// definitions\\credits.xml". Backslashes become '/', and each component is matched
// case-insensitively against what is on disk, so the same names work on a case-sensitive file
// system.

#include <filesystem>
#include <string>
#include <vector>

namespace NPlatform
{
// The on-disk path for a game path. Components that exist are replaced by their on-disk
// spelling (an exact match wins, otherwise the first case-insensitive match in sorted
// order); components that do not exist yet are kept as written, so the result can be used
// to create a file or folder.
std::filesystem::path ResolvePath(const std::string& gamePath);

// '*' matches any run of characters, '?' exactly one; letters compare case-insensitively.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Appends the names (without folder) of the entries of folder that match pattern, in
// case-insensitive alphabetical order. Folders are listed too unless filesOnly is set.
// Returns false, with names unchanged, when the folder does not exist or nothing matches.
bool ListDirectory(const std::string& folder, const std::string& pattern,
                   std::vector<std::string>& names, bool filesOnly = false);

// Creates the folder; true only when it did not exist and was created.
bool CreateFolder(const std::string& gamePath);

// Case-insensitive ordering used for listings ("a.xml" < "B.xml" < "c.xml").
bool NameLessCaseInsensitive(const std::string& a, const std::string& b);
} // namespace NPlatform
