/*
 * Moves the first-person gun with the camera and shows which paints the local player has. The
 * usual path is Inactive, Up, Idle; a change in the unlocked paints leads from Idle through Pickup
 * and Down back to Up, and losing the gun leads from Idle to Inactive. The states share one
 * record: Timer is restarted by Down, Up and Idle for their own use, and KnownPaints is the set
 * that later changes are measured against. Without a local player the actions return early and the
 * conditions are false, so the machine waits where it is.
 */
#include "ai/kinds/FPSGunFSM.h"

#include "ai/GameServices.h"
#include "ai/kinds/KindHelpers.h"
#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "graphics/Camera.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"

#include <algorithm>
#include <cmath>

namespace NAI::NStateMachine
{
namespace
{
using Data = FPSGunFSM::ClientData;
using G = FPSGunFSM;

// The bit's position is the paint's index as FindNewestPaint stores it: jump is 0, speed 1 and
// stick 2.
constexpr std::uint32_t kJumpBit = 1;
constexpr std::uint32_t kSpeedBit = 2;
constexpr std::uint32_t kStickBit = 4;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

StateDefinition<Data> State(const char* name, Action<Data> enter, Action<Data> update,
                            Action<Data> exit, std::vector<TransitionDefinition<Data>> transitions)
{
    return {name, std::move(enter), std::move(update), std::move(exit), std::move(transitions)};
}

std::vector<StateDefinition<Data>> States()
{
    const auto nothing = DoNothing<Data>;
    return {
        State("Inactive", OnRecord(&G::InactiveEnter), nothing, OnRecord(&G::InactiveExit),
              {{{0, OnRecord(&G::PlayerActive)}, "Up"}}),
        State("Down", OnRecord(&G::DownEnter), OnRecord(&G::DownUpdate), nothing,
              {{{0, OnRecord(&G::DownDone)}, "Up"}}),
        State("Up", OnRecord(&G::UpEnter), OnRecord(&G::UpUpdate), OnRecord(&G::UpExit),
              {{{0, OnRecord(&G::UpDone)}, "Idle"}}),
        State("Idle", OnRecord(&G::IdleEnter), OnRecord(&G::IdleUpdate), nothing,
              {{{0, OnRecord(&G::PlayerInactive)}, "Inactive"},
               {{1, OnRecord(&G::PickupChanged)}, "Pickup"},
               {{2, Never<Data>}, "Moving"}}),
        State("Pickup", OnRecord(&G::PickupEnter), nothing, nothing, {{{0, Always<Data>}, "Down"}}),
        // Never reached from the other states.
        State("Moving", nothing, nothing, nothing,
              {{{0, Never<Data>}, "Pickup"}, {{1, Never<Data>}, "Idle"}}),
    };
}

// The services while there is a local player; null otherwise (then nothing happens).
IGameServices* Player()
{
    IGameServices* services = GetGameServices();
    return services && services->HasLocalPlayer() ? services : nullptr;
}

NMath::Vector3 CameraPosition()
{
    // Without graphics the origin stands in, so the gun is still placed somewhere definite.
    return g_pGraphics ? g_pGraphics->GetCamera().GetPosition() : NMath::Vector3();
}

// Icons are kept by id and looked up at each use, so no pointer to an icon is held between frames.
// An id of 0 means that there is no icon, and null is returned.
NObject::CMeshComponent* MeshOf(std::int32_t id)
{
    NObject::CGameObject* object =
        id > 0 && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
    return object ? NObject::CMeshComponent::Of(*object) : nullptr;
}

void ShowMesh(std::int32_t id, bool visible)
{
    if (NObject::CMeshComponent* mesh = MeshOf(id))
    {
        mesh->SetVisible(visible);
    }
}

// The highest paint whose bit changed since the known set.
void FindNewestPaint(FPSGunFSMClientData& data, std::uint32_t unlocked)
{
    // Needs KnownPaints as it was before the change, so callers run this first and store the new
    // set afterwards. With 1 known and 7 unlocked, the changed bits are 6 and the newest paint
    // becomes 2. A paint that was lost counts as a change too, and with no change NewestPaint
    // stays.
    const std::uint32_t changed = unlocked ^ data.KnownPaints;
    for (std::uint16_t i = 0; i < 3; ++i)
    {
        if (changed & (1u << i))
        {
            data.NewestPaint = i;
        }
    }
}

// Returns the new object's id, or 0 on failure, which CreateIcons takes as a sign to try again the
// next time the gun comes out.
std::int32_t CreateIcon(NObject::CGameObject& gun, const char* texture, const NMath::Vector3& at)
{
    NObject::CGameObject* icon =
        g_pObjectFactory ? g_pObjectFactory->CreateObject("gun_can") : nullptr;
    if (!icon)
    {
        return 0;
    }
    if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*icon))
    {
        mesh->SetTexture(texture);
        // Hidden until UpdateIconVisibility finds both the gun visible and the paint known.
        mesh->SetVisible(false);
    }
    if (auto* relative = dynamic_cast<NObject::RelativeTransformComponent*>(
            icon->Get<NObject::TransformComponent>()))
    {
        relative->Attach(gun.GetId());
        relative->SetMode(NObject::RelativeTransformComponent::MODE_BOTH);
        // The pose relative to the gun: position and orientation follow it.
        relative->TransformComponent::SetRotationMatrix(NMath::Matrix::Identity());
        relative->TransformComponent::SetPosition(at);
    }
    return icon->GetId();
}

