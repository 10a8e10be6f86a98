/*
 * Lists folders through NPlatform and numbers screenshots. GetNextScreenshotName makes the folder,
 * lists its PNG files and goes one above the highest number ScreenshotNumber reads from them, so
 * gaps are not refilled.
 */
#include "platform/FileIOHelpers.h"

#include "core/ReportHelpers.h"
#include "platform/Paths.h"

#include <climits>
#include <cstdlib>

namespace FileIOHelpers
{
namespace
{
const std::string kScreenshotFolder = "Screenshots\\";
const std::string kScreenshotPrefix = "Kov_Screenshot_";
} // namespace

bool GetFilesInDirectory(const std::string& folder, const std::string& pattern,
                         std::vector<std::string>& names)
{
    if (!NPlatform::ListDirectory(folder, pattern, names))
    {
        ConsolePrint("FileIOHelpers: Failed to load file from the directory");
        return false;
    }
    return true;
}

long long ScreenshotNumber(const std::string& fileName)
{
    const std::size_t prefixLength = kScreenshotPrefix.size();
    // Without a dot this is npos, which passes the check below and lets the digits run to the end
    // of the name.
    const std::size_t dot = fileName.find('.');
    // Names too short for the prefix, or with their first "." inside it, carry no number.
    if (fileName.size() < prefixLength || dot < prefixLength)
    {
        return -1;
    }
    const std::string digits = fileName.substr(prefixLength, dot - prefixLength);
    // Like atoi, but a huge number saturates instead of overflowing.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return value < 0 ? 0 : value;
}

std::string GetNextScreenshotName()
{
    if (NPlatform::CreateFolder(kScreenshotFolder))
    {
        ConsolePrint(kScreenshotFolder + " has been created.");
    }
    long long next = 1;
    std::vector<std::string> names;
    // The result can be ignored: on failure names stays empty and the number stays 1.
    GetFilesInDirectory(kScreenshotFolder, "*.png", names);
    for (const std::string& name : names)
    {
        const long long number = ScreenshotNumber(name);
        // Files 1, 2 and 7 give 8. Saturated numbers are passed over, so next never exceeds
        // INT_MAX.
        if (number >= next && number < INT_MAX)
        {
            next = number + 1;
        }
    }
    return kScreenshotFolder + kScreenshotPrefix + std::to_string(next) + ".png";
}
} // namespace FileIOHelpers
