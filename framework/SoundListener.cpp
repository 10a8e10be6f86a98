/*
 * Builds a fresh listener snapshot on each call from the camera and session it refers to, both of
 * which must outlive it.
 */
#include "framework/SoundListener.h"

#include "game/Session.h"
#include "graphics/Camera.h"
#include "object/GameObject.h"
#include "physics/MotionComponent.h"

NSound::SListener CSoundListener::GetListener() const
{
    NSound::SListener listener;
    listener.Position = Camera_.GetPosition();
    listener.Forward = Camera_.Look;
    listener.Up = Camera_.Up;
    const SPlayerInfo* player = Session_.LocalPlayer;
    // Without a player, its object or a motion component, Velocity keeps the default from
    // SListener.
    if (player && player->PlayerObject)
    {
        if (const auto* motion = player->PlayerObject->Get<NObject::MotionComponent>())
        {
            listener.Velocity = motion->GetVelocity();
        }
    }
    return listener;
}
