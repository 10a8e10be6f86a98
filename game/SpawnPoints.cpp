/*
 * Times the releases of continuous spawn points and keeps track of what they released. Update
 * compares the time since LastSpawn_ with the spawn rate and releases at most one object per call,
 * while Hold moves both time stamps together so that the wait stands still. Objects are remembered
 * by id and looked up in the factory again when they are counted or destroyed, so no pointer to a
 * purged object is kept.
 */
#include "game/SpawnPoints.h"

#include "core/Globals.h"
#include "game/ObjectHelpers.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/Timer.h"

#include <algorithm>

namespace NLevel
{
namespace
{
SpawnCounter g_Counter = nullptr;
std::int64_t g_Frequency = 0;

std::int64_t ReadClock()
{
    return g_Counter ? g_Counter() : NPlatform::PerformanceCounter();
}

double ClockFrequency()
{
    // The stored frequency counts only together with a custom counter. A frequency of 0 or less
    // becomes 1, which keeps the division in Update valid.
    const std::int64_t frequency = g_Counter ? g_Frequency : NPlatform::PerformanceFrequency();
    return frequency > 0 ? double(frequency) : 1.0;
}

// Released objects stand this far from the spawn point at most, horizontally.
constexpr float kReleaseRadius = 10.0f;
} // namespace

void SetSpawnClock(SpawnCounter counter, std::int64_t frequency)
{
    g_Counter = counter;
    g_Frequency = frequency;
}

CPlayerSpawnPoint::CPlayerSpawnPoint(const NMath::Vector3& facing, const NMath::Vector3& position,
                                     float pitch, float yaw, float roll)
    : Facing(facing), Position(position), Pitch(pitch), Yaw(yaw), Roll(roll)
{
}

// LastSpawn_ starts at the creation time, so the first release also waits for the spawn rate. Now_
// is declared before LastSpawn_ and is therefore set when LastSpawn_ copies it.
CContinuousSpawnPoint::CContinuousSpawnPoint(std::int32_t maxConcurrent, std::int32_t maxSpawn,
                                             const NMath::Vector3& position, float spawnRate)
    : MaxConcurrent(maxConcurrent), MaxSpawn(maxSpawn), SpawnRate(spawnRate), Position(position),
      Now_(ReadClock()), LastSpawn_(Now_)
{
}

// Released_ is left empty so that two points never count or destroy the same objects.
CContinuousSpawnPoint::CContinuousSpawnPoint(const CContinuousSpawnPoint& source)
    : CSpawnPoint(source), MaxConcurrent(source.MaxConcurrent), MaxSpawn(source.MaxSpawn),
      SpawnRate(source.SpawnRate), SpawnObjectNames(source.SpawnObjectNames),
      Position(source.Position), Now_(ReadClock()), LastSpawn_(Now_)
{
}

void CContinuousSpawnPoint::Hold()
{
    const std::int64_t now = ReadClock();
    // With Now_ 500, LastSpawn_ 200 and the clock at 900, LastSpawn_ becomes 600 and Now_ 900: the
    // wait so far is still 300 ticks.
    LastSpawn_ += now - Now_;
    Now_ = now;
}

void CContinuousSpawnPoint::Update()
{
    // Refreshed before the early returns, so that a later Hold adds only the time really held.
    Now_ = ReadClock();
    // Destroyed objects do not lower Spawned: max concurrent limits the releases in all, as
    // max spawn does, and the smaller of the two wins.
    if (Spawned >= MaxConcurrent || (MaxSpawn != -1 && TotalSpawned >= MaxSpawn))
    {
        return;
    }
    // Without names there is nothing to release.
    if (SpawnObjectNames.empty())
    {
        return;
    }
    const double elapsed = double(Now_ - LastSpawn_) / ClockFrequency();
    // The wait must exceed the rate, not just reach it; the negated form also turns away a rate
    // that is not a number.
    if (!(double(SpawnRate) < elapsed))
    {
        return;
    }
    // Set to now rather than advanced by the rate, so a long frame brings one release and no
    // backlog.
    LastSpawn_ = Now_;
    const std::size_t count = SpawnObjectNames.size();
    // Scales the draw to the list: with 3 names, a draw halfway through the range gives index 1.
    const std::size_t index =
        std::min(count - 1, count * std::size_t(NPlatform::Rand()) / (NPlatform::kRandMax + 1));
    const float distance = RandomFloat(0.0f, kReleaseRadius);
    const NMath::Vector3 direction = RandomUnitVector();
    // The direction's y is dropped, so a steep one lands nearer than distance, at the point's own
    // height.
    const NMath::Vector3 at(Position.x + direction.x * distance, Position.y,
                            Position.z + direction.z * distance);
    const NMath::Vector3 rotation(0.0f, RandomFloat(0.0f, 360.0f), 0.0f);
    if (NObject::CGameObject* object =
            CreateObjectAt(SpawnObjectNames[index], at, rotation, NMath::Vector3()))
    {
        Released_.push_back(object->GetId());
    }
    // An attempt that made no object still counts toward both limits.
    ++Spawned;
    ++TotalSpawned;
}

int CContinuousSpawnPoint::TakeDestroyedCount()
{
    if (!g_pObjectFactory)
    {
        return 0;
    }
    const auto gone = [](std::int32_t id)
    {
        const NObject::CGameObject* object = g_pObjectFactory->GetObjectByID(id);
        // A dead object counts as gone even while the factory can still find it. Its id is then
        // erased, so it is counted once.
        return !object || object->IsDead();
    };
    const auto kept = std::remove_if(Released_.begin(), Released_.end(), gone);
    const int destroyed = int(Released_.end() - kept);
    Released_.erase(kept, Released_.end());
    return destroyed;
}

void CContinuousSpawnPoint::DestroyReleased()
{
    if (g_pObjectFactory)
    {
        for (std::int32_t id : Released_)
        {
            g_pObjectFactory->DestroyObject(g_pObjectFactory->GetObjectByID(id));
        }
    }
    // Forgotten even without a factory, so these objects never show up in a later
    // TakeDestroyedCount.
    Released_.clear();
}
} // namespace NLevel
