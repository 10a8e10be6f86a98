#pragma once
// Placeholder for the level's game mode (gameplay subsystem): no mode is built yet, and the
// level manager has none (CLevelManager::GetGameMode is null). The goal trigger asks the
// mode whether the level may end; the level work fills it in.

namespace NGame
{
class CGame
{
public:
    virtual ~CGame() = default;
    // Whether the level is finished (and from now on stays so).
    virtual bool CheckFinished() = 0;
};
} // namespace NGame
