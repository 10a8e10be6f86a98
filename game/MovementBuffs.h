#pragma once
// What the player's movement and the play camera read of the player's buff component (slot
// 13): its speed multiplier (a quarter of it while it turns the player towards a sticking
// surface), that turn ("slowed"), the green and blue buffs, and the time since green was
// last active, which brings the air control back over the first second after a jump. An
// object without a buff component moves as one that touches no paint.

#include "game/BuffComponent.h"
#include "object/GameObject.h"

struct SMovementBuffs
{
    float SpeedMultiplier = 1.0f;
    bool Slowed = false;
    bool Green = false;
    bool Blue = false;
    float JumpIdleTimer = 5.0f;
};

inline SMovementBuffs ReadMovementBuffs(const NObject::CGameObject& object)
{
    const NObject::CBuffComponent* buff = object.Get<NObject::CBuffComponent>();
    if (!buff)
    {
        return {};
    }
    return {buff->GetSpeedMultiplier(), buff->Turning, buff->Green, buff->Blue,
            buff->JumpIdleTimer};
}
