/*
 * Keeps a stock of particles and moves their pointers between a free and an active list. Init
 * fills the free list, registers the named functions and hands the manager to the renderer. After
 * that emitters activate particles through TakeParticle, Update ages them, sends the dead back and
 * runs the update functions of the rest, and Render sorts and draws the active ones. Particles
 * point straight into the cached update lists, so a cached list must stay in place while a
 * particle uses it.
 */
#include "game/ParticleManager.h"

#include "core/Color.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/PoolAllocator.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "game/ParticleEmitter.h"
#include "graphics/Graphics.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace
{
// Particles come from the pool of their record's size, as components do.
using ParticlePool = NMemory::SizePool<sizeof(SParticle)>;
static_assert(alignof(SParticle) <= alignof(void*), "pooled particles need pointer alignment");

SParticle* NewParticle()
{
    void* block = ParticlePool::malloc();
    // The pool gives raw memory, so the particle is constructed in place; a failed allocation
    // comes back as null for Init to handle.
    return block ? new (block) SParticle() : nullptr;
}

void DeleteParticle(SParticle* particle)
{
    // The pool only takes back the raw block, so the destructor has to be called by hand first, or
    // the texture held by the particle would not be let go.
    particle->~SParticle();
    ParticlePool::free(particle);
}

std::uint32_t PackParticleColor(const NMath::ColorF& c)
{
    return NMath::PackColor(c.r, c.g, c.b, c.a);
}
} // namespace

CParticleManager::~CParticleManager()
{
    // The renderer holds a plain pointer to this manager. It is cleared only if it still points
    // here, so another manager that has taken over stays in place.
    if (g_pGraphics && g_pGraphics->GetParticleRenderer() == this)
    {
        g_pGraphics->SetParticleRenderer(nullptr);
    }
    DestroyPool();
}

// A particle is on one of the two lists, so walking both frees each one once. Sorted_ may keep old
// pointers afterwards, but Render clears it before filling it again.
void CParticleManager::DestroyPool()
{
    for (SParticle* particle : Active_)
    {
        DeleteParticle(particle);
    }
    for (SParticle* particle : Free_)
    {
        DeleteParticle(particle);
    }
    Active_.clear();
    Free_.clear();
    Created_ = 0;
}

bool CParticleManager::Init(int count)
{
    // Pointers a caller still holds from TakeParticle are dead after this.
    DestroyPool();
    // The sign is checked before the cast, since a count of -1 cast directly would become a huge
    // size.
    const std::size_t n = count > 0 ? std::size_t(count) : 0;
    Free_.reserve(n);
    // With room for the full count in both lists and both scratch vectors, later spawning,
    // recycling and sorting need not reallocate them.
    Active_.reserve(n);
    SortKeys_.reserve(n);
    Sorted_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        SParticle* particle = NewParticle();
        if (!particle)
        {
            // Running out of memory leaves a smaller pool; Created_ counts the particles really
            // made, and Init still succeeds.
            break;
        }
        particle->Reset();
        Free_.push_back(particle);
        ++Created_;
    }
    RegisterUpdateFunctions();
    RegisterSpawnFunctions();
    if (g_pGraphics)
    {
        g_pGraphics->SetParticleRenderer(this);
    }
    return true;
}

void CParticleManager::RegisterUpdateFunctions()
{
    // The keys must be in lower case, because lookups convert the requested name to lower case
    // before searching.
    UpdateFunctions_["gravity"] = &SParticle::UpdateGravity;
    UpdateFunctions_["spiral"] = &SParticle::UpdateSpiral;
    UpdateFunctions_["colorlerp"] = &SParticle::UpdateColorLerp;
    UpdateFunctions_["rotate"] = &SParticle::UpdateRotate;
}

void CParticleManager::RegisterSpawnFunctions()
{
    SpawnFunctions_["random"] = [](SParticleEmitter& e) { e.SpawnRandom(); };
    SpawnFunctions_["cone"] = [](SParticleEmitter& e) { e.SpawnCone(); };
    SpawnFunctions_["suckingsphere"] = [](SParticleEmitter& e) { e.SpawnSuckingSphere(); };
    SpawnFunctions_["splat"] = [](SParticleEmitter& e) { e.SpawnSplat(); };
}

CParticleManager::SpawnFunction CParticleManager::GetSpawnFunction(const std::string& name) const
{
    const auto found = SpawnFunctions_.find(ToLowerCopy(name));
    return found != SpawnFunctions_.end() ? found->second : nullptr;
}

bool CParticleManager::HasUpdateFunction(const std::string& name) const
{
    return UpdateFunctions_.count(ToLowerCopy(name)) != 0;
}

