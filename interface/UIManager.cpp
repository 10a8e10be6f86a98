#include "interface/UIManager.h"

#include "sound/SoundEngine.h"

void CUIManager::StartTitle()
{
    if (g_pSound)
    {
        g_pSound->QueueSong("titlescreen.mp3");
    }
}
