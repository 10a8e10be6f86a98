// Readers of the object subsystem's own component elements (the physics, sound, AI and
// renderer components have theirs in their folders). Each builds its component on the
// stack and returns the allocator's clone; a problem is logged and yields no component.

#include "core/ReportHelpers.h"
#include "object/DefinitionReader.h"
#include "object/HealthComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/ScoreComponent.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NObjectReaders
{
using NObject::ComponentPtr;

namespace
{
void Missing(const SDefinitionContext& context, const char* component, const char* child)
{
    context.Error(std::string(component) + " needs \"" + child + "\"; component skipped");
}

ComponentPtr ReadStdPosition(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::TransformComponent().Clone();
}

ComponentPtr ReadRelativePosition(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::RelativeTransformComponent().Clone();
}

ComponentPtr ReadBasicHealth(const TiXmlElement& element, const SDefinitionContext& context)
{
    int health = 0;
    if (!ReadRequiredInt(element, "Health", health, context, "BasicHealth"))
    {
        return nullptr;
    }
    return NObject::CBasicHealthComponent(health).Clone();
}

ComponentPtr ReadPlayerTeam(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::CPlayerTeamComponent().Clone();
}

ComponentPtr ReadScore(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::CScoreComponent().Clone();
}

ComponentPtr ReadPaintDetection(const TiXmlElement& element, const SDefinitionContext& context)
{
    const char* name = "PaintDetectionComponent";
    float checkTime = 0.0f, resetTime = 0.0f;
    if (!ReadRequiredFloat(element, "CheckTime", checkTime, context, name) ||
        !ReadRequiredFloat(element, "ResetTime", resetTime, context, name))
    {
        return nullptr;
    }
    return NObject::CPaintDetectionComponent(resetTime, checkTime).Clone();
}

ComponentPtr ReadPaint(const TiXmlElement& element, const SDefinitionContext& context)
{
    const TiXmlElement* scale = element.FirstChildElement("Scale");
    double x = 1.0, y = 1.0;
    if (!scale || scale->QueryDoubleAttribute("x", &x) != TIXML_SUCCESS ||
        scale->QueryDoubleAttribute("y", &y) != TIXML_SUCCESS)
    {
        context.Error("PaintComponent needs \"Scale\" with \"x\" and \"y\"; component skipped");
        return nullptr;
    }
    std::vector<std::string> splats;
    for (const TiXmlElement* splat = element.FirstChildElement("Splat"); splat;
         splat = splat->NextSiblingElement("Splat"))
    {
        const std::string texture = ReadXmlText(splat);
        if (texture.empty())
        {
            context.Error("PaintComponent: a \"Splat\" without a texture name is skipped");
            continue;
        }
        splats.push_back(texture);
    }
    return NObject::CPaintComponent(static_cast<float>(x), static_cast<float>(y), std::move(splats))
        .Clone();
}
} // namespace

bool ReadRequiredFloat(const TiXmlElement& parent, const char* child, float& value,
                       const SDefinitionContext& context, const char* component)
{
    const TiXmlElement* element = parent.FirstChildElement(child);
    double number = 0.0;
    if (!element || element->QueryDoubleAttribute("value", &number) != TIXML_SUCCESS)
    {
        Missing(context, component, child);
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

bool ReadRequiredInt(const TiXmlElement& parent, const char* child, int& value,
                     const SDefinitionContext& context, const char* component)
{
    const TiXmlElement* element = parent.FirstChildElement(child);
    if (!element || element->QueryIntAttribute("value", &value) != TIXML_SUCCESS)
    {
        Missing(context, component, child);
        return false;
    }
    return true;
}

void RegisterObjectComponentReaders(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("StdPositionComponent", ReadStdPosition);
    reader.RegisterComponentReader("RelativePositionComponent", ReadRelativePosition);
    reader.RegisterComponentReader("BasicHealth", ReadBasicHealth);
    reader.RegisterComponentReader("PlayerTeam", ReadPlayerTeam);
    reader.RegisterComponentReader("ScoreComponent", ReadScore);
    reader.RegisterComponentReader("PaintDetectionComponent", ReadPaintDetection);
    reader.RegisterComponentReader("PaintComponent", ReadPaint);
}
} // namespace NObjectReaders
