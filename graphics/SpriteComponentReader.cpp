// The "SpriteComponent" element of object definitions.
//
// "GraphicsType" (required) and a later sibling "IsRenderTarget" (required, its value not
// used); every "Animation"; "Width" and "Height" (default -1); "Transparent" when present.
// An animation holds "AnimationName", "Texture" (its image size is read from the file),
// "OnEnd", "Color" and then its frames: the first "Frame" and every element after it, each
// with "Left", "Top", "Right", "Bottom" in that order and "Duration". A definition without
// a required element is logged and gets no sprite component.

#include "graphics/SpriteComponent.h"

#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NGraphics
{
namespace
{
const char* const kName = "SpriteComponent";

int32_t GraphicsKindOf(const std::string& text)
{
    if (text == "GRAPHICS_2D")
    {
        return NObject::CGraphicsComponent::GRAPHICS_2D;
    }
    if (text == "GRAPHICS_UI")
    {
        return NObject::CGraphicsComponent::GRAPHICS_UI;
    }
    if (text == "GRAPHICS_BILLBOARD")
    {
        return NObject::CGraphicsComponent::GRAPHICS_BILLBOARD;
    }
    return NObject::CGraphicsComponent::GRAPHICS_NONE;
}

int32_t EndActionOf(const std::string& text)
{
    if (text == "ANIMATION_STOP")
    {
        return NObject::ANIMATION_STOP;
    }
    if (text == "ANIMATION_INVISIBLE")
    {
        return NObject::ANIMATION_INVISIBLE;
    }
    return NObject::ANIMATION_LOOP;
}

// An absent attribute (or element) leaves the value as it was.
void ReadIntAttribute(const TiXmlElement* element, const char* attribute, int32_t& value)
{
    int read = 0;
    if (element && element->QueryIntAttribute(attribute, &read) == TIXML_SUCCESS)
    {
        value = read;
    }
}

void ReadTimeAttribute(const TiXmlElement* element, float& value)
{
    double read = 0.0;
    if (element && element->QueryDoubleAttribute("time", &read) == TIXML_SUCCESS)
    {
        value = float(read);
    }
}

// Each channel masked to its byte; missing channels keep opaque white's.
std::uint32_t ReadColor(const TiXmlElement* element)
{
    int32_t a = 255, r = 255, g = 255, b = 255;
    ReadIntAttribute(element, "alpha", a);
    ReadIntAttribute(element, "red", r);
    ReadIntAttribute(element, "green", g);
    ReadIntAttribute(element, "blue", b);
    return (std::uint32_t(a & 0xFF) << 24) | (std::uint32_t(r & 0xFF) << 16) |
           (std::uint32_t(g & 0xFF) << 8) | std::uint32_t(b & 0xFF);
}

// "Left", then "Top", "Right" and "Bottom" among the siblings that follow.
NObject::SSpriteFrame ReadFrame(const TiXmlElement& frame)
{
    NObject::SSpriteFrame read;
    const TiXmlElement* left = frame.FirstChildElement("Left");
    const TiXmlElement* top = left ? left->NextSiblingElement("Top") : nullptr;
    const TiXmlElement* right = top ? top->NextSiblingElement("Right") : nullptr;
    const TiXmlElement* bottom = right ? right->NextSiblingElement("Bottom") : nullptr;
    ReadIntAttribute(left, "left", read.Left);
    ReadIntAttribute(top, "top", read.Top);
    ReadIntAttribute(right, "right", read.Right);
    ReadIntAttribute(bottom, "bottom", read.Bottom);
    ReadTimeAttribute(frame.FirstChildElement("Duration"), read.Duration);
    return read;
}

std::unique_ptr<NObject::SpriteAnimation> ReadSpriteAnimation(const TiXmlElement& element)
{
    NObject::SSpriteAnimationDescription description;
    description.TextureName = ReadXmlText(element.FirstChildElement("Texture"));
    if (g_pGraphics && !description.TextureName.empty())
    {
        g_pGraphics->GetImageSize(description.TextureName, description.Width, description.Height);
    }
    description.EndAction = EndActionOf(ReadXmlText(element.FirstChildElement("OnEnd")));
    description.Color = ReadColor(element.FirstChildElement("Color"));
    // The frames come last: the first "Frame" and every element after it.
    for (const TiXmlElement* frame = element.FirstChildElement("Frame"); frame;
         frame = frame->NextSiblingElement())
    {
        description.Frames.push_back(ReadFrame(*frame));
    }
    auto animation = std::make_unique<NObject::SpriteAnimation>();
    animation->Assign(description, ReadXmlText(element.FirstChildElement("AnimationName")));
    return animation;
}

float ReadSize(const TiXmlElement& element, const char* child)
{
    return ReadXmlFloat(element.FirstChildElement(child), -1.0f);
}

NObject::ComponentPtr ReadSpriteComponent(const TiXmlElement& element,
                                          const SDefinitionContext& context)
{
    const TiXmlElement* kind = element.FirstChildElement("GraphicsType");
    if (!kind || !kind->NextSiblingElement("IsRenderTarget"))
    {
        context.Error(std::string(kName) + ": missing \"" +
                      (kind ? "IsRenderTarget" : "GraphicsType") + "\"");
        return nullptr;
    }
    NObject::CSpriteComponent component;
    component.GraphicsKind = GraphicsKindOf(ReadXmlText(kind));
    component.Visible = true;
    component.Width = ReadSize(element, "Width");
    component.Height = ReadSize(element, "Height");
    component.Transparent = element.FirstChildElement("Transparent") != nullptr;
    NObject::CSpriteComponent::AnimationMap animations;
    for (const TiXmlElement* animation = element.FirstChildElement("Animation"); animation;
         animation = animation->NextSiblingElement("Animation"))
    {
        std::unique_ptr<NObject::SpriteAnimation> read = ReadSpriteAnimation(*animation);
        const std::string name = read->GetName();
        animations[name] = std::move(read);
    }
    component.CopyAnimations(animations);
    return component.Clone();
}
} // namespace

void RegisterSpriteComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader(kName, ReadSpriteComponent);
}
} // namespace NGraphics
