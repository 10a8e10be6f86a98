/*
 * Turns the behaviour parameters of an editor component into XML, one "StateMachine" element per
 * kind. Each writer starts from MakeMachine, which records the kind and its starting state, and
 * appends the parameters through the small Add helpers. WriteBehaviors runs the writers in a fixed
 * order and puts a copy of each element that comes back into the caller's element. TinyXML clones
 * what InsertEndChild is given by reference, so the helpers go on working with the node it
 * returns, not with the temporary they passed in.
 */
#include "editor/BehaviorWriters.h"

#include "core/StringHelpers.h"
#include "game/EditorComponent.h"
#include "game/LevelWriter.h"

#include <tinyxml.h>

#include <string>

namespace NEditor
{
namespace
{
// 180 / pi as a single-precision value: the emitter keeps its span in radians, the file
// holds degrees.
constexpr float kRadiansToDegrees = 57.2957763671875f;

std::unique_ptr<TiXmlElement> MakeMachine(const char* kind, const char* state)
{
    // Each text is inserted through the pointer InsertEndChild returns, so it lands inside the
    // copy the machine owns.
    auto machine = std::make_unique<TiXmlElement>("StateMachine");
    machine->InsertEndChild(TiXmlElement("Name"))->InsertEndChild(TiXmlText(kind));
    machine->InsertEndChild(TiXmlElement("StartingState"))->InsertEndChild(TiXmlText(state));
    return machine;
}

// The returned element belongs to the parent and lives as long as it does. Callers fill it in
// after the insertion, which works because it is the node in the tree.
TiXmlElement* Add(TiXmlElement& parent, const char* name)
{
    return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

// Null is accepted and adds nothing, so a writer's result can be passed straight on. The parent
// gets a deep copy, and the original is freed when this returns.
void AddElement(TiXmlElement& parent, std::unique_ptr<TiXmlElement> child)
{
    if (child)
    {
        parent.InsertEndChild(*child);
    }
}

void SetFloat(TiXmlElement& element, const char* attribute, float value)
{
    element.SetAttribute(attribute, NLevel::FormatFloat(value).c_str());
}

void AddFloat(TiXmlElement& parent, const char* name, float value)
{
    SetFloat(*Add(parent, name), "value", value);
}

// The number goes through text because TinyXML's integer overload takes an int and would cut a
// wider value.
void AddInt(TiXmlElement& parent, const char* name, long long value)
{
    Add(parent, name)->SetAttribute("value", std::to_string(value).c_str());
}

// Both ends become attributes of one element, written as they stand with no check of their order.
void AddRange(TiXmlElement& parent, const char* name,
              const NAI::NStateMachine::EmitterSettings::Range& range)
{
    TiXmlElement* element = Add(parent, name);
    SetFloat(*element, "min", range.Min);
    SetFloat(*element, "max", range.Max);
}

void AddText(TiXmlElement& parent, const char* name, const std::string& text)
{
    Add(parent, name)->InsertEndChild(TiXmlText(text.c_str()));
}

// An empty file name leaves out the whole element, so the volume of a sound that is not set is not
// saved either.
void AddSound(TiXmlElement& parent, const char* name, const std::string& file, float volume)
{
    if (file.empty())
    {
        return;
    }
    TiXmlElement* sound = Add(parent, name);
    SetFloat(*sound, "volume", volume);
    sound->InsertEndChild(TiXmlText(file.c_str()));
}

// The list element is written even when there are no names; otherwise the names keep their order,
// duplicates included.
void AddNames(TiXmlElement& parent, const char* listName, const char* itemName,
              const std::vector<std::string>& names)
{
    TiXmlElement* list = Add(parent, listName);
    for (const std::string& name : names)
    {
        AddText(*list, itemName, name);
    }
}
} // namespace

std::unique_ptr<TiXmlElement> WriteVectorElement(const std::string& name,
                                                 const NMath::Vector3& vector)
{
    auto element = std::make_unique<TiXmlElement>(name.c_str());
    AddFloat(*element, "x", vector.x);
    AddFloat(*element, "y", vector.y);
    AddFloat(*element, "z", vector.z);
    return element;
}

std::unique_ptr<TiXmlElement> WriteColorElement(const std::string& name,
                                                const NMath::ColorF& colour)
{
    auto element = std::make_unique<TiXmlElement>(name.c_str());
    SetFloat(*element, "a", colour.a);
    SetFloat(*element, "r", colour.r);
    SetFloat(*element, "g", colour.g);
    SetFloat(*element, "b", colour.b);
    return element;
}

std::unique_ptr<TiXmlElement> WriteMoverFsm(const NObject::CEditorComponent& component)
{
    if (component.Waypoints.empty())
    {
        return nullptr;
    }
    auto machine = MakeMachine("MoverFSM", "Move");
    // Waypoints go out in the order of the vector, and Next as the stored number: nothing here
    // sorts, skips or renumbers them.
    for (const NAI::NStateMachine::MoverWaypoint& waypoint : component.Waypoints)
    {
        TiXmlElement* path = Add(*machine, "Path");
        AddElement(*path, WriteVectorElement("Position", waypoint.Position));
        AddInt(*path, "Next", waypoint.Next);
        AddFloat(*path, "Time", waypoint.Time);
        AddFloat(*path, "Pause", waypoint.Pause);
        AddSound(*path, "ArriveSound", waypoint.ArriveSound, waypoint.ArriveVolume);
        AddSound(*path, "DepartSound", waypoint.DepartSound, waypoint.DepartVolume);
        AddSound(*path, "LoopingSound", waypoint.LoopingSound, waypoint.LoopingVolume);
    }
    return machine;
}

std::unique_ptr<TiXmlElement> WriteTooltipFsm(const NObject::CEditorComponent& component)
{
    const NAI::NStateMachine::TooltipParams& tooltip = component.Tooltip;
    // Duration alone decides whether there is a tooltip: at exactly 0 the image, colours and
    // radius are dropped with it.
    if (tooltip.Duration == 0.0f)
    {
        return nullptr;
    }
    auto machine = MakeMachine("TooltipFSM", "Idle");
    AddFloat(*machine, "Radius", tooltip.Radius);
    // A flag is told by the presence of its element: an empty "Once" for true, nothing for false.
    // "SelfPivot" and "ParentColor" below work the same way.
    if (tooltip.Once)
    {
        Add(*machine, "Once");
    }
    TiXmlElement* position = Add(*machine, "Position");
    SetFloat(*position, "x", float(tooltip.PositionX));
    SetFloat(*position, "y", float(tooltip.PositionY));
    AddInt(*machine, "FontSize", tooltip.FontSize);
    AddElement(*machine, WriteColorElement("TextColor", tooltip.TextColor));
    AddElement(*machine, WriteColorElement("BackgroundColor", tooltip.BackgroundColor));
    AddFloat(*machine, "Duration", tooltip.Duration);
    AddFloat(*machine, "NoobTimer", tooltip.NoobTimer);
    TiXmlText image(tooltip.Image.c_str());
    // CDATA has to be set before the insertion, since the tree keeps a clone taken at that moment.
    // It lets characters such as an ampersand go out unescaped.
    image.SetCDATA(true);
    Add(*machine, "Image")->InsertEndChild(image);
    return machine;
}

// There are no parameters to save, so the component is not read and the result is never null;
// WriteBehaviors tests the Hover flag before calling.
std::unique_ptr<TiXmlElement> WriteHoverFsm(const NObject::CEditorComponent& /*component*/)
{
    return MakeMachine("HoverFSM", "Init");
}

// Never null either: without the caller's test of RandomColor, every object written would gain
// this behaviour.
std::unique_ptr<TiXmlElement> WriteRandomColorFsm(const NObject::CEditorComponent& /*component*/)
{
    return MakeMachine("RandomColorFSM", "Init");
}

std::unique_ptr<TiXmlElement> WriteConstantRotatorFsm(const NObject::CEditorComponent& component)
{
    const NAI::NStateMachine::ConstantRotatorParams& rotator = component.Rotator;
    // Only an exact 0 drops the rotator; a negative speed is written like a positive one.
    if (rotator.Speed == 0.0f)
    {
        return nullptr;
    }
    auto machine = MakeMachine("ConstantRotatorFSM", "ConstantRotate");
    AddElement(*machine, WriteVectorElement("Pivot", rotator.Pivot));
    AddElement(*machine, WriteVectorElement("Axis", rotator.Axis));
    AddFloat(*machine, "Speed", rotator.Speed);
    if (rotator.SelfPivot)
    {
        Add(*machine, "SelfPivot");
    }
    return machine;
}

std::unique_ptr<TiXmlElement> WriteDripFsm(const NObject::CEditorComponent& component)
{
    const NAI::NStateMachine::DripParams& drip = component.Drip;
    // This test also keeps the division below from dividing by zero. A period of 0.25 is written
    // as the rate 4, a period of 3 as 0.333333343.
    if (drip.RatePeriod == 0.0f)
    {
        return nullptr;
    }
    auto machine = MakeMachine("DripFSM", "Idle");
    // The reader keeps the period; the file holds drips per second.
    Add(*machine, "Rate")->SetAttribute("value", FloatToText(1.0f / drip.RatePeriod).c_str());
    AddElement(*machine, WriteVectorElement("Velocity", drip.Velocity));
    AddFloat(*machine, "VelocityVariation", drip.VelocityVariation);
    AddFloat(*machine, "SpawnRadius", drip.SpawnRadius);
    AddElement(*machine, WriteVectorElement("Offset", drip.Offset));
    AddText(*machine, "DripObject", drip.DripObject);
    AddElement(*machine, WriteColorElement("Color", drip.Color));
    if (drip.ParentColor)
    {
        Add(*machine, "ParentColor");
    }
    return machine;
}

std::unique_ptr<TiXmlElement> WriteConstantEmitterFsm(const NObject::CEditorComponent& component)
{
    const NAI::NStateMachine::EmitterSettings& emitter = component.Emitter;
    // With 0 particles a second all the other emitter settings are left out of the file too.
    if (emitter.ParticlesPerSecond == 0)
    {
        return nullptr;
    }
    auto machine = MakeMachine("ConstantEmitterFSM", "EmitParticles");
    AddInt(*machine, "ParticlesPerSecond", emitter.ParticlesPerSecond);
    AddElement(*machine, WriteVectorElement("SpawnOffset", emitter.SpawnOffset));
    // An emitter read without "SpawnDir" turns its emission with its object; writing one
    // would fix it in the world from the next load on.
    if (!emitter.UseObjectDirection)
    {
        AddElement(*machine, WriteVectorElement("SpawnDir", emitter.SpawnDir));
    }
    AddRange(*machine, "PauseTime", emitter.PauseTime);
    AddRange(*machine, "SpawnTime", emitter.SpawnTime);
    AddElement(*machine, WriteVectorElement("Gravity", emitter.Gravity));
    // Rounded to a float before it is formatted, as it is kept.
    const float degrees = emitter.SpanAngle * kRadiansToDegrees;
    // A span of 0.5 radians, for example, gives 28.6478882 degrees and is written as 28.647888.
    AddFloat(*machine, "SpanAngle", degrees);
    AddRange(*machine, "Radius", emitter.Radius);
    AddFloat(*machine, "Mass", emitter.Mass);
    AddRange(*machine, "Speed", emitter.Speed);
    AddRange(*machine, "Life", emitter.Life);
    AddRange(*machine, "StartingAngle", emitter.StartingAngle);
    AddRange(*machine, "RotationSpeed", emitter.RotationSpeed);
    AddElement(*machine, WriteColorElement("StartColor", emitter.StartColor));
    AddElement(*machine, WriteColorElement("EndColor", emitter.EndColor));
    AddNames(*machine, "Textures", "Name", emitter.Textures);
    // The four edges go through TinyXML's int overload, so they appear as whole numbers without
    // the six decimals of the floats around them.
    TiXmlElement* rect = Add(*machine, "RECT");
    rect->SetAttribute("left", emitter.Rect.left);
    rect->SetAttribute("top", emitter.Rect.top);
    rect->SetAttribute("right", emitter.Rect.right);
    rect->SetAttribute("bottom", emitter.Rect.bottom);
    AddFloat(*machine, "Width", emitter.Width);
    AddFloat(*machine, "Height", emitter.Height);
    AddRange(*machine, "Size", emitter.Size);
    AddNames(*machine, "UpdateFunctions", "Function", emitter.UpdateFunctions);
    AddText(*machine, "SpawnFunction", emitter.SpawnFunction);
    return machine;
}

// The Hover and RandomColor flags are tested here because their writers return an element for any
// component; the other five judge their own parameters and may return null. Elements already in
// the target are not cleared, so a second call on the same one would add them all again.
void WriteBehaviors(const NObject::CEditorComponent& component, TiXmlElement& behavior)
{
    AddElement(behavior, WriteMoverFsm(component));
    AddElement(behavior, WriteTooltipFsm(component));
    if (component.Hover)
    {
        AddElement(behavior, WriteHoverFsm(component));
    }
    if (component.RandomColor)
    {
        AddElement(behavior, WriteRandomColorFsm(component));
    }
    AddElement(behavior, WriteConstantRotatorFsm(component));
    AddElement(behavior, WriteDripFsm(component));
    AddElement(behavior, WriteConstantEmitterFsm(component));
}
} // namespace NEditor
