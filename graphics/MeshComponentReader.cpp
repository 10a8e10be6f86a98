// The "MeshComponent" element of object definitions.
//
// "Mesh", then "Material", "Texture" and "Paintable", each found among the siblings after
// the one before; "Visible" after "Texture"; "PostProcess", "Color", "Radius", "Center",
// "PaintScale", "Transparent" anywhere; every "HotSpot", "TextureAnimation" and
// "AnimationSet". A definition that lacks a required element is logged and gets no mesh
// component.

#include "graphics/MeshComponent.h"

#include "core/Globals.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace NGraphics
{
namespace
{
// Both the element name registered with the definition reader and the prefix of the errors logged
// here, so changing it changes which element is read.
const char* const kName = "MeshComponent";

// Takes its argument by value and changes that copy, which lets flag texts such as "True" and
// "TRUE" match the lower-case words they are compared with.
std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void Missing(const SDefinitionContext& context, const char* what)
{
    context.Error(std::string(kName) + ": missing \"" + what + "\"");
}

// The "time" attribute, else "value"; 0 when neither is there (logged when not a number).
float TimeAttribute(const TiXmlElement* element, const SDefinitionContext& context)
{
    // A null element also ends up with "value", since the test stops before Attribute is called on
    // it.
    const char* attribute = element && element->Attribute("time") ? "time" : "value";
    return NObjectReaders::ReadOptionalFloat(element, attribute, 0.0f, context, kName);
}

// Stops at the first channel that isn't a whole number and returns false. A whole number out of
// range is logged but still accepted. The output is written only once all four channels have been
// read, so a failed read leaves it as it was.
bool ReadColor(const TiXmlElement* element, std::uint32_t& color, const SDefinitionContext& context)
{
    int channels[4] = {};
    const char* names[4] = {"alpha", "red", "green", "blue"};
    // A null element skips the loop and is reported by the check after it.
    for (int i = 0; element && i < 4; ++i)
    {
        std::string text;
        if (QueryXmlInt(element, names[i], channels[i], &text) != EXmlNumber::Number)
        {
            context.Error(std::string(kName) + ": \"Color\" needs " + names[i] +
                          " as a whole number, not \"" + text + "\"");
            return false;
        }
        if (channels[i] < 0 || channels[i] > 255)
        {
            // Packed as the colour macro packs it: the low byte.
            context.Error(std::string(kName) + ": \"Color\" " + names[i] + " " + text +
                          " is outside 0 to 255; its low byte " +
                          std::to_string(channels[i] & 0xFF) + " is used");
        }
    }
    if (!element)
    {
        context.Error(std::string(kName) +
                      ": \"Color\" needs the attributes alpha, red, green and blue");
        return false;
    }
    // Alpha lands in the top byte and blue in the lowest: 255, 255, 128, 0 gives 0xFFFF8000. The
    // mask comes before the shift so that an out-of-range channel can't spill into its neighbours:
    // 256 becomes 0 and -1 becomes 255.
    color = (std::uint32_t(channels[0] & 0xFF) << 24) | (std::uint32_t(channels[1] & 0xFF) << 16) |
            (std::uint32_t(channels[2] & 0xFF) << 8) | std::uint32_t(channels[3] & 0xFF);
    return true;
}

std::unique_ptr<NObject::TextureAnimation> ReadTextureAnimation(const TiXmlElement& element,
                                                                const SDefinitionContext& context)
{
    // Filled in document order. The loop steps to the next sibling of any name, so an element such
    // as "TextureAnimationName" placed after the first "Frame" would add an entry of its own.
    std::vector<NObject::TextureFrameDescription> frames;
    // The frames come last: the first "Frame" and every element after it.
    for (const TiXmlElement* frame = element.FirstChildElement("Frame"); frame;
         frame = frame->NextSiblingElement())
    {
        NObject::TextureFrameDescription description;
        description.TextureName = ReadXmlText(frame->FirstChildElement("Texture"));
        description.Duration = TimeAttribute(frame->FirstChildElement("Duration"), context);
        frames.push_back(description);
    }
    auto animation = std::make_unique<NObject::TextureAnimation>();
    animation->Assign(ReadXmlText(element.FirstChildElement("TextureAnimationName")), frames);
    return animation;
}

// Files each recognised callback in the component under the set's name; a set without "Callback"
// elements adds nothing.
void ReadAnimationSet(const TiXmlElement& element, NObject::CMeshComponent& component,
                      const SDefinitionContext& context)
{
    const std::string setName = ReadXmlText(element.FirstChildElement("Name"));
    for (const TiXmlElement* callback = element.FirstChildElement("Callback"); callback;
         callback = callback->NextSiblingElement("Callback"))
    {
        const std::string type = ReadXmlText(callback->FirstChildElement("Type"));
        // Owned here until AddCallback takes it, so the skip for an unrecognised type frees it.
        auto data = std::make_unique<AnimationCallbackData>();
        data->time = TimeAttribute(callback->FirstChildElement("Time"), context);
        if (type == "CALLBACK_PLAY_SOUND")
        {
            // The text depends on the type: the sound's name for 1, the animation to switch to for
            // 3, and nothing set for 2.
            data->type = 1;
            data->text = ReadXmlText(callback->FirstChildElement("SoundName"));
        }
        else if (type == "CALLBACK_STOP_ANIMATION")
        {
            data->type = 2;
        }
        else if (type == "CALLBACK_SWITCH_ANIMATION")
        {
            data->type = 3;
            data->text = ReadXmlText(callback->FirstChildElement("SwitchTo"));
        }
        else
        {
            continue;
        }
        component.AddCallback(setName, std::move(data));
    }
}

// Checks everything that is required before it builds a component, so each failure returns null
// with nothing half made. The component is then filled on the stack and a clone of it is returned
// as the prototype.
NObject::ComponentPtr ReadMeshComponent(const TiXmlElement& element,
                                        const SDefinitionContext& context)
{
    const TiXmlElement* mesh = element.FirstChildElement("Mesh");
    if (!mesh)
    {
        Missing(context, "Mesh");
        return nullptr;
    }
    // Each search starts from the element found before it, so order matters: a "Material" written
    // ahead of "Mesh" counts as missing. A failed search leaves the later pointers null without
    // searching.
    const TiXmlElement* material = mesh->NextSiblingElement("Material");
    const TiXmlElement* texture = material ? material->NextSiblingElement("Texture") : nullptr;
    const TiXmlElement* paintable = texture ? texture->NextSiblingElement("Paintable") : nullptr;
    if (!material || !texture || !paintable)
    {
        // Names only the first gap, because the pointers after it are null whether or not their
        // elements exist.
        Missing(context, !material ? "Material" : !texture ? "Texture" : "Paintable");
        return nullptr;
    }

    NObject::MeshDescription description;
    // With a "Type" child, or with no renderer, the description keeps its default mesh and reading
    // goes on; the 3D pass passes over components that have no mesh.
    if (!mesh->FirstChildElement("Type") && g_pGraphics)
    {
        description.Mesh = g_pGraphics->GetMeshInstance(ReadXmlText(mesh));
    }
    description.Material = ReadXmlText(material);
    description.Texture = ReadXmlText(texture);
    description.Paintable = Lower(ReadXmlText(paintable)) == "true";
    const TiXmlElement* postProcess = element.FirstChildElement("PostProcess");
    // The flags treat other words differently: "yes" leaves post-processing on, but makes the
    // object invisible and not paintable. When absent, "PostProcess" and "Visible" both count as
    // true.
    description.PostProcess = !postProcess || Lower(ReadXmlText(postProcess)) != "false";
    // Searched for only after "Texture"; a "Visible" placed earlier is not found, and the object
    // is then visible.
    const TiXmlElement* visible = texture->NextSiblingElement("Visible");
    description.Visible = !visible || Lower(ReadXmlText(visible)) == "true";
    if (!ReadColor(element.FirstChildElement("Color"), description.Color, context))
    {
        return nullptr;
    }
    if (!NObjectReaders::ReadRequiredFloat(element, "Radius", description.Radius, context, kName,
                                           0.0f, NObjectReaders::kMaxDefinitionSize))
    {
        return nullptr;
    }
    const NMath::Vector3 centre = ReadXmlVector(element.FirstChildElement("Center"));
    // Without the element the description's own defaults stand; with it, an axis that is left out
    // becomes 1.
    if (const TiXmlElement* scale = element.FirstChildElement("PaintScale"))
    {
        description.PaintScaleX =
            NObjectReaders::ReadOptionalFloat(scale, "x", 1.0f, context, kName);
        description.PaintScaleY =
            NObjectReaders::ReadOptionalFloat(scale, "y", 1.0f, context, kName);
    }
    for (const TiXmlElement* spot = element.FirstChildElement("HotSpot"); spot;
         spot = spot->NextSiblingElement("HotSpot"))
    {
        // Stored by name, so a repeated name keeps the last position read.
        description.HotSpots[ReadXmlText(spot->FirstChildElement("Name"))] =
            ReadXmlVector(spot->FirstChildElement("Position"));
    }
    // Presence alone decides: an element containing "false" still makes the mesh transparent.
    description.Transparent = element.FirstChildElement("Transparent") != nullptr;

    NObject::CMeshComponent component;
    component.InitFromDescription(description, centre);
    std::map<std::string, std::unique_ptr<NObject::TextureAnimation>> animations;
    for (const TiXmlElement* animation = element.FirstChildElement("TextureAnimation"); animation;
         animation = animation->NextSiblingElement("TextureAnimation"))
    {
        std::unique_ptr<NObject::TextureAnimation> read = ReadTextureAnimation(*animation, context);
        const std::string name = read->GetName();
        // A later animation with the same name replaces the earlier one, which is freed here.
        animations[name] = std::move(read);
    }
    component.CopyAnimations(animations);
    for (const TiXmlElement* set = element.FirstChildElement("AnimationSet"); set;
         set = set->NextSiblingElement("AnimationSet"))
    {
        ReadAnimationSet(*set, component, context);
    }
    // The allocator's copy of a paintable component makes a paint target; the prototype
    // must not keep one (only the objects made from it paint).
    NObject::ComponentPtr prototype = component.Clone();
    // The cast relies on the clone of a mesh component being a mesh component itself. The paint
    // target is dropped from the clone, since the local component ends with this function.
    static_cast<NObject::CMeshComponent&>(*prototype).DropPaintTarget();
    return prototype;
}
} // namespace

void RegisterMeshComponentReader(CDefinitionReader& reader)
{
    // ReadMeshComponent is local to this file, so this registration is the way the definition
    // reader gets to it.
    reader.RegisterComponentReader(kName, ReadMeshComponent);
}
} // namespace NGraphics
