#pragma once
// Driving the game's console with real key events, and reading back what it printed from
// the file that KOV_CONSOLE_LOG names (the game appends every console line to it).
//
//   KovE2e::CConsoleDriver console(display, window->id, logPath);
//   console.Open();                     // the back-quote key
//   console.Enter("loadlevel Name");    // typed key by key, then Return
//   console.WaitFor(": >loadlevel Name\n", 30s);

#include "KovE2e.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KovE2e
{
// xdotool's key names for the characters a console line is typed with.
inline std::vector<std::string> KeysForText(const std::string& text)
{
    std::vector<std::string> keys;
    for (const char c : text)
    {
        if (std::isalnum(static_cast<unsigned char>(c)))
        {
            keys.emplace_back(1, c);
        }
        else if (c == ' ')
        {
            keys.emplace_back("space");
        }
        else if (c == '.')
        {
            keys.emplace_back("period");
        }
        else if (c == '-')
        {
            keys.emplace_back("minus");
        }
        else if (c == '_')
        {
            keys.emplace_back("underscore");
        }
    }
    return keys;
}

class CConsoleDriver
{
public:
    CConsoleDriver(const CVirtualDisplay& display, unsigned long window, std::string logPath)
        : Display_(display), Window_(window), LogPath_(std::move(logPath))
    {
    }

    // Everything the console printed so far, one "<number>: <text>" line each.
    std::string Text() const
    {
        std::ifstream file(LogPath_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool WaitFor(const std::string& part, Seconds timeout) const
    {
        return WaitUntil([&] { return Text().find(part) != std::string::npos; }, timeout);
    }

    // The back-quote key: opens the console when it is closed.
    bool Open() { return SendKeys(Display_, Window_, {"grave"}); }

    // Types the line and Return, and waits until the console has echoed it.
    bool Enter(const std::string& line, Seconds timeout = Seconds(30))
    {
        const std::size_t echoes = Count(": >" + line + "\n");
        std::vector<std::string> keys = KeysForText(line);
        keys.emplace_back("Return");
        if (!SendKeys(Display_, Window_, keys))
        {
            return false;
        }
        return WaitUntil([&] { return Count(": >" + line + "\n") > echoes; }, timeout);
    }

    // Runs objectcount and reads the number it printed; -1 when none came.
    int ObjectCount()
    {
        if (!Enter("objectcount"))
        {
            return -1;
        }
        int count = -1;
        WaitUntil(
            [&]
            {
                const std::string text = Text();
                const std::size_t echo = text.rfind(": >objectcount\n");
                if (echo == std::string::npos)
                {
                    return false;
                }
                // The echo, the separator line, then the number.
                std::istringstream after(text.substr(echo));
                std::string echoLine, separator, value;
                if (!std::getline(after, echoLine) || !std::getline(after, separator) ||
                    !std::getline(after, value) || after.eof())
                {
                    return false;
                }
                count = std::atoi(value.substr(value.find(": ") + 2).c_str());
                return true;
            },
            Seconds(30));
        return count;
    }

private:
    std::size_t Count(const std::string& part) const
    {
        const std::string text = Text();
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
        {
            ++n;
        }
        return n;
    }

    const CVirtualDisplay& Display_;
    unsigned long Window_;
    std::string LogPath_;
};

// Waits for the screenshot file and reads it once it is whole (its full size reads back);
// 0 x 0 when it does not come within the timeout.
inline SImage ReadScreenshot(const CVirtualDisplay& display, const std::filesystem::path& path,
                             int width, Seconds timeout = Seconds(60))
{
    SImage image;
    WaitUntil(
        [&]
        {
            if (!std::filesystem::exists(path))
            {
                return false;
            }
            image = ReadImage(display, "'" + path.string() + "'");
            return image.width == width;
        },
        timeout);
    return image;
}

// A small level of the tests' own: a floor, two crates and two pillars in front of the
// camera's start, and a player spawn point.
inline std::string ConsoleCheckLevel()
{
    auto vector = [](const char* name, int x, int y, int z)
    {
        return std::string("<") + name + "><x value=\"" + std::to_string(x) + "\"/><y value=\"" +
               std::to_string(y) + "\"/><z value=\"" + std::to_string(z) + "\"/></" + name + ">";
    };
    std::string text = "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>ConsoleCheck</LevelName>\n";
    text += "<SpawnPoint><Type>Player</Type>" + vector("Position", 0, 3, -10) + "</SpawnPoint>\n";
    const struct
    {
        const char* type;
        int x, y, z;
    } objects[] = {{"floor", 0, -3, 10},
                   {"crate", 4, -2, 12},
                   {"crate", -4, -2, 12},
                   {"pillar", 8, -3, 16},
                   {"pillar", -8, -3, 16}};
    for (const auto& object : objects)
    {
        text += std::string("<Object><Type>") + object.type + "</Type>" +
                vector("Position", object.x, object.y, object.z) + "</Object>\n";
    }
    return text + "</Level>\n";
}
} // namespace KovE2e
