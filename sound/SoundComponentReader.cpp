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
NObject::ComponentPtr ReadSound(const TiXmlElement& element, const SDefinitionContext&)
{
    NObject::CSoundComponent sound;
    if (const TiXmlElement* ambient = element.FirstChildElement("Ambient"))
    {
        double volume = 1.0;
        ambient->QueryDoubleAttribute("volume", &volume);
        sound.SetAmbient(ReadXmlText(ambient), static_cast<float>(volume));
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
        const TiXmlElement* type = file->NextSiblingElement("Type");
        if (!type)
        {
            LogError("Missing sound type in sound component definition");
            return nullptr;
        }
        int id = 0;
        if (type->QueryIntAttribute("type", &id) != TIXML_SUCCESS)
        {
            LogError("Failed reading sound type in sound component definition");
            return nullptr;
        }
        sound.AddSound(ReadXmlText(file), id);
    }
    return sound.Clone();
}
} // namespace

void RegisterSoundComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("SoundComponent", ReadSound);
}
} // namespace NObjectReaders
