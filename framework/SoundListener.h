#pragma once
// Where the sound system hears from: the camera's position and axes, and the velocity of
// the local player's object (zero without a local player). Handed to the sound system at
// start-up.

#include "sound/SoundListener.h"

class CSession;
namespace NGraphics
{
class CCamera;
}

class CSoundListener : public NSound::IListenerSource
{
public:
    CSoundListener(const NGraphics::CCamera& camera, const CSession& session)
        : Camera_(camera), Session_(session)
    {
    }

    NSound::SListener GetListener() const override;

private:
    const NGraphics::CCamera& Camera_;
    const CSession& Session_;
};
