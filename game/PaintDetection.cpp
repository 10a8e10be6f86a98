// Reading the paint back out of the paint textures, two ways:
//
// - Buff detection: each contact of a mover that carries a buff component (message 12) is
//   stored as a paint ray of the touched object. In the next frame's paint-hit pass each ray
//   becomes a texture coordinate on the touched object's mesh; each paint texture touched is
//   read back once, and every ray on it hands the 3 x 3 block of texels around its coordinate
//   to its mover's buff component, whose vote switches the buffs (BuffComponent.h).
// - Paint detection: an armed paint-detection component compares its object's whole paint
//   texture with the reference masks and runs the paint effect of the best match.
//
// Texel row r of a read-back texture is the row at v = r / height, row 0 first: the row the
// paint pass writes a splat at coordinate v into.

#include "game/GameLogic.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "game/BuffComponent.h"
#include "game/GameHost.h"
#include "graphics/MeshComponent.h"
#include "graphics/MeshTextureCoord.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/PaintDetectionComponent.h"
#include "platform/RandomHelpers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using NObject::CGameObject;

namespace
{
constexpr const char* kEffectNotFound = "NOT_FOUND";
// Texels of a paint texture with these channels count as unpainted; reference texels that
// are black take part in the comparison.
constexpr std::uint8_t kUnpainted = 25;
constexpr float kMatchPercent = 80.0f;
constexpr int kNotFoundSplats = 20;

CGameObject* FindLiving(std::int32_t id)
{
    CGameObject* object = g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
    return object && !object->IsDead() ? object : nullptr;
}

// The integer part of a texel position, kept well inside int for far-off coordinates (a
// mesh may carry coordinates outside 0..1, which land outside the texture).
int TexelIndex(float position)
{
    if (!(position > -2.0f))
    {
        return -2;
    }
    return position < 1.0e8f ? static_cast<int>(position) : 100000000;
}
} // namespace

NPlatform::TexturePtr CGameLogic::PaintTextureOf(const CGameObject& object)
{
    const NObject::CMeshComponent* mesh = NGraphics::MeshWithInstance(object);
    if (!mesh || !mesh->IsPaintable() || !mesh->GetTexture() ||
        !mesh->GetTexture()->IsRenderTarget())
    {
        return nullptr;
    }
    return mesh->GetTexture();
}

NMath::Vector2 CGameLogic::RayToTextureCoord(const CGameObject& object, const Physics_::Ray& ray)
{
    NMath::Vector2 uv;
    return NGraphics::RayToTextureCoord(object, ray, uv) ? uv : NMath::Vector2(-1.0f, -1.0f);
}

bool CGameLogic::GetMipmapTexture(const NPlatform::TexturePtr& texture,
                                  std::vector<std::uint8_t>& texels)
{
    if (!texture)
    {
        LogError("GetMipmapTexture: couldn't get surface level of the source.");
        return false;
    }
    if (NPlatform::Failed(texture->ReadLevel0(texels)))
    {
        LogError("Failed to copy surface.");
        return false;
    }
    return true;
}

// ---- Buff detection -----------------------------------------------------------------------

void CGameLogic::AddPaintRay(CGameObject& touched, CGameObject& mover, const Physics_::Ray& ray)
{
    if (PendingPaintRays_.size() >= kMaxPendingPaintRays)
    {
        if (!PaintRaysDropped_)
        {
            LogError("Paint rays: too many waiting for the paint-hit pass; later ones dropped");
            PaintRaysDropped_ = true;
        }
        return;
    }
    SPaintRayHit& record = PendingPaintRays_.emplace_back();
    record.MoverId = mover.GetId();
    record.Ray = ray;
    record.BackDirection = NMath::Normalize(-ray.GetDirection());
    record.TouchedObjectId = touched.GetId();
}

