#pragma once
// Every sound the game plays, as a function that synthesises it (Effects.cpp, Music.cpp).

#include "tools/sounds/Synth.h"

namespace NSynth
{
SBuffer Shooting();
SBuffer StartShooting();
SBuffer SplutterStart();
SBuffer SplutterLoop();
SBuffer Gunshot(int variant);
SBuffer SplatSound(int variant);
SBuffer GunPickup();
SBuffer PaintReload();
SBuffer Speed();
SBuffer Whip();
SBuffer StickMove(int variant);
SBuffer Checkpoint();
SBuffer GoalEnter();
SBuffer Click();
SBuffer CameraClick();
SBuffer EnemyHit();
SBuffer Footstep(int variant);
SBuffer Land();

SBuffer TitleSong();
SBuffer LevelSong();
} // namespace NSynth
