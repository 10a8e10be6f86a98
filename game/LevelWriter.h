#pragma once
// Saves the current level as a level file in the format the level reader reads
// (LevelLoader.h), so that the level list finds it and it loads again. The whole document is
// built in memory, walking the level's objects in the order they were added: the editor's
// light and spawn markers and the checkpoints become "Light", "SpawnPoint" and "CheckPoint"
// elements, ordinary mesh objects "Object" elements, and the death sphere is the one around
// every object. Used in editor mode: by the console's save, the editor's automatic and
// play-test saves, its menu and its save dialog.
//
// What a save does not keep: groups (their objects are written one by one), velocities,
// tints, the player spawn point's camera angles, and objects without a mesh. A level whose
// mode is elimination, or that has a time limit, keeps them.

#include "core/NMathTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCheckPoint;
class TiXmlElement;
namespace NObject
{
class CEditorComponent;
class CGameObject;
} // namespace NObject

namespace NLevel
{
class CContinuousSpawnPoint;

// What the editor supplies while it is on: the ids of its five light markers (0: none), of
// its spawn-point markers, the editable copies of the continuous spawn points by marker id,
// and the ids of the dummy markers it put on "spawnpoint" objects (never saved as objects).
struct SEditorMarkers
{
    std::array<std::int32_t, 5> LightMarkerIds{};
    std::vector<std::int32_t> SpawnMarkerIds;
    std::map<std::int32_t, std::unique_ptr<CContinuousSpawnPoint>> SpawnPointCopies;
    std::vector<std::int32_t> DummySpawnMarkers;
};

// The editor's behaviour writers: append to the "Behavior" element one "StateMachine" child
// per behaviour the component records. Installed by the editor; without it no "Behavior"
// element is written.
using BehaviorElementWriter =
    std::function<void(const NObject::CEditorComponent& component, TiXmlElement& behavior)>;
void SetBehaviorElementWriter(BehaviorElementWriter writer);

// Writes the level manager's current level to "Game Data\Level Definitions\" + name +
// ".xml" and registers it under the name. An empty name keeps the level's name and writes
// over the file the level was loaded from. A name that holds a path (a separator, a drive
// or "..") is refused. A failure is logged ("Level <name> Could not be saved") and
// registers nothing.
void SaveLevelDefinition(const SEditorMarkers& editor, const std::string& name);

TiXmlElement WriteCheckPointElement(const CCheckPoint& checkPoint);
TiXmlElement WritePlayerSpawnPointElement(const NObject::CGameObject& marker);
// Null when the editor has no copy for the marker (nothing is written for it).
std::unique_ptr<TiXmlElement> WriteContinuousSpawnPointElement(const NObject::CGameObject& marker,
                                                               const SEditorMarkers& editor);

// A float as "%f" writes it in the C locale (six decimals), whatever the program's locale.
std::string FormatFloat(float value);
} // namespace NLevel
