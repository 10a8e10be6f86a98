#pragma once
// What the player's movement and the play camera read of the player's buff component (slot
// 13): its speed multiplier (a quarter of it while it turns the player towards a sticking
// surface), that turn ("slowed"), the green and blue buffs, and the time since green was
// last active, which brings the air control back over the first second after a jump.
//
// The buff component comes with the paint work, which fills these from it; until then, and
// for any object without one, an object moves as one that touches no paint.

namespace NObject
{
class CGameObject;
}

struct SMovementBuffs
{
    float SpeedMultiplier = 1.0f;
    bool Slowed = false;
    bool Green = false;
    bool Blue = false;
    float JumpIdleTimer = 5.0f;
};

inline SMovementBuffs ReadMovementBuffs(const NObject::CGameObject& /*object*/)
{
    return {};
}
