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

#include <sstream>

namespace NObjectReaders
{
using NObject::ComponentPtr;

namespace
{
void Missing(const SDefinitionContext& context, const char* component, const char* child)
{
    context.Error(std::string(component) + " needs \"" + child + "\"; component skipped");
}

// The element is not looked at, so content written inside it has no effect and logs nothing.
ComponentPtr ReadStdPosition(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::TransformComponent().Clone();
}

ComponentPtr ReadRelativePosition(const TiXmlElement&, const SDefinitionContext&)
{
    return NObject::RelativeTransformComponent().Clone();
}

// The one number fills both the starting and the maximum health: a "Health" of 50 begins at 50 of
// 50.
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
    // The || stops at the first failure, so an element lacking both children logs only
    // "CheckTime".
    if (!ReadRequiredFloat(element, "CheckTime", checkTime, context, name) ||
        !ReadRequiredFloat(element, "ResetTime", resetTime, context, name))
    {
        return nullptr;
    }
    // The reset time goes first, the reverse of the reading order above. Both are floats, so the
    // compiler would accept them swapped.
    return NObject::CPaintDetectionComponent(resetTime, checkTime).Clone();
}

// The scale is all or nothing, while splats are judged one by one: a missing or bad scale drops
// the component, a nameless splat drops only itself. Without any splat the component is still
// made, with an empty list.
ComponentPtr ReadPaint(const TiXmlElement& element, const SDefinitionContext& context)
{
    const TiXmlElement* scale = element.FirstChildElement("Scale");
    float x = 1.0f, y = 1.0f;
    if (!scale)
    {
        context.Error("PaintComponent needs \"Scale\" with \"x\" and \"y\"; component skipped");
        return nullptr;
    }
    std::string xText, yText;
    if (QueryXmlFloat(scale, "x", x, &xText) != EXmlNumber::Number ||
        QueryXmlFloat(scale, "y", y, &yText) != EXmlNumber::Number)
    {
        context.Error("PaintComponent needs \"Scale\" with the numbers \"x\" and \"y\", not \"" +
                      xText + "\" and \"" + yText + "\"; component skipped");
        return nullptr;
    }
    std::vector<std::string> splats;
    // Visits just the children named "Splat", in file order; a texture listed twice is stored
    // twice.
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
    return NObject::CPaintComponent(x, y, std::move(splats)).Clone();
}
} // namespace

// The number is parsed into a local and copied to value only after every check, so a false return
// leaves the caller's variable as it was. Both bounds are inclusive: with 0 to 100000, 100000
// passes and 100001 is refused.
bool ReadRequiredFloat(const TiXmlElement& parent, const char* child, float& value,
                       const SDefinitionContext& context, const char* component, float low,
                       float high)
{
    const TiXmlElement* element = parent.FirstChildElement(child);
    float number = 0.0f;
    std::string text;
    // A missing child goes in as a null element without a check of its own; the Missing case
    // answers for it and for an absent number alike.
    switch (QueryXmlFloat(element, "value", number, &text))
    {
    case EXmlNumber::Missing:
        Missing(context, component, child);
        return false;
    case EXmlNumber::Bad:
        context.Error(std::string(component) + " needs \"" + child +
                      "\" as a finite number, not \"" + text + "\"; component skipped");
        return false;
    case EXmlNumber::Number:
        break;
    }
    // With the default bounds every finite number passes. A NaN would make both comparisons false
    // and pass too, so this test depends on the Bad case having returned already.
    if (number < low || number > high)
    {
        std::ostringstream range;
        range << low << " to " << high;
        context.Error(std::string(component) + " needs \"" + child + "\" from " + range.str() +
                      ", not \"" + text + "\"; component skipped");
        return false;
    }
    value = number;
    return true;
}

// Unlike the float reader, this one lets the query write straight into value, so a caller may use
// value only after a true return.
bool ReadRequiredInt(const TiXmlElement& parent, const char* child, int& value,
                     const SDefinitionContext& context, const char* component)
{
    const TiXmlElement* element = parent.FirstChildElement(child);
    std::string text;
    switch (QueryXmlInt(element, "value", value, &text))
    {
    case EXmlNumber::Missing:
        Missing(context, component, child);
        return false;
    case EXmlNumber::Bad:
        context.Error(std::string(component) + " needs \"" + child +
                      "\" as a whole number, not \"" + text + "\"; component skipped");
        return false;
    case EXmlNumber::Number:
        break;
    }
    return true;
}

float ReadOptionalFloat(const TiXmlElement* element, const char* attribute, float fallback,
                        const SDefinitionContext& context, const char* component)
{
    // Starting at the fallback lets Missing and Number share the last return: a missing attribute
    // leaves value as it is set here.
    float value = fallback;
    std::string text;
    if (QueryXmlFloat(element, attribute, value, &text) == EXmlNumber::Bad)
    {
        std::ostringstream used;
        used << fallback;
        // Only Bad gets here, and that takes an attribute text to reject, so element is not null
        // when its name is read.
        context.Error(std::string(component) + ": \"" + element->Value() + "\" " + attribute +
                      " holds \"" + text + "\", which is no finite number; " + used.str() +
                      " is used");
        return fallback;
    }
    return value;
}

// The names are the XML element names, matched with case. The reader functions are local to this
// source, so this table is the only way to reach them.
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
