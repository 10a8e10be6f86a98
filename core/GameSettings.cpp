/*
 * Holds the settings record and resets it by assigning a fresh one.
 */
#include "core/GameSettings.h"

SGameSettings g_Settings;

void InitGlobalSettings()
{
    g_Settings = SGameSettings();
}
