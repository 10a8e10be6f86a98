#pragma once
// What the paint tests share: the game's sound engine over the fake sound system, published as
// the game's, with every effect the paint handlers and the buffs play known to it (each ten
// seconds long, so a play stays visible), and the count of plays of one effect.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "platform/Paths.h"
#include "sound/SoundEngine.h"
#include "support/FakeSoundSystem.h"

#include <memory>
#include <string>

namespace KovTest
{
class CPaintSounds
{
public:
    CPaintSounds()
    {
        auto system = std::make_unique<CFakeSoundSystem>();
        Fake = system.get();
        for (const char* name :
             {"whip.mp3", "stick_move1.mp3", "stick_move2.mp3", "stick_move3.mp3", "goal_enter.mp3",
              "checkpoint.mp3", "Paint_Reload.mp3", "gun_pickup.wav", "splat1.wav"})
        {
            Fake->AddFile(
                NPlatform::ResolvePath(std::string(CSoundEngine::kEffectsFolder) + name).string(),
                10000);
        }
        Engine = std::make_unique<CSoundEngine>(std::move(system));
        SavedSound = g_Settings.bSound;
        g_Settings.bSound = true;
        Previous = g_pSound;
        Engine->Init();
        g_pSound = Engine.get();
    }
    ~CPaintSounds()
    {
        g_pSound = Previous;
        g_Settings.bSound = SavedSound;
    }
    CPaintSounds(const CPaintSounds&) = delete;
    CPaintSounds& operator=(const CPaintSounds&) = delete;

    // Plays of the effect still sounding.
    int Plays(const std::string& name) const { return int(Fake->ChannelsOf(name).size()); }

    CFakeSoundSystem* Fake = nullptr;
    std::unique_ptr<CSoundEngine> Engine;
    CSoundEngine* Previous = nullptr;
    bool SavedSound = false;
};
} // namespace KovTest
