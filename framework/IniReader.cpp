#include "framework/IniReader.h"

#include "core/StringHelpers.h"
#include "platform/Paths.h"

bool CIniReader::Open(const std::string& path)
{
    if (Stream_.is_open())
    {
        Stream_.close();
    }
    Stream_.clear();
    Stream_.open(NPlatform::ResolvePath(path), std::ios::in);
    return Stream_.is_open();
}

std::string CIniReader::NextLine()
{
    std::string line;
    for (;;)
    {
        line.clear();
        // A stream that fails without reaching its end (a read error, a folder named like
        // the file) must end the reading too, not only the end of the file.
        if (!Good())
        {
            return line;
        }
        std::getline(Stream_, line);
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        RemoveSpaces(line);
        if (Stream_.eof() || Stream_.fail())
        {
            return line;
        }
        if (!line.empty() && line[0] != ';' && line[0] != '[')
        {
            return line;
        }
    }
}
