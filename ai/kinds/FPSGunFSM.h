#pragma once
// "FPSGunFSM": the first-person paint gun in front of the camera. Hidden until the local
// player has taken the gun, then raised into view; it bobs while the player walks; when the
// player picks up a new paint it lowers, switches the player to that paint (colour and
// current paint) and rises again. It shows one small can per unlocked paint on the gun. No
// parameters.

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
struct FPSGunFSMClientData
{
    // Marks the three icons dead.
    ~FPSGunFSMClientData();

    NObject::CGameObject* Owner = nullptr;
    // The lowering or raising time, or the walk-bob phase.
    float Timer = 0.0f;
    float UpTime = 0.2f;
    float DownTime = 0.2f;
    // The unlocked paints as last seen, and when the last pick-up started.
    std::uint32_t KnownPaints = 0;
    std::uint32_t PreviousPaints = 0;
    std::uint16_t NewestPaint = 0;
    // The "gun_can" icons, by object id (0: not made yet).
    std::int32_t SpeedIcon = 0;
    std::int32_t JumpIcon = 0;
    std::int32_t StickIcon = 0;
};

class FPSGunFSM
{
public:
    using ClientData = SharedClientData<FPSGunFSMClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    // A camera-relative direction (x right, y up, z along the view) in the world.
    static NMath::Vector3 CameraToWorld(const NMath::Vector3& v);

    static void InactiveEnter(FPSGunFSMClientData& data);
    static void InactiveExit(FPSGunFSMClientData& data);
    static void DownEnter(FPSGunFSMClientData& data);
    static void DownUpdate(FPSGunFSMClientData& data);
    static void UpEnter(FPSGunFSMClientData& data);
    static void UpUpdate(FPSGunFSMClientData& data);
    static void UpExit(FPSGunFSMClientData& data);
    static void IdleEnter(FPSGunFSMClientData& data);
    static void IdleUpdate(FPSGunFSMClientData& data);
    static void PickupEnter(FPSGunFSMClientData& data);

    static bool PlayerActive(const FPSGunFSMClientData& data);
    static bool PlayerInactive(const FPSGunFSMClientData& data);
    static bool DownDone(const FPSGunFSMClientData& data);
    static bool UpDone(const FPSGunFSMClientData& data);
    static bool PickupChanged(const FPSGunFSMClientData& data);

    static constexpr float kDrop = 2.5f;
    static constexpr float kBobPeriod = 1.5f;
    static constexpr float kBobSpeed = 75.0f;
};
} // namespace NAI::NStateMachine
