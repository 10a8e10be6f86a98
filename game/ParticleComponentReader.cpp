// The "ParticleComponent" element of object definitions: "Type" selects the class, whose
// parameters are floats in the attribute "time" ("Life", "StartFade", "DropRate") or
// vectors ("ControlPoint0" .. "ControlPoint3"). A missing parameter reads as 0; a type that
// is none of the seven gives no component.

#include "game/ParticleComponents.h"

#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NGame
{
namespace
{
float TimeOf(const TiXmlElement& element, const char* child)
{
    double value = 0.0;
    const TiXmlElement* parameter = element.FirstChildElement(child);
    if (parameter && parameter->QueryDoubleAttribute("time", &value) == TIXML_SUCCESS)
    {
        return float(value);
    }
    return 0.0f;
}

NObject::ComponentPtr ReadParticleComponent(const TiXmlElement& element,
                                            const SDefinitionContext& /*context*/)
{
    const std::string type = ReadXmlText(element.FirstChildElement("Type"));
    if (type == "BulletTrail")
    {
        return NObject::CBulletTrailParticle(TimeOf(element, "Life"), TimeOf(element, "StartFade"))
            .Clone();
    }
    if (type == "Bullet")
    {
        return NObject::CBulletParticle(TimeOf(element, "DropRate")).Clone();
    }
    if (type == "NonCollidingSplat")
    {
        return NObject::CNonCollidingSplatParticle(TimeOf(element, "Life")).Clone();
    }
    if (type == "Gravitating")
    {
        return NObject::CGravitatingParticle().Clone();
    }
    if (type == "LineParticle")
    {
        NObject::CLineParticle line;
        for (int i = 0; i < 4; ++i)
        {
            const std::string name = "ControlPoint" + std::to_string(i);
            line.ControlPoints[i] = ReadXmlVector(element.FirstChildElement(name.c_str()));
        }
        return line.Clone();
    }
    if (type == "HoseBullet")
    {
        return NObject::CHoseBulletParticle(TimeOf(element, "DropRate")).Clone();
    }
    if (type == "HoseTrail")
    {
        return NObject::CHoseTrailParticle(TimeOf(element, "Life"), TimeOf(element, "StartFade"))
            .Clone();
    }
    return nullptr;
}
} // namespace

void RegisterParticleComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("ParticleComponent", ReadParticleComponent);
}
} // namespace NGame
