#pragma once
// Reads a level file ("Game Data\Level Definitions\*.xml") into a freshly made level: its
// objects with their placement, look, sound and behaviours, the player and enemy spawn
// points, the checkpoints, the death sphere, the light positions, the skybox, the music, the
// game mode and its time limit. The level writer (LevelWriter.h) writes the same format.
//
// The root's children are read in two passes: first every element but the groups, in
// document order, with their names compared after lower-casing; then the "Group" elements
// (named exactly so), whose objects therefore always come after the single ones. What each
// element may hold is checked as it is read (LevelRecords.h); whatever is wrong is logged,
// naming the file, and skipped, and the rest of the level still loads.

#include "game/GameMode.h"
#include "game/LevelRecords.h"

#include <cstdint>
#include <string>

class CLevel;
class TiXmlElement;
namespace NObject
{
class CGameObject;
}

class CLevelLoader
{
public:
    // Reads the file into the level. The caller presets the mode (the level manager presets
    // head to goal, no time limit); "Mode" and "TimeLimit" overwrite it, and the level keeps
    // what was chosen for a save. False (logged) when the file cannot be read or parsed: the
    // level stays empty. A null level reads nothing.
    bool ReadLevel(const std::string& path, CLevel* level, NGame::SGameModeParameters& mode);

    // Reads a "Behavior" element into the object's AI component (one made when it has none),
    // and copies the parameters of the kinds the editor writes into its editor component
    // when it has one. Kinds and states the game does not have are logged and skipped.
    static void ReadBehaviours(const TiXmlElement& element, NObject::CGameObject& object,
                               const std::string& where);

    // The element readers of the first pass, and the groups of the second.
    void ReadType(const TiXmlElement& element, CLevel& level);
    void ReadSpawnPoint(const TiXmlElement& element, CLevel& level);
    void ReadCheckPoint(const TiXmlElement& element, CLevel& level);
    void ReadDeathSphere(const TiXmlElement& element, CLevel& level);
    void ReadLight(const TiXmlElement& element);
    void ReadSkybox(const TiXmlElement& element, CLevel& level);
    void ReadMusic(const TiXmlElement& element, CLevel& level);
    void ReadObjectGroup(const TiXmlElement& element, CLevel& level);

    // Objects made so far by this loader (single, grouped and checkpoints).
    std::uint64_t GetObjectsMade() const { return ObjectsMade_; }

private:
    // Whether one more object may be made; logs once when the cap is reached.
    bool TakeObjectSlot();
    // One grouped object, counted against the cap; false once the cap is reached.
    bool MakeGroupObject(const NLevel::SGroupRecord& group, const NMath::Vector3& position,
                         const NMath::Vector3& velocity, CLevel& level);
    void ReadLine(const NLevel::SGroupRecord& group, CLevel& level);
    void ReadGrid(const NLevel::SGroupRecord& group, CLevel& level);

    std::string Where_;
    std::uint64_t ObjectsMade_ = 0;
    bool CapLogged_ = false;
};

namespace NLevel
{
// The text of the root's "LevelName", as written. False (logged) when the file cannot be read
// or has no name.
bool ReadLevelName(const std::string& path, std::string& name);
} // namespace NLevel