const ParticleUpdateList* CParticleManager::GetUpdateFunctionList(const std::string& names)
{
    // The whole string is the key, so "gravity,rotate" and "rotate,gravity" are two separate lists
    // that run their functions in different order.
    const std::string key = ToLowerCopy(names);
    if (const auto cached = Lists_.find(key); cached != Lists_.end())
    {
        return &cached->second;
    }
    ParticleUpdateList list;
    std::size_t start = 0;
    while (true)
    {
        // For "gravity,rotate" the comma is found at 7, giving "gravity" and a new start of 8; the
        // next search finds none, so the rest, "rotate", is the last piece. Pieces are not trimmed
        // here, so a space after a comma becomes part of the name.
        const std::size_t comma = key.find(',', start);
        const std::string piece =
            key.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Only registered names: an unknown one would be a call to nothing for every
        // particle that runs the list.
        if (const auto function = UpdateFunctions_.find(piece); function != UpdateFunctions_.end())
        {
            list.push_back(function->second);
        }
        else
        {
            LogError("Particle update function \"" + piece + "\" is not known; skipped (in \"" +
                     names + "\")");
        }
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    // A map does not move its entries when others are added, so the returned pointer stays good as
    // the cache grows.
    return &Lists_.emplace(key, std::move(list)).first->second;
}

SParticle* CParticleManager::TakeParticle()
{
    if (Free_.empty())
    {
        return nullptr;
    }
    SParticle* particle = Free_.back();
    Free_.pop_back();
    // Update returns dead particles with their old values, so they are reset on the way out.
    particle->Reset();
    Active_.push_back(particle);
    return particle;
}

void CParticleManager::Update()
{
    if (Active_.empty())
    {
        return;
    }
    const float dt = g_FrameDelta;
    for (SParticle* particle : Active_)
    {
        // Ageing comes before the split, so a particle whose life ends this frame is recycled
        // without another run of its update list.
        particle->Age += dt;
    }
    const auto living = std::partition(Active_.begin(), Active_.end(),
                                       [](const SParticle* p) { return p->IsAlive(); });
    // The dead are copied to the free list before they are erased; the other way round their
    // pointers would be lost. The split may shuffle the living, which does no harm because Render
    // sorts them.
    Free_.insert(Free_.end(), living, Active_.end());
    Active_.erase(living, Active_.end());
    for (SParticle* particle : Active_)
    {
        // A particle without a list just keeps its place and look until its life runs out.
        if (const ParticleUpdateList* list = particle->UpdateList)
        {
            for (const ParticleUpdateFunction function : *list)
            {
                (particle->*function)(dt);
            }
        }
    }
}

void CParticleManager::Render()
{
    NGraphics::CGraphics* renderer = g_pGraphics;
    if (Active_.empty() || !renderer)
    {
        return;
    }
    const NGraphics::CCamera& camera = renderer->GetCamera();
    const NMath::Vector3 look = camera.Look;
    const NMath::Vector3 eye = camera.GetPosition();
    // Far to near along the view; equal depths keep their order (the place breaks ties).
    SortKeys_.clear();
    for (std::size_t i = 0; i < Active_.size(); ++i)
    {
        // Distance along the view direction, not straight-line distance: with the eye at z 5
        // looking along +z, a particle at z 12 has depth 7, and one behind the eye is negative.
        // Only a value that is not a number differs from itself, which is what the next test
        // relies on.
        const float depth = NMath::Dot(look, Active_[i]->Position - eye);
        // A position that is not a number would break the sort's ordering: drawn last.
        SortKeys_.emplace_back(depth == depth ? depth : -FLT_MAX, std::uint32_t(i));
    }
    std::sort(SortKeys_.begin(), SortKeys_.end(),
              [](const auto& a, const auto& b)
              { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    Sorted_.clear();
    for (const auto& key : SortKeys_)
    {
        Sorted_.push_back(Active_[key.second]);
    }
    // Swapping makes the sorted order the active order and keeps the old storage for the next
    // frame.
    Active_.swap(Sorted_);
    for (const SParticle* particle : Active_)
    {
        renderer->DrawBillboardSprite(particle->Texture, particle->Width, particle->Height,
                                      PackParticleColor(particle->Color), particle->Angle,
                                      particle->Rect, particle->Position);
    }
}

void CParticleManager::KillAll()
{
    for (SParticle* particle : Active_)
    {
        // A particle may wait long on the free list and would hold its texture until it is taken
        // again.
        particle->Texture.reset();
    }
    Free_.insert(Free_.end(), Active_.begin(), Active_.end());
    Active_.clear();
}
