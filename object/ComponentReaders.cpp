// Readers of the object subsystem's component elements. Each builds its component on the
// stack and returns the allocator's clone; a problem is logged and yields no component.

#include "ai/Behavior.h"
#include "framework/Globals.h"
#include "framework/ReportHelpers.h"
#include "framework/XmlHelpers.h"
#include "object/AIComponent.h"
#include "object/CollisionReaders.h"
#include "object/DefinitionReader.h"
#include "object/HealthComponent.h"
#include "object/MotionComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/PhysicalProperties.h"
#include "object/ScoreComponent.h"
#include "object/SoundComponent.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/PhysicsEngine.h"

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

template <typename Motion>
ComponentPtr ReadMotion(const TiXmlElement& element, const SDefinitionContext& context,
                        const char* name)
{
    float gravityScale = 0.0f;
    float drag = 0.0f;
    if (!ReadRequiredFloat(element, "GravityScale", gravityScale, context, name) ||
        !ReadRequiredFloat(element, "Drag", drag, context, name))
    {
        return nullptr;
    }
    return Motion(gravityScale, drag).Clone();
}

ComponentPtr ReadPhysicalProperties(const TiXmlElement& element, const SDefinitionContext& context)
{
    const char* name = "PhysicalProperties";
    const TiXmlElement* dimensions = element.FirstChildElement("Dimensions");
    if (!dimensions)
    {
        Missing(context, name, "Dimensions");
        return nullptr;
    }
    float mass = 0.0f, staticFriction = 0.0f, kineticFriction = 0.0f, restitution = 0.0f;
    if (!ReadRequiredFloat(element, "Mass", mass, context, name) ||
        !ReadRequiredFloat(element, "StaticFriction", staticFriction, context, name) ||
        !ReadRequiredFloat(element, "KineticFriction", kineticFriction, context, name) ||
        !ReadRequiredFloat(element, "Restitution", restitution, context, name))
    {
        return nullptr;
    }
    return NObject::PhysicalProperties(ReadXmlVector(dimensions), mass, staticFriction,
                                       kineticFriction, restitution)
        .Clone();
}

ComponentPtr ReadSound(const TiXmlElement& element, const SDefinitionContext&)
{
    NObject::CSoundComponent sound;
    if (const TiXmlElement* ambient = element.FirstChildElement("Ambient"))
    {
        double volume = 1.0;
        ambient->QueryDoubleAttribute("volume", &volume);
        sound.SetAmbient(ReadXmlText(ambient), static_cast<float>(volume));
    }
    for (const TiXmlElement* entry = element.FirstChildElement("Sound"); entry;
         entry = entry->NextSiblingElement("Sound"))
    {
        const TiXmlElement* file = entry->FirstChildElement("File");
        if (!file)
        {
            LogError("Missing filename in sound component definition");
            return nullptr;
        }
        const TiXmlElement* type = file->NextSiblingElement("Type");
        if (!type)
        {
            LogError("Missing sound type in sound component definition");
            return nullptr;
        }
        int id = 0;
        if (type->QueryIntAttribute("type", &id) != TIXML_SUCCESS)
        {
            LogError("Failed reading sound type in sound component definition");
            return nullptr;
        }
        sound.AddSound(ReadXmlText(file), id);
    }
    return sound.Clone();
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
    reader.RegisterComponentReader(
        "MotionComponent", [](const TiXmlElement& e, const SDefinitionContext& c)
        { return ReadMotion<NObject::MotionComponent>(e, c, "MotionComponent"); });
    reader.RegisterComponentReader(
        "RelativeMotionComponent", [](const TiXmlElement& e, const SDefinitionContext& c)
        { return ReadMotion<NObject::RelativeMotionComponent>(e, c, "RelativeMotionComponent"); });
    reader.RegisterComponentReader("PhysicalProperties", ReadPhysicalProperties);
    // Bundles go to the physics engine's collision world, which exists before the
    // definitions are read.
    reader.RegisterComponentReader(
        "StdCollisionComponent",
        [](const TiXmlElement& element, const SDefinitionContext& context)
        {
            return ReadCollisionComponent(element, g_pPhysics ? g_pPhysics->GetWorld() : nullptr,
                                          context);
        });
    reader.RegisterComponentReader("SoundComponent", ReadSound);
    reader.RegisterComponentReader("BasicHealth", ReadBasicHealth);
    reader.RegisterComponentReader("PlayerTeam", ReadPlayerTeam);
    reader.RegisterComponentReader("ScoreComponent", ReadScore);
    reader.RegisterComponentReader("PaintDetectionComponent", ReadPaintDetection);
    reader.RegisterComponentReader("PaintComponent", ReadPaint);
    // The AI component's behaviour comes from the behaviour readers the AI engine registers.
    reader.RegisterComponentReader(
        "AIComponent",
        [&reader](const TiXmlElement& element, const SDefinitionContext& context) -> ComponentPtr
        {
            const TiXmlElement* behavior = element.FirstChildElement("Behavior");
            if (!behavior)
            {
                Missing(context, "AIComponent", "Behavior");
                return nullptr;
            }
            const std::unique_ptr<NAI::NBehavior::IBehavior> read =
                reader.ReadBehavior(*behavior, context);
            if (!read)
            {
                return nullptr;
            }
            return NObject::CAIComponent(read.get()).Clone();
        });
}
} // namespace NObjectReaders