// Runs each time the gun leaves Inactive, so the checks for 0 keep it from making a second set of
// icons.
void CreateIcons(FPSGunFSMClientData& data)
{
    if (data.SpeedIcon == 0)
    {
        data.SpeedIcon = CreateIcon(*data.Owner, "obj_can_speed.png", {0.0f, 0.0f, -0.49f});
    }
    if (data.JumpIcon == 0)
    {
        data.JumpIcon = CreateIcon(*data.Owner, "obj_can_jump.png", {0.0f, 0.02f, -0.95f});
    }
    if (data.StickIcon == 0)
    {
        data.StickIcon = CreateIcon(*data.Owner, "obj_can_stick.png", {0.0f, 0.0f, 0.0f});
    }
}

// Each icon shows exactly when the gun shows and its paint is known.
void UpdateIconVisibility(const FPSGunFSMClientData& data)
{
    // The gun's own visibility is the master switch, so a gun without a mesh shows no icons.
    const NObject::CMeshComponent* gun = NObject::CMeshComponent::Of(*data.Owner);
    const bool shown = gun && gun->IsVisible();
    ShowMesh(data.JumpIcon, shown && (data.KnownPaints & kJumpBit));
    ShowMesh(data.SpeedIcon, shown && (data.KnownPaints & kSpeedBit));
    ShowMesh(data.StickIcon, shown && (data.KnownPaints & kStickBit));
}

// The offset is in world axes, so offsets meant relative to the view go through CameraToWorld
// first. Only the position is set here, not the orientation.
void PlaceGun(FPSGunFSMClientData& data, const NMath::Vector3& offset)
{
    SetPosition(*data.Owner, CameraPosition() + offset);
}
} // namespace

// The icons belong to this record and go with it, while the owner is merely pointed at. Ids may
// still be 0 here if the gun never came out.
FPSGunFSMClientData::~FPSGunFSMClientData()
{
    DestroyObjectById(SpeedIcon);
    DestroyObjectById(JumpIcon);
    DestroyObjectById(StickIcon);
}

IStateMachine* FPSGunFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("FPSGunFSM", States());
    return &machine;
}

std::unique_ptr<BaseClientData> FPSGunFSM::CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<FPSGunFSMClientData>();
    record->Owner = &owner;
    return std::make_unique<Data>(std::move(record));
}

// Weights the rows of the camera's orientation matrix by v's components. The result is an offset
// without the camera's position, which PlaceGun adds. Without graphics the view is taken to look
// along z with y up.
NMath::Vector3 FPSGunFSM::CameraToWorld(const NMath::Vector3& v)
{
    NMath::Vector3 look(0.0f, 0.0f, 1.0f);
    NMath::Vector3 up(0.0f, 1.0f, 0.0f);
    if (g_pGraphics)
    {
        look = g_pGraphics->GetCamera().Look;
        up = g_pGraphics->GetCamera().Up;
    }
    const NMath::Matrix basis = NMath::BuildOrientationMatrix(look, {}, up);
    return basis.Row(0) * v.x + basis.Row(1) * v.y + basis.Row(2) * v.z;
}

void FPSGunFSM::InactiveEnter(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    // Remembered on the way in, so that InactiveExit can tell which paints changed while the gun
    // was away.
    data.KnownPaints = player->GetLocalPlayerUnlockedPaints();
    ShowMesh(data.SpeedIcon, false);
    ShowMesh(data.JumpIcon, false);
    ShowMesh(data.StickIcon, false);
    if (NObject::CMeshComponent* gun = NObject::CMeshComponent::Of(*data.Owner))
    {
        gun->SetVisible(false);
    }
}

// Prepares what UpEnter relies on: the newest paint, the icons and a visible gun, without which
// the icons would stay hidden.
void FPSGunFSM::InactiveExit(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    const std::uint32_t unlocked = player->GetLocalPlayerUnlockedPaints();
    FindNewestPaint(data, unlocked);
    data.KnownPaints = data.PreviousPaints = unlocked;
    CreateIcons(data);
    if (NObject::CMeshComponent* gun = NObject::CMeshComponent::Of(*data.Owner))
    {
        gun->SetVisible(true);
    }
}

// Storing the new set makes PickupChanged false again, so one change causes one pickup. The gun
// stays not ready through Down and Up until UpExit.
void FPSGunFSM::PickupEnter(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    const std::uint32_t unlocked = player->GetLocalPlayerUnlockedPaints();
    FindNewestPaint(data, unlocked);
    data.KnownPaints = data.PreviousPaints = unlocked;
    player->SetLocalPlayerGunReady(false);
}

