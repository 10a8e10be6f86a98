// What happens when things touch, as the collision responses report it: paint from
// projectiles and paint particles lands on walls, floors and menu objects (message 9); movers
// that carry paint leave it where they touch the world, and movers with buffs have the paint
// under them read (12); enemies splash the player's screen (13); triggers give the paints and
// the gun, end the level at the goal, store checkpoints and kill the player (14); objects
// that leave the level's death sphere are removed or restart the player (11).
//
// The level's own parts (its objects, checkpoints, restart and game mode) are reached
// through the level manager; with no level loaded those steps do nothing.

#include "game/GameLogic.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "game/GameHost.h"
#include "game/GameMode.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/MeshTextureCoord.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/PaintComponent.h"
#include "object/TransformComponent.h"
#include "physics/CollisionCategories.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"
#include "sound/SoundEngine.h"

using NObject::CGameObject;

namespace
{
constexpr const char* kBubbleTexture = "particle_bubble.png";
constexpr const char* kBubbleUpdates = "gravity,ColorLerp";
constexpr float kFullTurn = 6.2831855f;
// Seconds between two screen splashes of enemy contacts.
constexpr double kSplashInterval = 0.1;

// The object's tint: its mesh's or sprite's colour; white without either.
std::uint32_t TintOf(const CGameObject& object)
{
    if (const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object))
    {
        return mesh->GetColor();
    }
    if (const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(object))
    {
        return sprite->GetColor();
    }
    return 0xFFFFFFFFu;
}

void PlayOnce(const char* name, bool duckMusic)
{
    if (g_pSound)
    {
        g_pSound->PlaySound(name, false, duckMusic);
    }
}

// A random sign for each of the two values and a random angle, drawn in this order.
NMath::Vector2 TurnedScale(const NMath::Vector2& scale)
{
    const float x = NPlatform::Rand() * 2 / (NPlatform::kRandMax + 1) == 0 ? scale.x : -scale.x;
    const float y = NPlatform::Rand() * 2 / (NPlatform::kRandMax + 1) == 0 ? scale.y : -scale.y;
    return {x, y};
}

float RandomTurn()
{
    return float(NPlatform::Rand()) / float(NPlatform::kRandMax + 1) * kFullTurn;
}

// The bubble emitter's common fields, or false when there is nothing to draw bubbles with.
bool PrepareBubbles(SParticleEmitter& emitter)
{
    if (!g_pParticles || !g_pGraphics)
    {
        return false;
    }
    NPlatform::TexturePtr texture = g_pGraphics->GetTexture(kBubbleTexture);
    if (!texture)
    {
        return false;
    }
    // The image's own size (not the texture's) gives the sprite rectangle; read once.
    static float width = -1.0f, height = -1.0f;
    if (width < 0.0f && !g_pGraphics->GetImageSize(kBubbleTexture, width, height))
    {
        width = height = -1.0f;
        return false;
    }
    emitter.Textures.push_back(std::move(texture));
    emitter.Rect = {0, 0, int(width), int(height)};
    emitter.Width = emitter.Height = 1.0f;
    emitter.Acceleration = {0.0f, -1.0f, 0.0f};
    emitter.SpanAngle = 0.5235988f;
    emitter.RadiusRange = {1.0f, 1.0f};
    emitter.UpdateList = g_pParticles->GetUpdateFunctionList(kBubbleUpdates);
    return true;
}

CLevel* CurrentLevel()
{
    return g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
}
} // namespace

// ---- Message 9: paint hits ------------------------------------------------------------------

void CGameLogic::OnPaintHit(const SPaintHitMessage& message)
{
    CGameObject* projectile = message.Projectile;
    // A projectile that hit twice in one frame paints once.
    if (!projectile || projectile->IsDead())
    {
        return;
    }
    const std::uint32_t colour = TintOf(*projectile);
    const std::int32_t moving = message.ProjectileBoundingId;
    switch (message.StruckBoundingId)
    {
    case NObject::WALL:
    case NObject::GROUND:
        if (message.Struck != projectile && moving == NObject::BULLET)
        {
            PaintSplat(message, colour);
        }
        else if (moving == NObject::PAINT_PARTICLE || moving == NObject::PAINT_SPHERE)
        {
            PaintSplat(message, colour);
        }
        break;
    case NObject::MENU_OBJECT:
        if (message.Struck != projectile)
        {
            PaintSplat(message, colour);
        }
        break;
    default:
        // Players, enemies and everything else: the projectile flies on.
        break;
    }
}

