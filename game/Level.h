#pragma once
// The level that is loaded: its name, songs, objects, skybox texture names, goal, spawn
// points, checkpoints and the death sphere outside which objects have left it. The level
// reader builds it (LevelLoader.h) inside the level manager's LoadLevel, the level manager
// owns and updates it, and the level writer stores it back (LevelWriter.h).
//
// It also owns the player's restart: a fall out of the level, a death trigger or a new
// spawn asks for one (Start), and Update puts the local player at the current checkpoint,
// or else at the player spawn point, after the head-up display's transition when a fade
// was asked for. Whatever the placement, physics time runs again afterwards (the transition
// stops it), so no level can leave physics frozen.
//
// Ownership: the level owns its spawn points and checkpoints; its objects belong to the
// object factory, and the level destroys them (deferred) when it goes.

#include "core/NMathTypes.h"
#include "physics/Sphere.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ILevelHost;
namespace NObject
{
class CGameObject;
}
namespace NLevel
{
class CSpawnPoint;
class CPlayerSpawnPoint;
} // namespace NLevel

class CCheckPoint
{
public:
    enum EState : std::int32_t
    {
        Active = 0,   // the first checkpoint: current from the start, mesh hidden
        Inactive = 1, // still to be reached, shown
        Deactive = 2, // reached: the current checkpoint, mesh hidden by its trigger
    };

    // Makes its "checkpoint" object (registered, at the position, its mesh visible); a
    // checkpoint that is not the first gets its tooltip, hover, colour and turning
    // behaviours before it is registered. Without the definition the object is null.
    CCheckPoint(const NMath::Vector3& position, bool first, const NMath::Vector3& lookAt);
    CCheckPoint(const CCheckPoint&) = delete;
    CCheckPoint& operator=(const CCheckPoint&) = delete;

    // The visible flag of the object's mesh.
    void SetMeshVisible(bool visible) const;

    NObject::CGameObject* Object = nullptr;
    EState State = Inactive;
    bool First = false;
    NMath::Vector3 Position;
    // The direction the player faces after a restart; its y is ignored.
    NMath::Vector3 LookAt;
};

class CLevel
{
public:
    static constexpr std::uint32_t kRestartTransitionColor = 0xFF1A1A1A;

    // The host answers the game state and runs the transitions; null: a host with nothing.
    explicit CLevel(std::string name, ILevelHost* host = nullptr);
    // Deletes the spawn points (destroying what they released and is still alive), destroys
    // every checkpoint's object and every object of the level (deferred).
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    const std::string& GetName() const { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }

    void AddSong(const std::string& name) { Songs_.push_back(name); }
    const std::vector<std::string>& GetSongs() const { return Songs_; }

    // Null is ignored. The first object added whose base name is "goal" becomes the goal.
    void AddObject(NObject::CGameObject* object);
    // Takes the object of that id out of the level and destroys it (deferred); a checkpoint
    // of that object goes with it (the next one becomes first when the first went, and the
    // current checkpoint moves to the new first, or to none). Removing the goal clears the
    // goal, here and in the level manager's game mode. An unknown id does nothing.
    void RemoveObject(std::int32_t id);
    // In order of addition.
    const std::vector<NObject::CGameObject*>& GetObjects() const { return Objects_; }
    bool Contains(std::int32_t id) const;
    NObject::CGameObject* GetGoal() const { return Goal_; }

    void SetSkyboxTextures(const std::vector<std::string>& textures) { Skybox_ = textures; }
    const std::vector<std::string>& GetSkyboxTextures() const { return Skybox_; }
    // Fewer than six names: the six defaults.
    void EnsureSkybox();

    // Appends a spawn point; the level owns it. Null is ignored.
    void AddSpawnPoint(std::unique_ptr<NLevel::CSpawnPoint> spawnPoint);
    const std::vector<std::unique_ptr<NLevel::CSpawnPoint>>& GetSpawnPoints() const
    {
        return SpawnPoints_;
    }
    // Editor operation: the spawn points go (the ones the markers stand for are saved from
    // the markers).
    void ClearSpawnPoints();
    // The first player spawn point, or null.
    NLevel::CPlayerSpawnPoint* FindPlayerSpawnPoint() const;
    // The last spawn point's GetMaxSpawn; 0 without spawn points.
    std::int32_t GetEliminationCount() const;
    // How many objects the spawn points released that have been destroyed since the last
    // call (the elimination mode's targets).
    int TakeDestroyedTargets();

    CCheckPoint* AddCheckPoint(const NMath::Vector3& position, const NMath::Vector3& lookAt,
                               bool first);
    // The first Inactive checkpoint of that object becomes Deactive and current: true. False
    // when there is none (a checkpoint is reached once).
    bool ReachCheckPoint(const NObject::CGameObject* object);
    // Editor operation: the checkpoint of that object becomes the first and current one.
    void SetCurrentCheckPoint(const NObject::CGameObject* object);
    const std::vector<std::unique_ptr<CCheckPoint>>& GetCheckPoints() const { return CheckPoints_; }
    CCheckPoint* GetCurrentCheckPoint() const { return Current_; }
    // The checkpoint whose object this is, or null.
    CCheckPoint* FindCheckPoint(const NObject::CGameObject* object) const;

    // Asks for the player's restart: with fade, after the head-up display's transition (never
    // in editor mode). Callers test IsRestartPending first: a pending request is not replaced.
    void Start(bool fade);
    bool IsRestartPending() const { return RestartPending_; }
    bool IsRestartReady() const { return RestartReady_; }

    const Physics_::Sphere& GetDeathSphere() const { return DeathSphere_; }
    void SetDeathSphere(const NMath::Vector3& centre, float radius);

    // What the level file chose, kept so that a save writes it back.
    std::int32_t ModeNumber = 1;
    float TimeLimit = 0.0f;

    // Per frame, from the level manager: the restart (not in the main-menu state), then the
    // spawn points, held while the game is paused, in the editor or during a transition.
    void Update();

private:
    ILevelHost& Host() const;
    void CarryOutRestart();
    // The local player's object, when there is one.
    static NObject::CGameObject* LocalPlayerObject();
    // Makes the checkpoint the first one: Active, mesh hidden.
    void MarkFirst(CCheckPoint& checkPoint);

    std::string Name_;
    ILevelHost* Host_ = nullptr;
    std::vector<std::string> Songs_;
    // The object set, by id.
    std::map<std::int32_t, NObject::CGameObject*> ObjectsById_;
    std::vector<NObject::CGameObject*> Objects_;
    std::vector<std::string> Skybox_;
    NObject::CGameObject* Goal_ = nullptr;
    std::vector<std::unique_ptr<NLevel::CSpawnPoint>> SpawnPoints_;
    std::vector<std::unique_ptr<CCheckPoint>> CheckPoints_;
    CCheckPoint* Current_ = nullptr;
    bool RestartPending_ = false;
    bool RestartReady_ = false;
    Physics_::Sphere DeathSphere_;
};

namespace NLevel
{
// The mean position of the live objects with a transform, and the smallest radius around it
// that holds every mesh object (its distance plus its mesh radius); (0, 0, 0) and 0 without
// them. The editor's bounding sphere, which a save writes as the death sphere.
Physics_::Sphere ComputeLevelBoundingSphere(const std::vector<NObject::CGameObject*>& objects);
} // namespace NLevel
