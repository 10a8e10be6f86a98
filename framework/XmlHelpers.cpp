/*
 * Loads XML files and reads single values out of their elements, giving a fallback instead of an
 * error for missing or unreadable input. Numbers come from an element's "value" attribute,
 * booleans and strings from its text.
 */
#include "framework/XmlHelpers.h"

#include "platform/Paths.h"

#include <tinyxml.h>

// The returned element belongs to the document, so the caller must keep the document alive while
// using it. Null means that the load failed or that the file has no element.
TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document)
{
    const std::string resolved = NPlatform::ResolvePath(path).string();
    if (!document.LoadFile(resolved.c_str()))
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
    // An attribute that is present but not a number also ends in the fallback.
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
    // Each axis falls back by itself, so a missing "y" leaves "x" and "z" as read.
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
    // The match is exact: "True" and "1" both read as false.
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