void FPSGunFSM::DownEnter(FPSGunFSMClientData& data)
{
    if (!Player())
    {
        return;
    }
    data.Timer = 0.0f;
    PlaceGun(data, {});
}

void FPSGunFSM::DownUpdate(FPSGunFSMClientData& data)
{
    if (!Player())
    {
        return;
    }
    data.Timer += g_FrameDelta;
    // Not clamped: the gun drops 2.5 units below the view in the down time.
    PlaceGun(data, CameraToWorld({0.0f, -kDrop, 0.0f}) * (data.Timer / data.DownTime));
}

void FPSGunFSM::UpEnter(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    data.Timer = 0.0f;
    // Starts the full drop below the view, where Down ends, so a pickup shows no jump beyond
    // Down's last overshoot.
    PlaceGun(data, CameraToWorld({0.0f, -kDrop, 0.0f}));
    player->SetLocalPlayerCurrentPaint(data.NewestPaint);
    const std::uint32_t paint = NMath::PackColor(g_Settings.PaintColors[data.NewestPaint]);
    // Taken with no paint yet: the gun and player show white.
    player->SetLocalPlayerColor(data.PreviousPaints == 0 ? kOpaqueWhite : paint);
    UpdateIconVisibility(data);
}

void FPSGunFSM::UpUpdate(FPSGunFSMClientData& data)
{
    if (!Player())
    {
        return;
    }
    data.Timer += g_FrameDelta;
    // Clamped so that a long last frame cannot lift the gun above its resting place. At a quarter
    // of UpTime the gun is still three quarters of kDrop down.
    const float s = std::clamp(data.Timer / data.UpTime, 0.0f, 1.0f);
    PlaceGun(data, CameraToWorld({0.0f, -kDrop, 0.0f}) * (1.0f - s));
    UpdateIconVisibility(data);
}

void FPSGunFSM::UpExit(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    // Puts the gun exactly at the camera before it is reported ready, whatever the last update
    // left.
    PlaceGun(data, {});
    player->SetLocalPlayerGunReady(true);
}

void FPSGunFSM::IdleEnter(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    // From here on the timer is the bob's phase, so the time left over from the rise must not
    // carry into it.
    data.Timer = 0.0f;
    data.KnownPaints = player->GetLocalPlayerUnlockedPaints();
}

void FPSGunFSM::IdleUpdate(FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    if (!player)
    {
        return;
    }
    // The bob's phase runs with the player's speed, and only on the ground.
    NObject::CGameObject* body = player->GetLocalPlayerObject();
    if (body && player->HasGroundContact(*body))
    {
        const NObject::MotionComponent* motion = body->Get<NObject::MotionComponent>();
        const float speed = motion ? NMath::Length(motion->GetVelocity()) : 0.0f;
        // At kBobSpeed the phase runs in real time, at half that speed half as fast. Standing
        // still or in the air it stops, and the gun keeps its bob offset instead of snapping back.
        data.Timer += speed / kBobSpeed * g_FrameDelta;
        if (data.Timer >= kBobPeriod)
        {
            // Subtracted rather than zeroed, so the part beyond the period is kept and the swing
            // runs on smoothly.
            data.Timer -= kBobPeriod;
        }
    }
    const float h = data.Timer / kBobPeriod * NMath::TwoPi;
    // The second wave runs twice as fast as the first, which makes the gun trace a figure of
    // eight. An eighth of the way through the period the offsets are about 0.106 and 0.04; at a
    // quarter they are 0.15 and 0.
    PlaceGun(data, CameraToWorld({0.15f, 0.0f, 0.0f}) * std::sin(h) +
                       CameraToWorld({0.0f, 0.04f, 0.0f}) * std::sin(2.0f * h));
    UpdateIconVisibility(data);
}

bool FPSGunFSM::PlayerActive(const FPSGunFSMClientData& /*data*/)
{
    IGameServices* player = Player();
    return player && player->LocalPlayerHasGun();
}

// Not simply the opposite of PlayerActive: without a local player both are false, so neither
// transition fires.
bool FPSGunFSM::PlayerInactive(const FPSGunFSMClientData& /*data*/)
{
    IGameServices* player = Player();
    return player && !player->LocalPlayerHasGun();
}

// The timer does not advance without a player either, so an interrupted drop goes on from where it
// stopped.
bool FPSGunFSM::DownDone(const FPSGunFSMClientData& data)
{
    return Player() && data.DownTime <= data.Timer;
}

bool FPSGunFSM::UpDone(const FPSGunFSMClientData& data)
{
    return Player() && data.UpTime <= data.Timer;
}

// Any difference counts, so a paint taken away starts a pickup just as a new one does.
bool FPSGunFSM::PickupChanged(const FPSGunFSMClientData& data)
{
    IGameServices* player = Player();
    return player && player->GetLocalPlayerUnlockedPaints() != data.KnownPaints;
}
} // namespace NAI::NStateMachine
