/*
 * Gives the behaviour kinds tolerant access to components, registered objects and level
 * parameters. The component helpers look the component up on each call and fall back to a default
 * or do nothing when it is absent. The XML readers keep the caller's value where the file has no
 * usable number, and those that take a kind name log a bad value.
 */
#include "ai/kinds/KindHelpers.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <cmath>

namespace NAI
{
void EnsureMotionComponent(NObject::CGameObject& owner)
{
    if (owner.HasComponent(NObject::COMPONENT_MOTION))
    {
        return;
    }
    // Velocity and angular velocity at rest, gravity (0, -1, 0) and active are the
    // component's own start values.
    owner.SetComponent(NObject::MotionComponent(1.0f, 0.0f).Clone());
}

void DestroyObjectById(std::int32_t id)
{
    // Ids of 0 or less stand for no object. The factory is tested too, as a behaviour's record may
    // be destroyed after the factory has gone or shut down.
    if (id <= 0 || !g_pObjectFactory || g_pObjectFactory->IsShutDown())
    {
        return;
    }
    g_pObjectFactory->DestroyObject(g_pObjectFactory->GetObjectByID(id));
}

// An object at the origin and one without a transform give the same result, so callers that must
// tell them apart have to check for the component.
NMath::Vector3 GetPosition(const NObject::CGameObject& object)
{
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3();
}

void SetPosition(NObject::CGameObject& object, const NMath::Vector3& position)
{
    if (NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>())
    {
        transform->SetPosition(position);
    }
}

bool GetObjectColor(const NObject::CGameObject& object, std::uint32_t& color)
{
    // White is written before the lookups, so callers may use the colour without testing the
    // result.
    color = 0xFFFFFFFFu;
    if (const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object))
    {
        color = mesh->GetColor();
        return true;
    }
    if (const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(object))
    {
        color = sprite->GetColor();
        return true;
    }
    return false;
}

bool SetObjectColor(NObject::CGameObject& object, std::uint32_t color)
{
    NObject::CGraphicsComponent* graphics = object.Get<NObject::CGraphicsComponent>();
    if (!graphics)
    {
        return false;
    }
    graphics->SetColor(color);
    return true;
}

float ReadChildFloat(const TiXmlElement& parent, const char* child, float fallback,
                     const std::string& kind)
{
    const TiXmlElement* element = parent.FirstChildElement(child);
    if (!element)
    {
        return fallback;
    }
    double value = 0.0;
    // A missing "value" attribute fails the query just as text that is no number does, so both are
    // logged; a missing child was already answered silently above.
    if (element->QueryDoubleAttribute("value", &value) != TIXML_SUCCESS || !std::isfinite(value))
    {
        LogError(kind + ": \"" + child + "\" has no number in \"value\"; " +
                 std::to_string(fallback) + " is used");
        return fallback;
    }
    return static_cast<float>(value);
}
NMath::Vector3 ReadFiniteVector(const TiXmlElement* element, const NMath::Vector3& fallback,
                                const std::string& kind)
{
    const NMath::Vector3 read = ReadXmlVector(element);
    // One bad component rejects the whole vector: (1, nan, 3) with the fallback (0, -1, 0) gives
    // (0, -1, 0), not a mixture.
    if (std::isfinite(read.x) && std::isfinite(read.y) && std::isfinite(read.z))
    {
        return read;
    }
    LogError(kind + ": \"" + element->Value() + "\" is no finite vector; (" +
             std::to_string(fallback.x) + ", " + std::to_string(fallback.y) + ", " +
             std::to_string(fallback.z) + ") is used");
    return fallback;
}

float ReadFiniteFloat(const TiXmlElement* element, float fallback, const std::string& kind)
{
    // The fallback is also passed to the reader, so the value it returns may already be the
    // fallback; the check below is for numbers that parse but are not finite.
    const float read = ReadXmlFloat(element, fallback);
    if (std::isfinite(read))
    {
        return read;
    }
    LogError(kind + ": \"" + element->Value() + "\" is no finite number; " +
             std::to_string(fallback) + " is used");
    return fallback;
}

void ReadXmlColor(const TiXmlElement* element, NMath::ColorF& color)
{
    if (!element)
    {
        return;
    }
    // Channels and names are paired by index, so both arrays must keep the same order.
    float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
    const char* names[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
    {
        double value = 0.0;
        // A bad value is skipped without a log entry and the other channels are still read. On
        // opaque white, an element with just r="0.5" gives (0.5, 1, 1, 1). Values are not clamped
        // to 0..1.
        if (element->QueryDoubleAttribute(names[i], &value) == TIXML_SUCCESS &&
            std::isfinite(value))
        {
            *channels[i] = static_cast<float>(value);
        }
    }
}
} // namespace NAI
