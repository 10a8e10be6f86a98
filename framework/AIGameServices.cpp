/*
 * Answers the behaviours' calls by forwarding them to global managers, each looked up at the time
 * of the call. A missing manager or local player yields a fallback answer such as false, null or
 * 0, and a setter then does nothing. One static instance serves all callers and keeps a contact
 * queue and an emitter between calls, so calls that use them must not overlap.
 * InstallAIGameServices connects that instance and its timer.
 */
#include "framework/AIGameServices.h"

#include "ai/GameServices.h"
#include "core/Globals.h"
#include "game/BuffComponent.h"
#include "game/GameLogic.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "interface/Hud.h"
#include "object/GameObject.h"
#include "physics/CollisionWorld.h"
#include "platform/IntervalTimer.h"

namespace
{
class CAIGameServices final : public NAI::IGameServices
{
public:
    bool HasLocalPlayer() const override { return Player() != nullptr; }
    // Null when there is no local player, but also when the player's own object pointer is null,
    // so HasLocalPlayer returning true does not guarantee an object.
    NObject::CGameObject* GetLocalPlayerObject() const override
    {
        return Player() ? Player()->PlayerObject : nullptr;
    }
    bool LocalPlayerHasGun() const override { return Player() && Player()->HasGun; }
    void SetLocalPlayerHasGun(bool hasGun) override
    {
        if (SPlayerInfo* player = Player())
        {
            player->HasGun = hasGun;
        }
    }
    void SetLocalPlayerGunReady(bool ready) override
    {
        if (SPlayerInfo* player = Player())
        {
            player->GunReady = ready;
        }
    }
    std::uint32_t GetLocalPlayerUnlockedPaints() const override
    {
        return Player() ? Player()->UnlockedPaints : 0u;
    }
    void SetLocalPlayerCurrentPaint(int paint) override
    {
        if (SPlayerInfo* player = Player())
        {
            player->CurrentPaint = paint;
        }
    }
    std::uint32_t GetLocalPlayerColor() const override { return Player() ? Player()->Color : 0u; }
    void SetLocalPlayerColor(std::uint32_t color) override
    {
        if (g_pSession)
        {
            g_pSession->SetLocalPlayerColor(color);
        }
    }

    void GetGroundContacts(const NObject::CGameObject& object,
                           std::vector<Physics_::CollisionData>& contacts) const override
    {
        // Emptied before the first exit, so the caller sees no stale contacts when there is no
        // game logic.
        contacts.clear();
        if (!g_pGameLogic)
        {
            return;
        }
        Queue_.clear();
        g_pGameLogic->GetGroundContacts(Queue_, object);
        // The queue holds pointers; copying what they point to keeps the caller's list usable
        // after the queue is refilled.
        for (const Physics_::CollisionData* contact : Queue_)
        {
            contacts.push_back(*contact);
        }
    }
    bool HasGroundContact(const NObject::CGameObject& object) const override
    {
        return g_pGameLogic && g_pGameLogic->HasGroundContact(object);
    }

    // False means the object has no buff component, and state is then left as the caller passed
    // it.
    bool GetStickState(const NObject::CGameObject& object, NAI::SStickState& state) const override
    {
        const NObject::CBuffComponent* buff = object.Get<NObject::CBuffComponent>();
        if (!buff)
        {
            return false;
        }
        // Blue sticks the object to the surface of the contact its abilities chose last.
        state.Sticking = buff->Blue;
        state.StuckObjectId = buff->ContactObjectId;
        state.SecondsSinceStuck = buff->UnstickTimer;
        return true;
    }

    // With no head-up display object at all the answer is still true; only a running transition
    // makes it false.
    bool IsHudVisible() const override
    {
        // The display is hidden while a level transition covers the screen.
        return !(g_pHud && g_pHud->IsTransitionRunning());
    }

    bool HasParticleUpdateFunction(const std::string& name) const override
    {
        return g_pParticles && g_pParticles->HasUpdateFunction(name);
    }
    bool HasParticleSpawnFunction(const std::string& name) const override
    {
        return g_pParticles && g_pParticles->GetSpawnFunction(name) != nullptr;
    }
    void SpawnParticles(const NAI::SParticleBurst& burst, const std::string& spawnFunction) override
    {
        // A missing particle manager leaves this empty, so past the check below g_pParticles is
        // known to be non-null.
        const CParticleManager::SpawnFunction spawn =
            g_pParticles ? g_pParticles->GetSpawnFunction(spawnFunction) : nullptr;
        if (!spawn)
        {
            return;
        }
        // One emitter reused from burst to burst: its texture list keeps its room.
        SParticleEmitter& e = Emitter_;
        // The emitter still holds the previous burst's values here. A field added to it but not
        // assigned below would carry over into the next burst.
        e.Count = burst.Count;
        e.SpanAngle = burst.SpanAngle;
        e.RadiusRange = {burst.Radius.Min, burst.Radius.Max};
        e.SpeedRange = {burst.Speed.Min, burst.Speed.Max};
        e.SizeRange = {burst.Size.Min, burst.Size.Max};
        e.AngleRange = {burst.StartingAngle.Min, burst.StartingAngle.Max};
        e.SpinRange = {burst.RotationSpeed.Min, burst.RotationSpeed.Max};
        e.Origin = burst.Origin;
        e.Direction = burst.Direction;
        e.Acceleration = burst.Acceleration;
        e.LifeRange = {burst.Life.Min, burst.Life.Max};
        e.K = burst.ParticleConstant;
        e.StartColor = burst.StartColor;
        e.EndColor = burst.EndColor;
        e.Textures.assign(burst.Textures.begin(), burst.Textures.end());
        e.Rect = burst.Rect;
        e.Width = burst.Width;
        e.Height = burst.Height;
        e.UpdateList = g_pParticles->GetUpdateFunctionList(burst.UpdateFunctions);
        spawn(e);
    }

    void RestampFrameTimer() override
    {
        if (FrameTimer)
        {
            FrameTimer->Restart();
        }
    }

    CTimer* FrameTimer = nullptr;

private:
    // The game logic's answer, reused from call to call.
    mutable CCollisionWorld::ContactQueue Queue_;
    SParticleEmitter Emitter_;

    // Fetched anew on each call, not cached, since the session may drop its players between calls.
    static SPlayerInfo* Player() { return g_pSession ? g_pSession->LocalPlayer : nullptr; }
};

CAIGameServices g_Services;
} // namespace

void InstallAIGameServices(CTimer* frameTimer)
{
    // Set before the instance is published. The timer is not owned: it has to outlive the
    // installation, which a call with null ends.
    g_Services.FrameTimer = frameTimer;
    NAI::SetGameServices(frameTimer ? &g_Services : nullptr);
}
