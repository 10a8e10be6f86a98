#pragma once
// The elements of a level file read into plain records, before anything is made of them.
// These readers touch nothing but the element, so every check on what a file may hold sits
// here, where the fuzz target reaches it without a game around it:
//
// - numbers are read as the XML helpers read them (C locale; a missing or unreadable value
//   takes the default the format or this reader gives);
// - a missing element, or one without text where text is expected, counts as absent;
// - names that are joined to asset folders (textures, sounds, songs, skybox pictures) are
//   refused, with a log line, when they are absolute or climb out with "..";
// - group counts are read as counts: a negative or unreadable count is logged and made 0,
//   and the reader caps what a level makes in all (kMaxLevelObjects);
// - a quaternion is normalised, and one of length 0 (or not finite) is the identity.
//
// `where` names the file in log lines.

#include "core/NMathTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace NLevel
{
// Objects a level makes at most, from its "Object" elements and its groups together.
inline constexpr std::uint64_t kMaxLevelObjects = 10000;

// A name that may be joined to an asset folder: not empty, not absolute (no leading slash
// or backslash, no drive letter) and without a ".." component.
bool IsSafeAssetName(const std::string& name);

// The element's text when it has one; nullopt for a missing element or an empty one.
std::optional<std::string> ReadText(const TiXmlElement* element);
// The text of an asset name: nullopt when absent, and when refused (logged, naming what the
// name was for).
std::optional<std::string> ReadAssetName(const TiXmlElement* element, const char* what,
                                         const std::string& where);

// A "Color" channel, 0..1, packed: c >= 1 gives 255, c <= 0 (or no number) gives 0,
// otherwise trunc(c x 255 + 0.5).
std::uint32_t PackChannel(float channel);

struct SObjectRecord
{
    std::string Type;
    std::optional<std::string> Texture;
    std::optional<bool> Paintable;
    bool HasAmbientSound = false;
    std::string AmbientSound;
    float AmbientVolume = 1.0f;
    std::optional<std::uint32_t> Color;
    std::optional<NMath::Vector3> Position;
    std::optional<NMath::Vector3> Velocity;
    // Unit length.
    std::optional<NMath::Quaternion> Rotation;
    // Points into the document the record was read from.
    const TiXmlElement* Behavior = nullptr;
};
// False (logged) for an object without a "Type".
bool ReadObjectRecord(const TiXmlElement& element, SObjectRecord& record, const std::string& where);

struct SSpawnPointRecord
{
    enum EKind
    {
        None,
        Player,
        Continuous,
    };
    EKind Kind = None;
    NMath::Vector3 Position;
    NMath::Vector3 Facing;
    // Radians (the file gives degrees).
    float Pitch = 0.0f, Yaw = 0.0f, Roll = 0.0f;
    float SpawnRate = 0.0f;
    std::int32_t MaxConcurrent = 0;
    std::int32_t MaxSpawn = 0;
    std::vector<std::string> SpawnObjects;
};
// Kind None for a "Type" other than "Player" and "Continuous" (not logged: the format ignores
// such spawn points).
SSpawnPointRecord ReadSpawnPointRecord(const TiXmlElement& element, const std::string& where);

struct SCheckPointRecord
{
    bool First = false;
    NMath::Vector3 Position;
    NMath::Vector3 LookAt;
};
SCheckPointRecord ReadCheckPointRecord(const TiXmlElement& element);

struct SLightRecord
{
    std::int32_t Index = -1;
    NMath::Vector3 Position;
    bool IsValid() const { return Index >= 0 && Index <= 4; }
};
SLightRecord ReadLightRecord(const TiXmlElement& element);

struct SDeathSphereRecord
{
    NMath::Vector3 Centre;
    float Radius = 0.0f;
};
SDeathSphereRecord ReadDeathSphereRecord(const TiXmlElement& element);

// The six names in the order left, front, right, back, bottom, top; nullopt (logged) when
// one is missing or refused, and the level keeps the default sky.
std::optional<std::vector<std::string>> ReadSkyboxRecord(const TiXmlElement& element,
                                                         const std::string& where);
// The "Song" texts in order; refused names are logged and left out.
std::vector<std::string> ReadMusicRecord(const TiXmlElement& element, const std::string& where);
// "elimination" 0, "head_to_goal" 1 (any case); nullopt for any other text.
std::optional<std::int32_t> ReadModeRecord(const TiXmlElement& element);
// Seconds; nullopt when the value is missing or not above 0.
std::optional<float> ReadTimeLimitRecord(const TiXmlElement& element);

struct SGroupRecord
{
    enum EKind
    {
        None,
        Line,
        Grid,
    };
    EKind Kind = None;
    std::string Type;
    NMath::Vector3 Position;
    NMath::Vector3 Velocity;
    NMath::Vector3 PositionStep;
    NMath::Vector3 VelocityStep;
    // Line: Count; grid: CountX x CountY x CountZ.
    std::uint64_t Count = 0;
    std::uint64_t CountX = 0, CountY = 0, CountZ = 0;
    // Objects the group would make (saturating).
    std::uint64_t Total() const;
};
// Kind None (not logged) for a "Type" other than "SLine" and "Grid"; a group without an
// "Object" type is logged and None too.
SGroupRecord ReadGroupRecord(const TiXmlElement& element, const std::string& where);

// The root's "LevelName" text, as written; empty when absent.
std::string ReadLevelNameRecord(const TiXmlElement& root);

// What a level file's root holds, element by element.
class ILevelElements
{
public:
    virtual ~ILevelElements() = default;
    virtual void OnObject(const TiXmlElement& element) = 0;
    virtual void OnSpawnPoint(const TiXmlElement& element) = 0;
    virtual void OnMusic(const TiXmlElement& element) = 0;
    virtual void OnDeathSphere(const TiXmlElement& element) = 0;
    virtual void OnLight(const TiXmlElement& element) = 0;
    virtual void OnCheckPoint(const TiXmlElement& element) = 0;
    virtual void OnMode(const TiXmlElement& element) = 0;
    virtual void OnTimeLimit(const TiXmlElement& element) = 0;
    virtual void OnSkybox(const TiXmlElement& element) = 0;
    virtual void OnGroup(const TiXmlElement& element) = 0;
};
// The reader's two passes over the root's children: first every element but the groups, in
// document order, by their names lower-cased ("object", "spawnpoint", "music",
// "deathsphere", "light", "checkpoint", "mode", "timelimit", "skybox"; others are skipped);
// then every child named exactly "Group".
void VisitLevelElements(const TiXmlElement& root, ILevelElements& elements);
} // namespace NLevel
