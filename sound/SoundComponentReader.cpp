/*
 * Builds a sound component from its XML element. The optional ambient sound is read first, then
 * the "Sound" entries in document order, all into one local component whose clone is the result.
 * Registration ties the reading function to the element name "SoundComponent".
 */
#include "sound/SoundComponentReader.h"

#include "core/ReportHelpers.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"
#include "sound/SoundComponent.h"

#include <tinyxml.h>

namespace NObjectReaders
{
namespace
{
NObject::ComponentPtr ReadSound(const TiXmlElement& element, const SDefinitionContext& context)
{
    NObject::CSoundComponent sound;
    if (const TiXmlElement* ambient = element.FirstChildElement("Ambient"))
    {
        const float volume = ReadOptionalFloat(ambient, "volume", 1.0f, context, "SoundComponent");
        sound.SetAmbient(ReadXmlText(ambient), volume);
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
        // The search starts behind "File", so a "Type" written before it counts as missing.
        const TiXmlElement* type = file->NextSiblingElement("Type");
        if (!type)
        {
            LogError("Missing sound type in sound component definition");
            return nullptr;
        }
        int id = 0;
        std::string text;
        // One unreadable type gives up the whole component: the sounds added so far go with the
        // local object.
        if (QueryXmlInt(type, "type", id, &text) != EXmlNumber::Number)
        {
            LogError("Failed reading sound type in sound component definition");
            context.Error("SoundComponent: the sound type \"" + text + "\" is no whole number");
            return nullptr;
        }
        sound.AddSound(ReadXmlText(file), id);
    }
    // The filled component ends with this call, so the caller gets a clone.
    return sound.Clone();
}
} // namespace

void RegisterSoundComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("SoundComponent", ReadSound);
}
} // namespace NObjectReaders
