#pragma once
// The level manager knows every level file, loads one level at a time and walks the players
// through the level order: it starts the order when play begins, notices when the game mode
// says the level is done, runs the head-up display's transition, loads the next level, and
// after the last level of the order loads the credits level. Its Update is the level stage
// of the frame; the current level and its game mode belong to it.
//
// Levels are known by the "LevelName" inside each file, lower-cased, not by the file name.
// The listing is sorted (case-insensitively), so when two files carry the same name the
// later one in that order wins, every time, and both paths are logged.
//
// What the collision responses ask of the level (the goal, checkpoints, pick-ups, the
// player's death or fall) goes through the operations under "Trigger responses", so they
// never reach into the level themselves.

#include "game/GameMode.h"
#include "physics/Sphere.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CLevel;
class ILevelHost;
namespace NObject
{
class CGameObject;
}

class CLevelManager
{
public:
    // The game's "Game Data\Level Definitions\" with '/' for '\'.
    static constexpr const char* kLevelFolder = "Game Data/Level Definitions/";

    CLevelManager();
    ~CLevelManager();
    CLevelManager(const CLevelManager&) = delete;
    CLevelManager& operator=(const CLevelManager&) = delete;

    // The layers above gameplay (handed down by the application at start-up); null: none.
    void SetHost(ILevelHost* host) { Host_ = host; }
    ILevelHost& Host() const;

    // Registers every "*.xml" of the folder (any letter case). False when it holds none:
    // start-up then fails.
    bool LoadLevelList(const std::string& folder = kLevelFolder);
    // Lower-cases the name, maps it to the path (replacing an earlier path of that name) and
    // appends it to the level names.
    void RegisterLevel(const std::string& path, const std::string& name);
    // Loads the level of that name (any case) in place of the current one. False, with
    // "Level "<name>" does not exist" logged and nothing changed, for an unknown name.
    bool LoadLevel(const std::string& name);
    // Play starts (again) from the first level of the order; after SkipToEnd, with the
    // credits. The level is loaded by the next Update.
    void StartLevelOrder();
    // Play, when it starts, begins with the credits level.
    void SkipToEnd();
    // The level stage.
    void Update();

    // The registered names in order of registration (a name registered twice is listed
    // twice), for the console's level list.
    const std::vector<std::string>& GetLevelNames() const { return LevelNames_; }
    // The path registered for the name (any case); empty when it is not known.
    std::string GetLevelPath(const std::string& name) const;
    // The file the current level was read from; empty without one.
    const std::string& GetCurrentLevelPath() const { return CurrentPath_; }

    CLevel* GetCurrentLevel() const { return CurrentLevel_.get(); }
    NGame::CGame* GetGameMode() const { return GameMode_.get(); }
    bool HasCurrentLevel() const { return CurrentLevel_ != nullptr; }
    // The loaded level's name; empty while none is loaded.
    std::string GetCurrentLevelName() const;
    // The loaded level's death sphere, outside which objects have left the level; false
    // while no level is loaded.
    bool GetDeathSphere(Physics_::Sphere& sphere) const;
    // A level without a restart pending puts the player at its checkpoint or spawn point in
    // its next update, without a fade (a player's objects were just made).
    void StartPlayerWithoutFade();

    // ---- Trigger responses --------------------------------------------------------------
    // The player touches the goal: outside editor mode, when the game mode agrees the level
    // is done, the goal leaves the level and the answer is true (the caller plays the goal's
    // sound); the level manager moves on in its next update. False otherwise.
    bool OnGoalReached(const NObject::CGameObject* goal);
    // The player walks through a checkpoint: true when it was still to be reached; it is
    // now the current checkpoint (the caller hides it and plays its sound and bubbles).
    bool OnCheckPointReached(const NObject::CGameObject* checkPoint);
    // A death trigger, or the player outside the death sphere: unless a restart is pending,
    // the player goes back to the current checkpoint (or the spawn point) after a fade.
    // True when a restart was asked for.
    bool RestartPlayer();
    // A pick-up taken: the object leaves the level (and is destroyed).
    void RemoveFromLevel(std::int32_t objectId);

    // The level order the application fills from the settings (sLevelOrder).
    std::vector<std::string> LevelOrder;
    // Position in the level order; at or beyond its end: the credits level.
    std::int32_t LevelIndex = 0;
    // A level change (the next level, or the same one again) waits for its transition.
    bool ChangeRequested = false;
    // The level at the index is loaded once no transition runs.
    bool LoadRequested = false;

private:
    // The time limit's text at the top of the screen while one runs.
    void ShowTimeLeft() const;

    ILevelHost* Host_ = nullptr;
    std::map<std::string, std::string> Levels_;
    std::vector<std::string> LevelNames_;
    std::unique_ptr<CLevel> CurrentLevel_;
    std::unique_ptr<NGame::CGame> GameMode_;
    std::string CurrentPath_;
};
