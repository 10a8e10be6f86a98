#pragma once
// The game modes: what decides that the current level is done. Head to goal ends the level
// when the player reaches its goal; elimination lets the goal count only once its targets,
// the objects the level's spawn points release, are all destroyed. Either ends when a time
// limit above 0 has run out. The level manager makes one mode per loaded level, asks it every
// frame whether the level is over, and deletes it with the level; the goal trigger asks it
// whether touching the goal finishes it.

#include <cstdint>

namespace NObject
{
class CGameObject;
}

namespace NGame
{
// The level file's mode numbers.
inline constexpr std::int32_t kModeElimination = 0;
inline constexpr std::int32_t kModeHeadToGoal = 1;

// What a level file chose: its mode and its time limit (seconds, 0 or less: none).
struct SGameModeParameters
{
    float TimeLimit = 0.0f;
    std::int32_t ModeNumber = kModeHeadToGoal;
};

class CGame
{
public:
    virtual ~CGame() = default;
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    virtual void Init(const SGameModeParameters& parameters, NObject::CGameObject* goal) = 0;
    // Elapsed += the frame delta; true once a time limit above 0 has been reached, otherwise
    // whether the mode is finished.
    virtual bool Update();
    virtual void OnTargetDestroyed() = 0;
    // Asked at every goal contact; true when the level is done.
    virtual bool CheckFinished() = 0;

    float GetElapsed() const { return Elapsed_; }
    float GetTimeLimit() const { return TimeLimit_; }
    // Seconds left of the time limit (0 once it has run out); 0 without a limit.
    float GetTimeLeft() const;
    std::int32_t GetModeNumber() const { return ModeNumber_; }
    NObject::CGameObject* GetGoal() const { return Goal_; }
    // The goal has been removed from the level: the mode lets go of it.
    void ForgetGoal() { Goal_ = nullptr; }
    bool IsFinished() const { return Finished_; }

protected:
    CGame() = default;
    void TakeParameters(const SGameModeParameters& parameters);

    float Elapsed_ = 0.0f;
    float TimeLimit_ = 0.0f;
    std::int32_t ModeNumber_ = kModeHeadToGoal;
    // Not owned.
    NObject::CGameObject* Goal_ = nullptr;
    bool Finished_ = false;
};

class CHeadToGoalGame final : public CGame
{
public:
    CHeadToGoalGame() = default;
    void Init(const SGameModeParameters& parameters, NObject::CGameObject* goal) override;
    void OnTargetDestroyed() override {}
    bool CheckFinished() override;
};

class CEliminationGame final : public CGame
{
public:
    CEliminationGame() = default;
    // Takes its count from the level manager's current level (GetEliminationCount); a
    // missing goal is logged, once, here.
    void Init(const SGameModeParameters& parameters, NObject::CGameObject* goal) override;
    void OnTargetDestroyed() override { --Remaining_; }
    bool CheckFinished() override;

    std::int32_t GetRemaining() const { return Remaining_; }

private:
    std::int32_t Remaining_ = 0;
};
} // namespace NGame
