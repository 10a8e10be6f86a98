// The deterministic scene generator (PhysicsScene.h).

#include "PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace PhysicsBench
{
namespace
{
using NMath::Vector3;

// SplitMix64: a small, fully specified generator, so the scene does not depend on any
// library's random engine or distributions.
class Generator
{
public:
    // Any seed will do, zero included, because Next() adds its increment before it mixes.
    explicit Generator(uint64_t seed) : m_State(seed) {}
    uint64_t Next()
    {
        // The state only steps by an odd constant, so it takes all 2^64 values before it repeats;
        // the shifts and multiplies below scramble a copy. Unsigned overflow wraps by definition,
        // and the generator relies on that.
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi) from the top 24 bits.
    float Uniform(float lo, float hi)
    {
        // A float holds 24 bits exactly, and 16777216 is 2^24, so the factor is a fraction below
        // one. If the top bits are 0x800000, Uniform(10, 40) gives 10 + 30 * 0.5 = 25.
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
    }
    // Both ends are included: Int(0, 3) gives 0, 1, 2 or 3. hi must not be below lo, since hi = lo
    // - 1 would make the divisor zero.
    int Int(int lo, int hi)
    {
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }

private:
    uint64_t m_State;
};

constexpr float kHalfWidth = 200.0f; // x and z in [-200, 200]
constexpr float kHeight = 100.0f;    // y in [0, 100]
constexpr float kMaxSpeed = 75.0f;
// A player: 1.2 x 3.6 x 1.2 with the definitions' default margin of 0.4.
const Vector3 kPlayerHalf(0.6f + 0.4f, 1.8f + 0.4f, 0.6f + 0.4f);
constexpr float kShotLength = 10.8f;

Box MakeBox(const Vector3& centre, const Vector3& half)
{
    return {centre - half, centre + half};
}

// Draws from the same generator that later places the players and shots, so adding or removing a
// draw here changes everything generated afterwards.
std::vector<Box> GenerateStatics(Generator& dice, int count)
{
    std::vector<Box> statics;
    statics.reserve(static_cast<size_t>(count));
    // Floor slabs first (a tenth), then platforms and walls, then crates and pillars.
    const int slabs = std::max(1, count / 10);
    // A count of 100 gives 10 slabs, 20 walls and 70 crates and pillars.
    const int walls = count / 5;
    for (int i = 0; i < count; ++i)
    {
        Vector3 half, centre;
        if (i < slabs)
        {
            half = Vector3(dice.Uniform(10, 40), 0.5f, dice.Uniform(10, 40));
            // The half size is drawn first because it narrows the range of the centre, which keeps
            // the box inside the arena: a half width of 40 leaves centres from -160 to 160. Slabs
            // 0, 3, 6 and so on lie at floor level.
            centre = Vector3(dice.Uniform(-kHalfWidth + half.x, kHalfWidth - half.x),
                             i % 3 == 0 ? 0.0f : dice.Uniform(5, 60),
                             dice.Uniform(-kHalfWidth + half.z, kHalfWidth - half.z));
        }
        else if (i < slabs + walls)
        {
            const bool alongX = dice.Int(0, 1) == 0;
            half = alongX ? Vector3(dice.Uniform(5, 30), dice.Uniform(2, 10), 0.5f)
                          : Vector3(0.5f, dice.Uniform(2, 10), dice.Uniform(5, 30));
            // A centre height of half.y stands the wall on y = 0.
            centre = Vector3(dice.Uniform(-kHalfWidth + half.x, kHalfWidth - half.x), half.y,
                             dice.Uniform(-kHalfWidth + half.z, kHalfWidth - half.z));
        }
        else
        {
            half = Vector3(dice.Uniform(0.5f, 4), dice.Uniform(0.5f, 6), dice.Uniform(0.5f, 4));
            // One box in four, on average, is raised by up to 50 units; the others stand on y = 0.
            centre = Vector3(dice.Uniform(-kHalfWidth + half.x, kHalfWidth - half.x),
                             half.y + (dice.Int(0, 3) == 0 ? dice.Uniform(0, 50) : 0.0f),
                             dice.Uniform(-kHalfWidth + half.z, kHalfWidth - half.z));
        }
        statics.push_back(MakeBox(centre, half));
    }
    return statics;
}

Vector3 RandomVelocity(Generator& dice)
{
    // Mostly running on the ground, now and then a jump or a fall.
    const float angle = dice.Uniform(0, 6.2831853f);
    const float speed = dice.Uniform(0, kMaxSpeed);
    const float vertical = dice.Int(0, 4) == 0 ? dice.Uniform(-20, 20) : 0.0f;
    Vector3 v(std::cos(angle) * speed, vertical, std::sin(angle) * speed);
    // The vertical part can push the total over the limit: 75 along the ground with 20 upwards is
    // about 77.6, so the vector is scaled by about 0.966 back to 75.
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > kMaxSpeed ? v * (kMaxSpeed / length) : v;
}
} // namespace

const std::vector<SceneSize>& SceneSizes()
{
    static const std::vector<SceneSize> sizes = {
        {"small", 100, 16, 100},
        {"medium", 500, 256, 200},
        {"large", 1000, 1024, 250},
        {"crowded", 2000, 4096, 300},
    };
    return sizes;
}

Scene GenerateScene(const SceneSize& size, uint64_t seed)
{
    // The counts of statics and movers go into separate halves of the seed, so sizes that differ
    // in them get different sequences. The projectile count is left out: changing it alone keeps
    // the statics and the first frame.
    Generator dice(seed ^ (static_cast<uint64_t>(size.statics) << 32) ^
                   static_cast<uint64_t>(size.movers));
    Scene scene;
    scene.statics = GenerateStatics(dice, size.statics);

    // The running state of the movers, carried from step to step; the scene itself keeps only the
    // resulting boxes.
    std::vector<Vector3> position(static_cast<size_t>(size.movers));
    std::vector<Vector3> velocity(static_cast<size_t>(size.movers));
    for (int i = 0; i < size.movers; ++i)
    {
        position[i] = Vector3(dice.Uniform(-190, 190), dice.Uniform(kPlayerHalf.y, 60),
                              dice.Uniform(-190, 190));
        velocity[i] = RandomVelocity(dice);
    }
    scene.frames.resize(RecordedSteps);
    scene.shots.resize(RecordedSteps);
    for (int step = 0; step < RecordedSteps; ++step)
    {
        std::vector<Box>& frame = scene.frames[step];
        frame.reserve(position.size());
        for (size_t i = 0; i < position.size(); ++i)
        {
            if (dice.Int(0, 29) == 0)
            {
                velocity[i] = RandomVelocity(dice); // a new direction about twice a second
            }
            // At top speed this is 75 / 60 = 1.25 units a step. Only the arena's limits stop a
            // mover; the static boxes are not consulted, so its path may cross them.
            Vector3 p = position[i] + velocity[i] * StepLength;
            // Stay in the arena: bounce off its sides, floor and ceiling.
            const float limits[3] = {kHalfWidth - kPlayerHalf.x, kHeight - kPlayerHalf.y,
                                     kHalfWidth - kPlayerHalf.z};
            for (int axis = 0; axis < 3; ++axis)
            {
                const float lo = axis == 1 ? kPlayerHalf.y : -limits[axis];
                const float hi = limits[axis];
                if (p[axis] < lo || p[axis] > hi)
                {
                    // Reversing and clamping go together. A mover at x = 198.5 with speed 60 would
                    // reach 199.5; it is put at 199 and its x speed becomes -60, so it heads back
                    // inside.
                    velocity[i][axis] = -velocity[i][axis];
                    p[axis] = std::clamp(p[axis], lo, hi);
                }
            }
            position[i] = p;
            frame.push_back(MakeBox(p, kPlayerHalf));
        }
        // Shots leave from the players (or anywhere when there are few), roughly level.
        std::vector<Segment>& shots = scene.shots[step];
        shots.reserve(static_cast<size_t>(size.projectiles));
        for (int s = 0; s < size.projectiles; ++s)
        {
            // Uses positions already moved in this step. There must be at least one mover whenever
            // there are projectiles, or the range given to Int is empty.
            const Vector3 origin =
                position[static_cast<size_t>(dice.Int(0, size.movers - 1))] +
                Vector3(dice.Uniform(-30, 30), dice.Uniform(-1, 3), dice.Uniform(-30, 30));
            const float yaw = dice.Uniform(0, 6.2831853f);
            const float pitch = dice.Uniform(-0.4f, 0.2f);
            const Vector3 direction(std::cos(yaw) * std::cos(pitch), std::sin(pitch),
                                    std::sin(yaw) * std::cos(pitch));
            shots.push_back({origin, direction * kShotLength});
        }
    }
    return scene;
}

// The index is a position in SceneSizes() and is not checked, so it must be from 0 to 3.
const Scene& SceneFor(int sizeIndex)
{
    static std::map<int, std::unique_ptr<Scene>> scenes;
    // Looking up a new index inserts an empty pointer, which is what marks a scene as not yet
    // generated; the reference lets it be filled in place.
    std::unique_ptr<Scene>& scene = scenes[sizeIndex];
    if (!scene)
    {
        scene =
            std::make_unique<Scene>(GenerateScene(SceneSizes()[static_cast<size_t>(sizeIndex)]));
    }
    return *scene;
}
} // namespace PhysicsBench
