/*
 * Fills a TooltipParams from the children of one XML element, passing each number's present value
 * as its fallback.
 */
#include "ai/kinds/TooltipParams.h"

#include "ai/kinds/KindHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NAI::NStateMachine
{
void ReadTooltipParams(const TiXmlElement& element, TooltipParams& params)
{
    params.Radius = ReadChildFloat(element, "Radius", params.Radius, "TooltipFSM");
    // Presence alone decides, whatever the element holds, so a missing "Once" sets the flag to
    // false even if it was true.
    params.Once = element.FirstChildElement("Once") != nullptr;
    if (const TiXmlElement* position = element.FirstChildElement("Position"))
    {
        // TinyXML leaves the integer untouched when the attribute is missing or not a number, so x
        // and y keep their old values separately.
        position->QueryIntAttribute("x", &params.PositionX);
        position->QueryIntAttribute("y", &params.PositionY);
    }
    params.FontSize = ReadXmlInt(element.FirstChildElement("FontSize"), params.FontSize);
    ReadXmlColor(element.FirstChildElement("TextColor"), params.TextColor);
    ReadXmlColor(element.FirstChildElement("BackgroundColor"), params.BackgroundColor);
    params.Duration = ReadChildFloat(element, "Duration", params.Duration, "TooltipFSM");
    params.NoobTimer = ReadChildFloat(element, "NoobTimer", params.NoobTimer, "TooltipFSM");
    if (const TiXmlElement* image = element.FirstChildElement("Image"))
    {
        params.Image = ReadXmlText(image);
    }
}
} // namespace NAI::NStateMachine
