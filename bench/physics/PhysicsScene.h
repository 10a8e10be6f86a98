#pragma once
// The recorded scene that bench_physics replays: a 400 x 100 x 400 arena of static boxes
// (floor slabs, platforms, walls, crates), player-sized boxes running about it at up to 75
// units per second, and the projectile segments (about 10.8 units per step) fired each
// step. Generated deterministically from a seed by our own generator, so every run and
// every machine replays the same scene.

#include "core/NMathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PhysicsBench
{
struct Box
{
    NMath::Vector3 min, max;
};

struct Segment
{
    NMath::Vector3 start, delta;
};

struct SceneSize
{
    const char* name;
    int statics;
    int movers;
    int projectiles; // per step
};

struct Scene
{
    std::vector<Box> statics;
    // frames[step][mover]: each mover's box (margin included) at each recorded step.
    std::vector<std::vector<Box>> frames;
    // shots[step]: the projectile segments of that step.
    std::vector<std::vector<Segment>> shots;
};

inline constexpr float StepLength = 1.0f / 60.0f;
inline constexpr int RecordedSteps = 240;

// The scene sizes, from a small room to a crowded level.
const std::vector<SceneSize>& SceneSizes();
Scene GenerateScene(const SceneSize& size, uint64_t seed = 0x4B4F56u);
// The scene of one size, generated on first use and kept.
const Scene& SceneFor(int sizeIndex);
} // namespace PhysicsBench
