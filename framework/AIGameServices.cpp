#include "framework/AIGameServices.h"

#include "ai/GameServices.h"
#include "core/Globals.h"
#include "game/BuffComponent.h"
#include "game/GameLogic.h"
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
        contacts.clear();
        if (!g_pGameLogic)
        {
            return;
        }
        Queue_.clear();
        g_pGameLogic->GetGroundContacts(Queue_, object);
        for (const Physics_::CollisionData* contact : Queue_)
        {
            contacts.push_back(*contact);
        }
    }
    bool HasGroundContact(const NObject::CGameObject& object) const override
    {
        return g_pGameLogic && g_pGameLogic->HasGroundContact(object);
    }

    bool GetStickState(const NObject::CGameObject& object, NAI::SStickState& state) const override
    {
        const NObject::CBuffComponent* buff = object.Get<NObject::CBuffComponent>();
        if (!buff)
        {
            return false;
        }
        state.Sticking = buff->Blue;
        state.StuckObjectId = buff->Blue ? buff->ContactObjectId : 0;
        state.SecondsSinceStuck = buff->UnstickTimer;
        return true;
    }

    bool IsHudVisible() const override
    {
        // The display is hidden while a level transition covers the screen.
        return !(g_pHud && g_pHud->IsTransitionRunning());
    }

    bool HasParticleUpdateFunction(const std::string& /*name*/) const override
    {
        // Placeholder: the particle system has no update functions yet.
        return false;
    }
    bool HasParticleSpawnFunction(const std::string& /*name*/) const override
    {
        // Placeholder: the particle system has no spawn functions yet.
        return false;
    }
    void SpawnParticles(const NAI::SParticleBurst& /*burst*/,
                        const std::string& /*spawnFunction*/) override
    {
        // Placeholder: the particle system spawns nothing yet.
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

    static SPlayerInfo* Player() { return g_pSession ? g_pSession->LocalPlayer : nullptr; }
};

CAIGameServices g_Services;
} // namespace

void InstallAIGameServices(CTimer* frameTimer)
{
    g_Services.FrameTimer = frameTimer;
    NAI::SetGameServices(frameTimer ? &g_Services : nullptr);
}
