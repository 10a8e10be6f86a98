#pragma once
// "MovingPlatformUserFSM": runs on objects that ride moving platforms (the player). It
// notices when the object stands on a moving body, attaches the object's relative motion to
// that body so that it is carried along, and, while the object sticks to the body by the
// blue paint's ability, pulls it back onto the body's surface every frame. No parameters.

#include "ai/ClientData.h"
#include "ai/StateMachine.h"
#include "core/NMathTypes.h"

#include <cstdint>
#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
// Kept by value in the machine's client table (the only kind without a shared record).
class MovingPlatformUserClientData : public BaseClientData
{
public:
    // The contact points in the rider's and the platform's own spaces, and the normal from
    // the platform towards the rider.
    NMath::Vector3 RiderPoint;
    NMath::Vector3 PlatformPoint;
    NMath::Vector3 Normal;
    NObject::CGameObject* Owner = nullptr;
    // 0: none.
    std::int32_t PlatformId = 0;
    // Seconds without contact in this ride.
    float LostTimer = 0.0f;
    // The rider sticks to this platform by the stick ability.
    bool Stuck = false;
};

class MovingPlatformUserFSM
{
public:
    using ClientData = MovingPlatformUserClientData;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void NoPlatformEnter(ClientData& data);
    // Finds the platform under the rider among its ground contacts.
    static void NoPlatformUpdate(ClientData& data);
    static void UsingPlatformEnter(ClientData& data);
    static void UsingPlatformUpdate(ClientData& data);
    static bool HasPlatform(const ClientData& data);

    // A body approaching this fast along the normal is no platform (a projectile).
    static constexpr float kFastBody = 170.0f;
    // How long a lost contact is bridged in one ride, stuck and not.
    static constexpr float kStuckGrace = 0.05f;
    static constexpr float kGrace = 0.025f;
};
} // namespace NAI::NStateMachine
