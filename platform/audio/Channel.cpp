/*
 * Forwards each call on a channel handle to the sound system that made it, passing the handle's
 * slot and generation along. A handle without a system answers here with a neutral value or
 * kErrInvalidHandle. Whether a non-null handle is stale is not decided here: the system looks the
 * id up on each call, so the handle keeps no playback state that could grow old.
 */
#include "platform/audio/Channel.h"

#include "platform/audio/SoundSystem.h"

namespace NPlatform
{
bool CChannel::IsPlaying() const
{
    return System_ && System_->ChannelIsPlaying(Id_);
}

int CChannel::GetLoopCount() const
{
    return System_ ? System_->ChannelGetLoopCount(Id_) : 0;
}

unsigned CChannel::GetPosition() const
{
    return System_ ? System_->ChannelGetPosition(Id_) : 0u;
}

float CChannel::GetVolume() const
{
    return System_ ? System_->ChannelGetVolume(Id_) : 0.0f;
}

bool CChannel::GetPaused() const
{
    return System_ && System_->ChannelGetPaused(Id_);
}

ISound* CChannel::GetCurrentSound() const
{
    return System_ ? System_->ChannelGetCurrentSound(Id_) : nullptr;
}

Result CChannel::Get3DAttributes(SSoundVector& position, SSoundVector& velocity) const
{
    // Both outputs are zeroed before the error returns, so a caller that ignores the result still
    // reads defined values.
    if (!System_)
    {
        position = velocity = {};
        return kErrInvalidHandle;
    }
    return System_->ChannelGet3DAttributes(Id_, position, velocity);
}

Result CChannel::SetPaused(bool paused)
{
    return System_ ? System_->ChannelSetPaused(Id_, paused) : kErrInvalidHandle;
}

Result CChannel::SetLoopCount(int count)
{
    return System_ ? System_->ChannelSetLoopCount(Id_, count) : kErrInvalidHandle;
}

Result CChannel::SetVolume(float volume)
{
    return System_ ? System_->ChannelSetVolume(Id_, volume) : kErrInvalidHandle;
}

Result CChannel::Set3DAttributes(const SSoundVector& position, const SSoundVector& velocity)
{
    return System_ ? System_->ChannelSet3DAttributes(Id_, position, velocity) : kErrInvalidHandle;
}

Result CChannel::Stop()
{
    return System_ ? System_->ChannelStop(Id_) : kErrInvalidHandle;
}
} // namespace NPlatform
