// The settings file ("Game Data/KOV.ini") on any bytes.

#include "core/GameSettings.h"
#include "framework/SettingsFile.h"
#include "tests/fuzz/FuzzSupport.h"

// Each input is written to a file because LoadSettingsFile takes a path. Settings, lists and
// messages are new for each input, so none carries over to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KovFuzz::CInputFile file(".ini");
    SGameSettings settings;
    std::vector<std::string> levelOrder, levelTransitions, messages;
    SSettingsTarget target{settings, levelOrder, levelTransitions, messages};
    ApplySettingsPresets(settings);
    LoadSettingsFile(file.Write(data, size), target);
    return 0;
}
