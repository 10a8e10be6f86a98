/*
 * Turns the XML elements of an object definition into physics components and hooks the functions
 * that do so into a definition reader, each under its element name. A motion or properties element
 * is read value by value into locals, and a temporary component built from them is cloned to give
 * the pointer handed back. A required value that cannot be read gives null, so no half-filled
 * component comes out. Collision elements are passed on together with the engine's collision
 * world.
 */
#include "physics/PhysicsComponentReaders.h"

#include "core/Globals.h"
#include "object/DefinitionReader.h"
#include "physics/CollisionReaders.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsEngine.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NObjectReaders
{
using NObject::ComponentPtr;

namespace
{
template <typename Motion>
ComponentPtr ReadMotion(const TiXmlElement& element, const SDefinitionContext& context,
                        const char* name)
{
    float gravityScale = 0.0f;
    float drag = 0.0f;
    // The || chain stops at the first value that fails, so Drag is not tried once GravityScale has
    // failed.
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
    // This check comes before the floats are read, so without Dimensions the only error from here
    // is this one.
    if (!dimensions)
    {
        context.Error(std::string(name) + " needs \"Dimensions\"; component skipped");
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
} // namespace

void RegisterPhysicsComponentReaders(CDefinitionReader& reader)
{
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
            // The world is looked up each time an element is read, not at registration, so hooks
            // registered before Init still get the world Init makes. With no engine, or before
            // Init, null is passed.
            return ReadCollisionComponent(element, g_pPhysics ? g_pPhysics->GetWorld() : nullptr,
                                          context);
        });
}
} // namespace NObjectReaders
