#pragma once
// Where the sound system hears from. The camera and the local player live above the sound
// system, so the application implements this and hands it down at start-up.

#include "core/NMathTypes.h"

namespace NSound
{
struct SListener
{
    NMath::Vector3 Position{0, 0, 0};
    NMath::Vector3 Velocity{0, 0, 0};
    NMath::Vector3 Forward{0, 0, 1};
    NMath::Vector3 Up{0, 1, 0};
};

class IListenerSource
{
public:
    virtual ~IListenerSource() = default;
    // Position, forward and up of the camera; the local player's velocity (zero without one).
    virtual SListener GetListener() const = 0;
};
} // namespace NSound