void CGameLogic::ApplyPaintHits()
{
    if (PendingPaintRays_.empty())
    {
        return;
    }
    // By touched object, each object's rays in the order stored.
    RayOrder_.resize(PendingPaintRays_.size());
    std::iota(RayOrder_.begin(), RayOrder_.end(), 0u);
    std::stable_sort(
        RayOrder_.begin(), RayOrder_.end(),
        [this](std::uint32_t a, std::uint32_t b)
        { return PendingPaintRays_[a].TouchedObjectId < PendingPaintRays_[b].TouchedObjectId; });
    RaysByTexture_.clear();
    for (std::uint32_t index : RayOrder_)
    {
        SPaintRayHit& record = PendingPaintRays_[index];
        // Either object may have died, or gone with the purge, since the contact.
        const CGameObject* touched = FindLiving(record.TouchedObjectId);
        const CGameObject* mover = FindLiving(record.MoverId);
        if (!touched || !mover || !mover->HasComponent(NObject::COMPONENT_BUFF))
        {
            continue;
        }
        record.TextureCoord = RayToTextureCoord(*touched, record.Ray);
        NPlatform::TexturePtr texture = PaintTextureOf(*touched);
        if (texture && record.TextureCoord.x != -1.0f && record.TextureCoord.y != -1.0f)
        {
            record.Texture = std::move(texture);
            RaysByTexture_.push_back(&record);
        }
    }
    // One read-back per paint texture, however many rays touch it.
    std::stable_sort(
        RaysByTexture_.begin(), RaysByTexture_.end(),
        [](const SPaintRayHit* a, const SPaintRayHit* b)
        { return std::less<const NPlatform::CTexture*>()(a->Texture.get(), b->Texture.get()); });
    for (std::size_t first = 0; first < RaysByTexture_.size();)
    {
        std::size_t last = first + 1;
        while (last < RaysByTexture_.size() &&
               RaysByTexture_[last]->Texture == RaysByTexture_[first]->Texture)
        {
            ++last;
        }
        const NPlatform::TexturePtr texture = RaysByTexture_[first]->Texture;
        BuffDetection(texture,
                      std::span<SPaintRayHit* const>(RaysByTexture_.data() + first, last - first));
        first = last;
    }
    RaysByTexture_.clear();
    PendingPaintRays_.clear();
    PaintRaysDropped_ = false;
}

