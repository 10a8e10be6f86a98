#pragma once
// The definition reader of "SoundComponent": an optional "Ambient" sound with its volume and
// every "Sound" entry's "File" and "Type". Start-up registers it with the factory's reader.

class CDefinitionReader;

namespace NObjectReaders
{
void RegisterSoundComponentReader(CDefinitionReader& reader);
} // namespace NObjectReaders
