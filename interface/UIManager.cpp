#include "interface/UIManager.h"

#include "core/Globals.h"
#include "core/IApplication.h"
#include "sound/SoundEngine.h"

namespace
{
constexpr int kJoinedState = 2;
constexpr int kPlayingState = 3;
} // namespace

void CUIManager::Update()
{
    if (g_pApplication && g_pApplication->GetState() == kJoinedState)
    {
        StartPlay();
    }
}

void CUIManager::StartPlay()
{
    if (g_pApplication)
    {
        g_pApplication->SetGameState(kPlayingState);
    }
}

void CUIManager::StartTitle()
{
    if (g_pSound)
    {
        g_pSound->QueueSong("titlescreen.mp3");
    }
}
