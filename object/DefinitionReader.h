#pragma once
// Object definition files: one XML document per kind of object, read at start-up into a
// prototype object. The root (any name) holds "Name" (the definition name, stored lower-
// cased) and "Components", whose children are component elements; each element name
// selects a reader from a table. Subsystems register the readers of their own components
// (physics "MotionComponent", the renderer "MeshComponent", the AI "AIComponent" ...) at
// start-up, before the factory reads the definitions; an element without a reader is logged once
// and skipped, and the object loads without that component.
//
// A reader that meets a problem logs it (naming the file) and yields no component; the
// definition goes on without it.

#include "object/GameObject.h"

#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class TiXmlElement;

// Where a reader is; used to say which file a problem is in.
struct SDefinitionContext
{
    std::string Path;

    // LogError of "Object definition <path>: " + text.
    void Error(const std::string& text) const;
};

class CDefinitionReader
{
public:
    using ComponentReader =
        std::function<NObject::ComponentPtr(const TiXmlElement&, const SDefinitionContext&)>;

    // The table holds the readers of the object subsystem's own components.
    CDefinitionReader();
    CDefinitionReader(const CDefinitionReader&) = delete;
    CDefinitionReader& operator=(const CDefinitionReader&) = delete;

    // Element names are compared exactly. A second registration replaces the first.
    void RegisterComponentReader(const std::string& elementName, ComponentReader reader);
    bool HasComponentReader(const std::string& elementName) const;

    // The prototype described by the file, not yet given a definition index; null (logged)
    // when the file does not load or has no "Name" or no "Components".
    NObject::ObjectPtr ReadObjectDefinition(const std::string& path) const;
    // The component of one component element, or null.
    NObject::ComponentPtr ReadComponent(const TiXmlElement& element,
                                        const SDefinitionContext& context) const;

private:
    std::map<std::string, ComponentReader> ComponentReaders_;
    // Component elements already reported as having no reader (reported once each).
    mutable std::set<std::string> ReportedMissing_;
};

// The readers of the object subsystem's components, for the table.
namespace NObjectReaders
{
void RegisterObjectComponentReaders(CDefinitionReader& reader);

// Shared by readers: the float attribute "value" of the child; false (logged) when the
// child or its number is missing, when the text is no finite number as a whole ("2.5abc",
// "nan", "1e39") or when it lies outside [low, high]; the log line names the file, the
// child and the text.
bool ReadRequiredFloat(const TiXmlElement& parent, const char* child, float& value,
                       const SDefinitionContext& context, const char* component,
                       float low = -FLT_MAX, float high = FLT_MAX);
// The same for a whole number (no fraction, no junk, within int).
bool ReadRequiredInt(const TiXmlElement& parent, const char* child, int& value,
                     const SDefinitionContext& context, const char* component);
// An optional number attribute of element: its value, or fallback when the element or the
// attribute is missing, or (logged like the above) when it is no finite number.
float ReadOptionalFloat(const TiXmlElement* element, const char* attribute, float fallback,
                        const SDefinitionContext& context, const char* component);

// The largest size (extent, radius) a definition may give: far beyond any level, and small
// enough that the physics' products of sizes stay finite.
inline constexpr float kMaxDefinitionSize = 100000.0f;
} // namespace NObjectReaders
