#include "platform/XmlHelpers.h"

#include "platform/Paths.h"

#include <tinyxml.h>

#include <filesystem>

TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document)
{
    const std::filesystem::path resolved = NPlatform::ResolvePath(path);
    // A folder of that name opens as a file on Linux, with a nonsense length.
    std::error_code error;
    if (!std::filesystem::is_regular_file(resolved, error))
    {
        return nullptr;
    }
    if (!document.LoadFile(resolved.string().c_str()))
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