void CGameLogic::BuffDetection(const NPlatform::TexturePtr& texture,
                               std::span<SPaintRayHit* const> records)
{
    if (!texture)
    {
        LogError("BuffDetection Couldn't get surface level.");
        return;
    }
    if (NPlatform::Failed(texture->ReadLevel0(Readback_)))
    {
        LogError("Failed to copy surface.");
        return;
    }
    ++PaintReadbacks_;
    const int width = texture->GetWidth(), height = texture->GetHeight();
    for (SPaintRayHit* record : records)
    {
        const int row = TexelIndex(float(height) * record->TextureCoord.y);
        const int column = TexelIndex(float(width) * record->TextureCoord.x);
        record->Samples.clear();
        for (int dx = -1; dx <= 1; ++dx)
        {
            for (int dy = -1; dy <= 1; ++dy)
            {
                const int x = column + dx, y = row + dy;
                if (x < 0 || x >= width || y < 0 || y >= height)
                {
                    continue;
                }
                // Stored blue, green, red, alpha.
                const std::uint8_t* p =
                    &Readback_[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                record->Samples.push_back(
                    {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f});
            }
        }
        record->Texture = texture;
        CGameObject* mover = FindLiving(record->MoverId);
        if (NObject::CBuffComponent* buff = mover ? mover->Get<NObject::CBuffComponent>() : nullptr)
        {
            buff->AddEntry(*record);
        }
    }
}

void CGameLogic::UpdateBuffComponents()
{
    for (CGameObject* object : BuffObjects_)
    {
        NObject::CBuffComponent* buff = object->Get<NObject::CBuffComponent>();
        if (buff && !object->IsDead())
        {
            buff->UpdateEntries();
            buff->RunCallbacks(*object);
        }
    }
}

// ---- Paint detection ----------------------------------------------------------------------

void CGameLogic::RegisterPaintEffect(const std::string& name, PaintEffect effect,
                                     NPlatform::TexturePtr reference, CGameObject* prototype)
{
    if (!effect)
    {
        return;
    }
    PaintEffects_[name] = effect;
    EffectPrototypes_[name] = prototype;
    if (reference)
    {
        ReferenceTextures_[name] = std::move(reference);
    }
    else
    {
        ReferenceTextures_.erase(name);
    }
}

std::string CGameLogic::DetectPaint(const std::map<std::string, NPlatform::TexturePtr>& references,
                                    const NPlatform::TexturePtr& texture, float& bestPercent)
{
    std::string best = kEffectNotFound;
    float percentBest = 0.0f;
    bestPercent = 0.0f;
    if (!texture || !GetMipmapTexture(texture, Readback_))
    {
        return kEffectNotFound;
    }
    ++PaintReadbacks_;
    const int width = texture->GetWidth(), height = texture->GetHeight();
    for (const auto& [name, reference] : references)
    {
        if (!reference || reference->GetWidth() != width || reference->GetHeight() != height)
        {
            continue;
        }
        if (NPlatform::Failed(reference->ReadLevel0(ReferenceTexels_)))
        {
            LogError("DetectPaint()::Couldn't get surface level.");
            return kEffectNotFound;
        }
        std::size_t count = 0, painted = 0;
        for (std::size_t i = 0; i + 3 < ReferenceTexels_.size() && i + 3 < Readback_.size(); i += 4)
        {
            const std::uint8_t* r = &ReferenceTexels_[i];
            if (r[0] != 0 || r[1] != 0 || r[2] != 0)
            {
                continue;
            }
            ++count;
            const std::uint8_t* p = &Readback_[i];
            painted += !(p[0] == kUnpainted && p[1] == kUnpainted && p[2] == kUnpainted);
        }
        // A mask without a black texel says nothing.
        if (count == 0)
        {
            continue;
        }
        const float percent = float(painted) / float(count) * 100.0f;
        if (percent > percentBest)
        {
            percentBest = percent;
            best = name;
        }
    }
    bestPercent = percentBest;
    return percentBest < kMatchPercent ? std::string(kEffectNotFound) : best;
}

void CGameLogic::DetectPaintUnderObjects()
{
    for (CGameObject* object : PaintDetectionObjects_)
    {
        auto* detection = object->Get<NObject::CPaintDetectionComponent>();
        if (!detection)
        {
            continue;
        }
        if (detection->TimerB >= 0.0f)
        {
            detection->TimerB += g_FrameDelta;
        }
        else
        {
            detection->TimerA += g_FrameDelta;
        }
        if (!detection->Armed || !(detection->TimerA > detection->CheckTime))
        {
            continue;
        }
        detection->Armed = false;
        detection->TimerA = detection->TimerB = -1.0f;
        float percent = 0.0f;
        const std::string name = DetectPaint(ReferenceTextures_, PaintTextureOf(*object), percent);
        const auto effect = PaintEffects_.find(name);
        if (name != kEffectNotFound && effect != PaintEffects_.end())
        {
            const auto prototype = EffectPrototypes_.find(name);
            (this->*effect->second)(
                *object, prototype != EffectPrototypes_.end() ? prototype->second : nullptr);
        }
    }
}

void CGameLogic::OnPaintStamped(CGameObject& object)
{
    auto message = MakeGameMessage<SObjectPaintedMessage>();
    message->Object = &object;
    PostGameMessage(std::move(message));
}

void CGameLogic::OnObjectPainted(const SObjectPaintedMessage& message)
{
    // The record was posted by the last frame's paint pass, before that frame's purge: only
    // an object still on the paint-detection list (which the purge keeps free of the dead
    // before it frees them) is known to be alive.
    if (!message.Object || std::find(PaintDetectionObjects_.begin(), PaintDetectionObjects_.end(),
                                     message.Object) == PaintDetectionObjects_.end())
    {
        return;
    }
    auto* detection = message.Object->Get<NObject::CPaintDetectionComponent>();
    // The check period starts again after each new paint.
    if (detection && detection->TimerB <= 0.0f)
    {
        detection->TimerA = 0.0f;
    }
}

// ---- Paint effects --------------------------------------------------------------------------

void CGameLogic::EffectNotFound(CGameObject& object, CGameObject* /*prototype*/)
{
    // A fresh paint target of the same image: the object starts unpainted.
    if (NObject::CMeshComponent* mesh = NGraphics::MeshWithInstance(object))
    {
        if (mesh->IsPaintable())
        {
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
    }
    if (auto* detection = object.Get<NObject::CPaintDetectionComponent>())
    {
        detection->TimerA = detection->TimerB = -1.0f;
    }
    Host().AddHudSplats(kNotFoundSplats, RandomSaturatedColor(), 1.0f);
}

// Not built: the reset replaces a registered object's graphics and collision components by
// clones of the prototype's, but the renderer's retained jobs point into the graphics
// component's mesh instance, which the replacement would free under them. Nothing arms paint
// detection and the game registers no masks, so no paint ever selects this effect.
void CGameLogic::EffectReset(CGameObject& /*object*/, CGameObject* /*prototype*/) {}
