#pragma once
// File listing for the data loaders and the name of the next screenshot.

#include <string>
#include <vector>

namespace FileIOHelpers
{
// Appends the names (without folder) of the entries of folder that match pattern ("*.xml"),
// in case-insensitive alphabetical order; folders whose names match are listed too. The
// folder is given with its trailing separator ("Game Data\\Object Definitions\\"). When
// nothing matches or the folder does not exist: prints
// "FileIOHelpers: Failed to load file from the directory" and returns false, names unchanged.
bool GetFilesInDirectory(const std::string& folder, const std::string& pattern,
                         std::vector<std::string>& names);

// "Screenshots\\Kov_Screenshot_<n>.png" with n one above the highest number already there
// (1 in an empty or new folder); creates the folder when needed.
std::string GetNextScreenshotName();

// The number in a screenshot file name: the digits after the 15-character prefix up to the
// first "."; 0 when there are none; -1 when the name is too short to hold the prefix.
long long ScreenshotNumber(const std::string& fileName);
} // namespace FileIOHelpers
