#pragma once
// The particle system: a fixed pool of particles made once at start-up (Init, with the
// setting iMaxParticles), the named update functions that move, fade and turn them, the
// named spawn functions that emitters are turned into particles by (ParticleEmitter.h),
// and the frame's work: Update (in the particles stage and again in the end-of-frame purge)
// ages and recycles the particles and runs their update lists; Render, called by the
// renderer inside its billboard pass, draws them back to front.
//
// Spawning and dying only move particle pointers between the active and the free list;
// nothing is allocated after Init but the first use of each distinct update list.

#include "game/Particle.h"
#include "graphics/ParticleRenderer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SParticleEmitter;

class CParticleManager final : public NGraphics::IParticleRenderer
{
public:
    using SpawnFunction = void (*)(SParticleEmitter& emitter);

    CParticleManager() = default;
    // Gives every particle back to its pool and takes itself back from the renderer
    // (g_pGraphics) when it is the one drawn there.
    ~CParticleManager();
    CParticleManager(const CParticleManager&) = delete;
    CParticleManager& operator=(const CParticleManager&) = delete;

    // Makes `count` particles (none for 0 or less) on the free list, registers the update
    // and spawn functions, and hands itself to the renderer (g_pGraphics, when there is one)
    // to be drawn. A second Init starts over with a new pool.
    bool Init(int count);
    // "gravity", "spiral", "colorlerp", "rotate".
    void RegisterUpdateFunctions();
    // "random", "cone", "suckingsphere", "splat".
    void RegisterSpawnFunctions();

    // By name, in any letter case; null when there is none (the caller checks).
    SpawnFunction GetSpawnFunction(const std::string& name) const;
    // Whether one update function has the name (any letter case); nothing is logged.
    bool HasUpdateFunction(const std::string& name) const;
    // The cached list for the comma-separated names (compared in lower case): made on first
    // use and shared afterwards. A name that is not registered is skipped with one logged
    // line (when the list is made) and never enters the table.
    const ParticleUpdateList* GetUpdateFunctionList(const std::string& names);

    // A fresh particle from the free list (its last), now active; null when all are in use.
    SParticle* TakeParticle();
    // Ages every active particle by the frame delta, recycles those whose age has reached
    // their life, and runs the update list of each one still living.
    void Update();
    // Sorts the active particles far to near along the camera's view and draws each with
    // the renderer's DrawBillboardSprite.
    void Render() override;
    // Every active particle goes back to the free list (and lets go of its texture).
    void KillAll() override;

    std::size_t GetActiveCount() const { return Active_.size(); }
    std::size_t GetFreeCount() const { return Free_.size(); }
    std::size_t GetCreatedCount() const { return Created_; }
    const std::vector<SParticle*>& GetActive() const { return Active_; }

private:
    void DestroyPool();

    std::vector<SParticle*> Active_;
    std::vector<SParticle*> Free_;
    std::map<std::string, ParticleUpdateList> Lists_;
    std::map<std::string, ParticleUpdateFunction> UpdateFunctions_;
    std::map<std::string, SpawnFunction> SpawnFunctions_;
    std::size_t Created_ = 0;
    // Render's scratch: depth keys with their places, and the particles in drawing order.
    std::vector<std::pair<float, std::uint32_t>> SortKeys_;
    std::vector<SParticle*> Sorted_;
};
