#pragma once
// The editor's behaviour writers: each turns one kind's parameters, as the editor component
// keeps them, back into the "StateMachine" element the level reader reads (the behaviour
// kinds' own readers fix the element names). A writer returns null when it has nothing to
// write: that kind is then dropped from the saved level (a mover without a path, a tooltip
// of duration 0, a rotator of speed 0, a drip that never drips, an emitter of 0 particles a
// second).
//
// Floats are written as "%f" writes them (six decimals), the drip's rate with up to nine
// significant digits; both in the C locale.

#include "core/Color.h"
#include "core/NMathTypes.h"

#include <memory>
#include <string>

class TiXmlElement;
namespace NObject
{
class CEditorComponent;
}

namespace NEditor
{
// An element of that name with the children "x", "y" and "z", each with a "value".
std::unique_ptr<TiXmlElement> WriteVectorElement(const std::string& name,
                                                 const NMath::Vector3& vector);
// An element of that name with the attributes "a", "r", "g", "b", in that order.
std::unique_ptr<TiXmlElement> WriteColorElement(const std::string& name,
                                                const NMath::ColorF& colour);

std::unique_ptr<TiXmlElement> WriteMoverFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteTooltipFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteHoverFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteRandomColorFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteConstantRotatorFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteDripFsm(const NObject::CEditorComponent& component);
std::unique_ptr<TiXmlElement> WriteConstantEmitterFsm(const NObject::CEditorComponent& component);

// What the level writer calls for every object with an editor component: the writers in the
// order Mover, Tooltip, Hover (only when it hovers), RandomColor (only when set),
// ConstantRotator, Drip, ConstantEmitter, each element they return appended to the
// "Behavior" element.
void WriteBehaviors(const NObject::CEditorComponent& component, TiXmlElement& behavior);
} // namespace NEditor
