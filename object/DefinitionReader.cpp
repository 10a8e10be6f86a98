/*
 * Turns one XML definition file into a prototype object, using a table that maps element names to
 * reader functions. ReadObjectDefinition loads the file, checks its two required parts and passes
 * each component element to ReadComponent, which looks up the reader and returns its component or
 * null. A problem with the file itself gives no object, while a problem in one component only
 * costs the object that component. Readers must be registered before the files are read, because a
 * component skipped for want of a reader is not added to the prototype later.
 */
#include "object/DefinitionReader.h"

#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>

namespace
{
// The component elements the game knows; those whose subsystem has not registered a
// reader yet are "not available" rather than unknown.
constexpr std::array<const char*, 18> kKnownComponentElements = {"SpriteComponent",
                                                                 "MeshComponent",
                                                                 "SoundComponent",
                                                                 "StdPositionComponent",
                                                                 "RelativePositionComponent",
                                                                 "MotionComponent",
                                                                 "RelativeMotionComponent",
                                                                 "StdCollisionComponent",
                                                                 "PhysicalProperties",
                                                                 "BasicHealth",
                                                                 "PlayerTeam",
                                                                 "ScoreComponent",
                                                                 "WeaponComponent",
                                                                 "AIComponent",
                                                                 "PaintDetectionComponent",
                                                                 "ParticleComponent",
                                                                 "BuffComponent",
                                                                 "PaintComponent"};

// Tells a misspelt element from one whose reader is only absent: "MeshComponent" without a reader
// is known, "Meshcomponent" is not. The array holds char pointers, but comparing them with a
// std::string compares the text.
bool IsKnownComponentElement(const std::string& name)
{
    return std::find(kKnownComponentElements.begin(), kKnownComponentElements.end(), name) !=
           kKnownComponentElements.end();
}
} // namespace

void SDefinitionContext::Error(const std::string& text) const
{
    LogError("Object definition " + Path + ": " + text);
}

// Runs before any other registration can, so a subsystem that registers one of these names later
// replaces the reader set here.
CDefinitionReader::CDefinitionReader()
{
    NObjectReaders::RegisterObjectComponentReaders(*this);
}

void CDefinitionReader::RegisterComponentReader(const std::string& elementName,
                                                ComponentReader reader)
{
    ComponentReaders_[elementName] = std::move(reader);
}

bool CDefinitionReader::HasComponentReader(const std::string& elementName) const
{
    return ComponentReaders_.count(elementName) != 0;
}

NObject::ComponentPtr CDefinitionReader::ReadComponent(const TiXmlElement& element,
                                                       const SDefinitionContext& context) const
{
    // Building a std::string from a null pointer is undefined, hence the empty name instead.
    const std::string name = element.Value() ? element.Value() : "";
    const auto found = ComponentReaders_.find(name);
    if (found == ComponentReaders_.end())
    {
        if (!IsKnownComponentElement(name))
        {
            // Logged at each occurrence, unlike the known elements below.
            context.Error("unknown component element \"" + name + "\" skipped");
        }
        else if (ReportedMissing_.insert(name).second)
        {
            // Reported once: every definition with such an element would say the same.
            LogError("Component \"" + name +
                     "\" is not available yet; objects load without it (first in " + context.Path +
                     ")");
        }
        return nullptr;
    }
    return found->second(element, context);
}

NObject::ObjectPtr CDefinitionReader::ReadObjectDefinition(const std::string& path) const
{
    SDefinitionContext context{path};
    // The document owns the whole element tree, so it must outlive root and the element pointers
    // taken below.
    TiXmlDocument document;
    std::string why;
    const TiXmlElement* root = LoadXmlRoot(path, document, why);
    if (!root)
    {
        context.Error("the file does not load (" + why + ")");
        return nullptr;
    }
    const std::string name = ToLowerCopy(ReadXmlText(root->FirstChildElement("Name")));
    if (name.empty())
    {
        context.Error("no \"Name\"; definition skipped");
        return nullptr;
    }
    const TiXmlElement* components = root->FirstChildElement("Components");
    if (!components)
    {
        context.Error("no \"Components\"; definition skipped");
        return nullptr;
    }

    // Assembled on the stack, then cloned with its components into a pooled object at the end. The
    // definition index stays at -1 here.
    NObject::CGameObject assembled;
    assembled.SetName(name);
    // Visits elements only, passing over XML comments and text. SetComponent ignores null, so a
    // failed reader leaves an earlier component of the same type in place.
    for (const TiXmlElement* element = components->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        // A later component of the same type replaces the earlier one.
        assembled.SetComponent(ReadComponent(*element, context));
    }
    return NObject::CGameObject::Clone(assembled);
}