void CGameLogic::PaintSplat(const SPaintHitMessage& message, std::uint32_t colour)
{
    CGameObject& projectile = *message.Projectile;
    colour |= 0xFF000000u;
    const std::int32_t moving = message.ProjectileBoundingId;
    const bool client = g_pSession && g_pSession->Role == CSession::kRoleClient;
    const NObject::CMeshComponent* struckMesh =
        message.Struck ? NGraphics::MeshWithInstance(*message.Struck) : nullptr;
    const NObject::CPaintComponent* paint = projectile.Get<NObject::CPaintComponent>();
    if ((moving == NObject::BULLET || moving == NObject::PAINT_PARTICLE) && !client && struckMesh &&
        struckMesh->IsPaintable() && paint)
    {
        const std::string texture = paint->PickRandomTexture();
        SpawnPaintHitBubbles(message, colour);
        // A paint component without splat names paints nothing.
        if (!texture.empty())
        {
            AddTurnedSplat(*message.Struck, message.PaintRay, texture, colour,
                           {paint->GetScaleX(), paint->GetScaleY()});
        }
    }
    if (NObject::CSoundComponent* sound = projectile.Get<NObject::CSoundComponent>())
    {
        if (NPlatform::Rand() % 5 == 0)
        {
            sound->PlayRandom(0, 1.0f);
        }
    }
    if (g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(&projectile);
    }
}

void CGameLogic::AddTurnedSplat(CGameObject& object, const Physics_::Ray& ray,
                                const std::string& texture, std::uint32_t colour,
                                const NMath::Vector2& scale)
{
    const NMath::Vector2 size = TurnedScale(scale);
    const float angle = RandomTurn();
    if (g_pGraphics)
    {
        g_pGraphics->AddPaintSplat(&object, ray, texture, colour, angle, size);
    }
}

void CGameLogic::SpawnPaintHitBubbles(const SPaintHitMessage& message, std::uint32_t colour)
{
    SParticleEmitter bubbles;
    if (!PrepareBubbles(bubbles))
    {
        return;
    }
    const NMath::ColorF paint = NMath::UnpackColor(colour);
    bubbles.Count = 5;
    bubbles.SpeedRange = {5.0f, 10.0f};
    bubbles.SizeRange = {0.1f, 1.0f};
    bubbles.Origin = message.Point;
    bubbles.Direction = message.Normal;
    bubbles.LifeRange = {0.2f, 1.0f};
    bubbles.K = 20.0f;
    bubbles.StartColor = {paint.r, paint.g, paint.b, 1.0f};
    bubbles.EndColor = {paint.r, paint.g, paint.b, 0.0f};
    bubbles.SpawnSplat();
}

// ---- Message 12: a mover touches the environment --------------------------------------------

void CGameLogic::OnSurfaceContact(const SSurfaceContactMessage& message)
{
    CGameObject* mover = message.Mover;
    CGameObject* environment = message.Environment;
    if (!mover || !environment)
    {
        return;
    }
    // A mover carrying paint leaves it where it touches (the renderer drops it on what is
    // not paintable).
    if (const NObject::CPaintComponent* paint = mover->Get<NObject::CPaintComponent>())
    {
        const NMath::Vector2 size = TurnedScale({paint->GetScaleX(), paint->GetScaleY()});
        const float angle = RandomTurn();
        const std::string texture = paint->PickRandomTexture();
        if (!texture.empty() && g_pGraphics)
        {
            g_pGraphics->AddPaintSplat(environment, message.ContactRay, texture, TintOf(*mover),
                                       angle, size);
        }
    }
    if (mover->HasComponent(NObject::COMPONENT_BUFF) &&
        environment->HasComponent(NObject::COMPONENT_GRAPHICS))
    {
        AddPaintRay(*environment, *mover, message.ContactRay);
    }
}

// ---- Message 13: an enemy touches a player --------------------------------------------------

