#include "platform/XmlHelpers.h"

#include "platform/Paths.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document)
{
    const std::filesystem::path resolved = NPlatform::ResolvePath(path);
    // A folder of that name opens as a file on Linux, with a nonsense length.
    std::error_code error;
    if (!std::filesystem::is_regular_file(resolved, error))
    {
        return nullptr;
    }
    std::ifstream file(resolved, std::ios::binary);
    if (!file)
    {
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        return nullptr;
    }
    // Line ends become "\n" as TinyXML's own file loading makes them, so error rows match.
    std::string normalised;
    normalised.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            normalised += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
            }
            continue;
        }
        normalised += text[i];
    }
    // TinyXML 2.6 steps over a multi-byte UTF-8 lead byte without looking for the end of the
    // text, so a file cut inside a character would make it read past the buffer; the extra
    // zeros keep that read inside.
    normalised.append(4, '\0');
    document.SetValue(resolved.string().c_str());
    document.Parse(normalised.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error())
    {
        return nullptr;
    }
    return document.FirstChildElement();
}

float ReadXmlFloat(const TiXmlElement* element, float fallback)
{
    if (!element)
    {
        return fallback;
    }
    double value = 0.0;
    if (element->QueryDoubleAttribute("value", &value) != TIXML_SUCCESS)
    {
        return fallback;
    }
    return static_cast<float>(value);
}

int ReadXmlInt(const TiXmlElement* element, int fallback)
{
    if (!element)
    {
        return fallback;
    }
    int value = 0;
    if (element->QueryIntAttribute("value", &value) != TIXML_SUCCESS)
    {
        return fallback;
    }
    return value;
}

NMath::Vector3 ReadXmlVector(const TiXmlElement* element)
{
    if (!element)
    {
        return {};
    }
    return {ReadXmlFloat(element->FirstChildElement("x")),
            ReadXmlFloat(element->FirstChildElement("y")),
            ReadXmlFloat(element->FirstChildElement("z"))};
}

bool ReadXmlBool(const TiXmlElement* element)
{
    if (!element || !element->GetText())
    {
        return false;
    }
    return std::string(element->GetText()) == "true";
}

std::string ReadXmlText(const TiXmlElement* element)
{
    if (!element || !element->GetText())
    {
        return {};
    }
    return element->GetText();
}
