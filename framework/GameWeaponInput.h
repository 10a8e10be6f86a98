#pragma once
// The application's answer to what the weapons ask of a frame (game/WeaponInput.h): the
// mouse's press edges from the input stage and the renderer's count of drawn frames.

// Hands it to the weapons (start-up).
void InstallGameWeaponInput();
