/*
 * Decides when a level is over: each Update adds to the elapsed time, while goal contacts reach
 * CheckFinished, which latches Finished_ for later updates to report.
 */
#include "game/GameMode.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "game/Level.h"
#include "game/LevelManager.h"

#include <algorithm>

namespace NGame
{
bool CGame::Update()
{
    Elapsed_ += g_FrameDelta;
    // Reaching the limit exactly is enough: with a limit of 60, an elapsed time of 60 ends the
    // level.
    if (TimeLimit_ > 0.0f && Elapsed_ >= TimeLimit_)
    {
        return true;
    }
    return Finished_;
}

float CGame::GetTimeLeft() const
{
    return TimeLimit_ > 0.0f ? std::max(0.0f, TimeLimit_ - Elapsed_) : 0.0f;
}

void CGame::TakeParameters(const SGameModeParameters& parameters)
{
    TimeLimit_ = parameters.TimeLimit;
    ModeNumber_ = parameters.ModeNumber;
}

void CHeadToGoalGame::Init(const SGameModeParameters& parameters, NObject::CGameObject* goal)
{
    TakeParameters(parameters);
    if (goal)
    {
        Goal_ = goal;
    }
}

bool CHeadToGoalGame::CheckFinished()
{
    Finished_ = true;
    return true;
}

void CEliminationGame::Init(const SGameModeParameters& parameters, NObject::CGameObject* goal)
{
    TakeParameters(parameters);
    if (goal)
    {
        Goal_ = goal;
    }
    else
    {
        LogError("No goal object set for the game. Game will go on FOREVA");
    }
    // The count is read once, so the level must already be current and have its spawn points.
    // Without a level it is 0, and the first goal contact finishes the mode.
    const CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
    Remaining_ = level ? level->GetEliminationCount() : 0;
}

bool CEliminationGame::CheckFinished()
{
    if (Remaining_ == 0)
    {
        Finished_ = true;
    }
    return Finished_;
}
} // namespace NGame