void CGameLogic::OnEnemyContact(const SEnemyContactMessage& message)
{
    if (!message.Enemy)
    {
        return;
    }
    // One clock for the whole game, started on first use.
    const std::chrono::steady_clock::time_point now = Now_();
    if (!SplashClockStarted_)
    {
        SplashClockStarted_ = true;
        LastSplash_ = now;
    }
    if (std::chrono::duration<double>(now - LastSplash_).count() > kSplashInterval)
    {
        LastSplash_ = now;
        Host().AddHudSplats(1, TintOf(*message.Enemy), -1.0f);
    }
}

// ---- Message 14: triggers -------------------------------------------------------------------

void CGameLogic::RemoveTriggerObject(CGameObject& trigger)
{
    if (CLevel* level = CurrentLevel())
    {
        level->RemoveObject(trigger.GetId());
    }
    else if (g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(&trigger);
    }
}

void CGameLogic::OnTrigger(const STriggerMessage& message)
{
    CGameObject* trigger = message.Trigger;
    if (!trigger)
    {
        return;
    }
    CLevel* level = CurrentLevel();
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    switch (message.BoundingId)
    {
    case NObject::LEVEL_GOAL:
    {
        NGame::CGame* mode = g_pLevelManager ? g_pLevelManager->GetGameMode() : nullptr;
        if (!g_Settings.bEditorMode && mode && mode->CheckFinished())
        {
            RemoveTriggerObject(*trigger);
            PlayOnce("goal_enter.mp3", true);
        }
        break;
    }
    case NObject::CHECKPOINT:
        if (level && level->ReachCheckPoint(trigger))
        {
            PlayOnce("checkpoint.mp3", true);
            if (NObject::CGraphicsComponent* graphics = trigger->Get<NObject::CGraphicsComponent>())
            {
                graphics->SetVisible(false);
            }
            SpawnCheckpointBubbles(*trigger);
        }
        break;
    case NObject::GREEN_PICKUP:
    case NObject::RED_PICKUP:
    case NObject::BLUE_PICKUP:
        if (player)
        {
            player->UnlockedPaints |=
                std::uint8_t(1u << (message.BoundingId - NObject::GREEN_PICKUP));
        }
        PlayOnce("Paint_Reload.mp3", false);
        RemoveTriggerObject(*trigger);
        break;
    case NObject::GUN_PICKUP:
        if (player)
        {
            player->HasGun = true;
            g_pSession->SetLocalPlayerColor(0xFFFFFFFFu);
        }
        PlayOnce("gun_pickup.wav", false);
        RemoveTriggerObject(*trigger);
        break;
    case NObject::DEATH:
        if (level && !level->IsRestartPending())
        {
            level->Start(true);
        }
        break;
    default:
        break;
    }
}

void CGameLogic::SpawnCheckpointBubbles(const CGameObject& checkpoint)
{
    SParticleEmitter bubbles;
    const NObject::TransformComponent* transform = checkpoint.Get<NObject::TransformComponent>();
    if (!transform || !PrepareBubbles(bubbles))
    {
        return;
    }
    const NMath::ColorF tint = NMath::UnpackColor(TintOf(checkpoint));
    bubbles.Count = 500;
    bubbles.SpeedRange = {10.0f, 15.0f};
    bubbles.Origin = transform->GetPosition();
    bubbles.Direction = {0.0f, 1.0f, 0.0f};
    bubbles.LifeRange = {3.0f, 5.0f};
    bubbles.K = 0.0f;
    bubbles.StartColor = tint;
    bubbles.EndColor = {tint.r, tint.g, tint.b, 0.0f};
    bubbles.SpawnRandom();
}

// ---- Message 11: outside the death sphere ---------------------------------------------------

void CGameLogic::OnObjectLeftLevel(const SObjectLeftLevelMessage& message)
{
    CGameObject* object = message.Object;
    if (!object)
    {
        return;
    }
    const SPlayerInfo* player = LocalPlayerWithObject();
    if (player && object->GetDefinitionIndex() == player->PlayerObject->GetDefinitionIndex())
    {
        // A player that fell out restarts (once: later records find the restart pending).
        CLevel* level = CurrentLevel();
        if (!g_Settings.bEditorMode && level && !level->IsRestartPending())
        {
            level->Start(true);
        }
        return;
    }
    if (g_Settings.bEditorMode)
    {
        Host().ClearEditorSelection();
    }
    if (g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(object);
    }
}
