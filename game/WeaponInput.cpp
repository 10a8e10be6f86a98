/*
 * Holds one borrowed pointer to the application's input, null until first set.
 */
#include "game/WeaponInput.h"

namespace NGame
{
namespace
{
const IWeaponInput* g_WeaponInput = nullptr;
}

void SetWeaponInput(const IWeaponInput* input)
{
    g_WeaponInput = input;
}

const IWeaponInput* GetWeaponInput()
{
    return g_WeaponInput;
}
} // namespace NGame
