#pragma once
// A level's spawn points. The player spawn point says where the local player starts, and
// which way it faces, when no checkpoint is current. A continuous spawn point releases
// objects of its listed definitions (enemies) near its position, one every spawn rate
// seconds, until its limits are reached. The level owns them and updates them each frame;
// the elimination mode takes its count from the last one.
//
// Releases run on the high-resolution counter. While the game is paused, in the editor or
// during a level transition the level holds its spawn points instead of updating them: the
// release clock stands still, so nothing comes out and no release is owed afterwards.
//
// A continuous spawn point remembers the ids of the objects it released. The level manager
// counts the ones that have been destroyed (the elimination mode's targets), and the level
// destroys the ones still standing when it goes, so no enemy outlives its level.

#include "core/NMathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NLevel
{
using SpawnCounter = std::int64_t (*)();
// The clock releases are timed with; null puts the platform's counter back. Tests turn a
// clock of their own.
void SetSpawnClock(SpawnCounter counter, std::int64_t frequency);

class CSpawnPoint
{
public:
    static constexpr std::int32_t kContinuous = 0;
    static constexpr std::int32_t kPlayer = 1;

    virtual ~CSpawnPoint() = default;
    virtual void Update() = 0;
    virtual void AddSpawnObject(const std::string& name) = 0;
    // 1 player spawn point, 0 continuous spawn point.
    virtual std::int32_t GetType() const = 0;
    // The total number of objects it will release; -1 unlimited.
    virtual std::int32_t GetMaxSpawn() const = 0;
    virtual NMath::Vector3 GetPosition() const = 0;
    // Instead of Update while releases are held: the release clock does not advance.
    virtual void Hold() {}

protected:
    CSpawnPoint() = default;
    CSpawnPoint(const CSpawnPoint&) = default;
    CSpawnPoint& operator=(const CSpawnPoint&) = default;
};

class CPlayerSpawnPoint final : public CSpawnPoint
{
public:
    // Angles in radians.
    CPlayerSpawnPoint(const NMath::Vector3& facing, const NMath::Vector3& position, float pitch,
                      float yaw, float roll);

    void Update() override {}
    void AddSpawnObject(const std::string& /*name*/) override {}
    std::int32_t GetType() const override { return kPlayer; }
    std::int32_t GetMaxSpawn() const override { return 0; }
    NMath::Vector3 GetPosition() const override { return Position; }

    // Only x and z are used.
    NMath::Vector3 Facing;
    NMath::Vector3 Position;
    float Pitch = 0.0f, Yaw = 0.0f, Roll = 0.0f;
};

class CContinuousSpawnPoint final : public CSpawnPoint
{
public:
    CContinuousSpawnPoint(std::int32_t maxConcurrent, std::int32_t maxSpawn,
                          const NMath::Vector3& position, float spawnRate);
    // The editor's copy: the settings and the names; counters at 0, the clock from now, and
    // nothing released.
    CContinuousSpawnPoint(const CContinuousSpawnPoint& source);
    CContinuousSpawnPoint& operator=(const CContinuousSpawnPoint&) = delete;

    void Update() override;
    void AddSpawnObject(const std::string& name) override { SpawnObjectNames.push_back(name); }
    std::int32_t GetType() const override { return kContinuous; }
    std::int32_t GetMaxSpawn() const override { return MaxSpawn; }
    NMath::Vector3 GetPosition() const override { return Position; }
    void Hold() override;

    // How many of the released objects have been destroyed since the last call; they are
    // forgotten.
    int TakeDestroyedCount();
    // Marks every released object that is still alive dead (the level is going).
    void DestroyReleased();
    const std::vector<std::int32_t>& GetReleasedIds() const { return Released_; }

    std::int32_t TotalSpawned = 0;
    std::int32_t MaxConcurrent = 0;
    std::int32_t MaxSpawn = 0;
    std::int32_t Spawned = 0;
    float SpawnRate = 0.0f;
    std::vector<std::string> SpawnObjectNames;
    NMath::Vector3 Position;

private:
    std::int64_t Now_ = 0;
    std::int64_t LastSpawn_ = 0;
    std::vector<std::int32_t> Released_;
};
} // namespace NLevel
