/*
 * Turns the XML elements of a level into plain records and does not act on them.
 * VisitLevelElements sorts a root's children by name into callbacks, and the Read functions each
 * convert one element. They rest on shared helpers for text, numbers, counts and asset names,
 * which replace a bad value with a fallback or report it as absent. Failure comes back as false,
 * nullopt, an empty result or Kind None, so a caller has to test the result before using the
 * record. No state is kept between calls.
 */
#include "game/LevelRecords.h"

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace NLevel
{
namespace
{
// Pi / 180: an angle of 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

// Surrounding white space and a leading '+' stripped, as stream extraction allows.
std::string Trimmed(const char* text)
{
    // text may not be null, since a std::string cannot be built from it; both callers test the
    // attribute first.
    std::string trimmed(text);
    const auto first = trimmed.find_first_not_of(" \t\r\n");
    const auto last = trimmed.find_last_not_of(" \t\r\n");
    // Text of white space only has no first character to keep and becomes empty, which ParseNumber
    // then refuses. For " 12 " first is 1 and last is 2, so two characters from index 1 remain.
    trimmed = first == std::string::npos ? std::string() : trimmed.substr(first, last - first + 1);
    // std::from_chars takes a leading '-' but not a '+', so "+5" would fail without this.
    if (!trimmed.empty() && trimmed[0] == '+')
    {
        trimmed.erase(0, 1);
    }
    return trimmed;
}

// The whole text as a finite number, read the same in every locale.
bool ParseNumber(const std::string& text, double& value)
{
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so "12abc" gives 12 with end on the
    // 'a'; requiring end at the end of the text refuses it. It also accepts "inf" and "nan", hence
    // the isfinite test. value is left untouched on failure.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(parsed))
    {
        return false;
    }
    value = parsed;
    return true;
}

// A float attribute other than "value" (colours, volumes, angles); fallback when it is
// missing, and (logged) when it is no number.
float FloatAttribute(const TiXmlElement& element, const char* name, float fallback,
                     const std::string& where)
{
    const char* text = element.Attribute(name);
    if (!text)
    {
        return fallback;
    }
    double value = 0.0;
    // The bound lies just below the largest float. A finite double such as 1e300 passes
    // ParseNumber, but converting it to float would be undefined.
    if (!ParseNumber(Trimmed(text), value) || std::fabs(value) > 3.4e38)
    {
        LogError(where + ": the " + element.ValueStr() + " attribute " + name + " \"" + text +
                 "\" is not a number");
        return fallback;
    }
    return float(value);
}

// A count from the "value" attribute, whole or in exponent form. Negative or unreadable
// counts are 0 (logged); an absent one is 0.
std::uint64_t ReadCount(const TiXmlElement* element, const char* what, const std::string& where)
{
    // A missing element and a missing attribute both end in a silent 0; only text that is present
    // and bad is logged.
    const char* text = element ? element->Attribute("value") : nullptr;
    if (!text)
    {
        return 0;
    }
    double value = 0.0;
    if (!ParseNumber(Trimmed(text), value) || value < 0.0)
    {
        LogError(where + ": the group's " + what + " \"" + text + "\" is not a count; it makes 0");
        return 0;
    }
    // Past the level's cap the value no longer matters; keep it representable.
    constexpr double kLimit = 1e18;
    // Fractions are dropped, so "2.7" gives 2 and "1e3" gives 1000. "1e30" is cut to 1e18, which
    // fits 64 bits; converting a double beyond that range would be undefined.
    return std::uint64_t(std::min(std::floor(value), kLimit));
}

// Divides instead of multiplying to detect overflow before it happens, with a != 0 guarding the
// division. A plain product could wrap to a small number: 2^32 x 2^32 would give 0. A saturated a
// times 0 is still 0.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
    {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return a * b;
}

// Scales the four components to unit length: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6,
// 0.8).
NMath::Quaternion ReadQuaternion(const TiXmlElement& element)
{
    NMath::Quaternion q(ReadXmlFloat(element.FirstChildElement("x")),
                        ReadXmlFloat(element.FirstChildElement("y")),
                        ReadXmlFloat(element.FirstChildElement("z")),
                        ReadXmlFloat(element.FirstChildElement("w"), 1.0f));
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Keeps the division below away from 0. Components around 1e20 overflow when squared, which
    // makes the length infinite, so they end as the identity too.
    if (!std::isfinite(length) || length < 1e-6f)
    {
        return NMath::QuaternionIdentity();
    }
    return NMath::Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}
} // namespace

// Checks the form of the name only, without looking at the disk. Both '/' and '\' count as
// separators, whatever the platform.
bool IsSafeAssetName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
    {
        return false;
    }
    // Catches "C:name" as well as "C:/name".
    if (name.size() >= 2 && name[1] == ':')
    {
        return false;
    }
    // Each component between separators.
    std::size_t start = 0;
    // start may equal the size after a trailing separator: for "a/" it becomes 2, where substr is
    // still allowed and yields an empty part, which passes.
    while (start <= name.size())
    {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Compares the whole component, so "wood/../x" is refused while "a..b" is accepted.
        if (part == "..")
        {
            return false;
        }
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    return true;
}

// TinyXML's GetText gives null unless the element's first child is text, so an element that opens
// with a nested element counts as absent. The text is not trimmed here.
std::optional<std::string> ReadText(const TiXmlElement* element)
{
    if (!element || !element->GetText() || !*element->GetText())
    {
        return std::nullopt;
    }
    return std::string(element->GetText());
}

std::optional<std::string> ReadAssetName(const TiXmlElement* element, const char* what,
                                         const std::string& where)
{
    std::optional<std::string> name = ReadText(element);
    // Absent and refused names look the same to the caller; the log line is the only difference.
    if (name && !IsSafeAssetName(*name))
    {
        LogError(where + ": the " + what + " name \"" + *name +
                 "\" is refused (an asset name may not be absolute or hold \"..\")");
        return std::nullopt;
    }
    return name;
}

std::uint32_t PackChannel(float channel)
{
    if (channel >= 1.0f)
    {
        return 255;
    }
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // at 0 and never reaches the conversion.
    if (!(channel > 0.0f))
    {
        return 0;
    }
    // Adding 0.5 before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return std::uint32_t(std::trunc(channel * 255.0f + 0.5f));
}

bool ReadObjectRecord(const TiXmlElement& element, SObjectRecord& record, const std::string& where)
{
    // Clears whatever an earlier read left, so a reused record cannot carry over optional fields.
    // This happens even when the result is false.
    record = SObjectRecord();
    const std::optional<std::string> type = ReadText(element.FirstChildElement("Type"));
    if (!type)
    {
        LogError(where + ": an Object without a Type is skipped");
        return false;
    }
    record.Type = *type;
    record.Texture = ReadAssetName(element.FirstChildElement("Texture"), "texture", where);
    // Three outcomes: unset when the element is absent or empty, true for "true" in any case,
    // false for any other text, "1" included.
    if (const std::optional<std::string> paintable =
            ReadText(element.FirstChildElement("Paintable")))
    {
        record.Paintable = ToLowerCopy(*paintable) == "true";
    }
    if (const TiXmlElement* sound = element.FirstChildElement("AmbientSound"))
    {
        // The volume is read only along with a usable name; a refused one leaves the object
        // without ambient sound.
        if (const std::optional<std::string> name = ReadAssetName(sound, "sound", where))
        {
            record.HasAmbientSound = true;
            record.AmbientSound = *name;
            record.AmbientVolume = FloatAttribute(*sound, "volume", 1.0f, where);
        }
    }
    // Packed with alpha in the top byte, then red, green and blue: a=1, r=1, g=0.5, b=0 gives
    // 0xFFFF8000. Without the element Color stays unset, which differs from an element without
    // attributes, 0xFFFFFFFF.
    if (const TiXmlElement* color = element.FirstChildElement("Color"))
    {
        // A channel without a number is 1: the untinted colour.
        record.Color = PackChannel(FloatAttribute(*color, "a", 1.0f, where)) << 24 |
                       PackChannel(FloatAttribute(*color, "r", 1.0f, where)) << 16 |
                       PackChannel(FloatAttribute(*color, "g", 1.0f, where)) << 8 |
                       PackChannel(FloatAttribute(*color, "b", 1.0f, where));
    }
    if (const TiXmlElement* position = element.FirstChildElement("Position"))
    {
        record.Position = ReadXmlVector(position);
    }
    if (const TiXmlElement* velocity = element.FirstChildElement("Velocity"))
    {
        record.Velocity = ReadXmlVector(velocity);
    }
    if (const TiXmlElement* rotation = element.FirstChildElement("Rotation"))
    {
        record.Rotation = ReadQuaternion(*rotation);
    }
    // Null when absent. The pointer is borrowed, so the document has to outlive any use of it.
    record.Behavior = element.FirstChildElement("Behavior");
    return true;
}

SSpawnPointRecord ReadSpawnPointRecord(const TiXmlElement& element, const std::string& where)
{
    SSpawnPointRecord record;
    // Unlike the element names in VisitLevelElements, this text is compared with its case:
    // "player" leaves Kind at None.
    const std::string type = ReadText(element.FirstChildElement("Type")).value_or("");
    record.Position = ReadXmlVector(element.FirstChildElement("Position"));
    if (type == "Player")
    {
        record.Kind = SSpawnPointRecord::Player;
        record.Facing = ReadXmlVector(element.FirstChildElement("Facing"));
        if (const TiXmlElement* camera = element.FirstChildElement("CameraFacing"))
        {
            record.Pitch = FloatAttribute(*camera, "pitch", 0.0f, where) * kDegreesToRadians;
            record.Yaw = FloatAttribute(*camera, "yaw", 0.0f, where) * kDegreesToRadians;
            record.Roll = FloatAttribute(*camera, "roll", 0.0f, where) * kDegreesToRadians;
        }
    }
    else if (type == "Continuous")
    {
        record.Kind = SSpawnPointRecord::Continuous;
        record.SpawnRate = ReadXmlFloat(element.FirstChildElement("SpawnRate"));
        record.MaxConcurrent = ReadXmlInt(element.FirstChildElement("MaxConcurrent"));
        record.MaxSpawn = ReadXmlInt(element.FirstChildElement("MaxSpawn"));
        // Keeps document order and duplicates, so a name given twice is in the list twice.
        for (const TiXmlElement* name = element.FirstChildElement("SpawnObject"); name;
             name = name->NextSiblingElement("SpawnObject"))
        {
            if (const std::optional<std::string> text = ReadText(name))
            {
                record.SpawnObjects.push_back(*text);
            }
            else
            {
                LogError(where + ": an empty SpawnObject is left out");
            }
        }
    }
    return record;
}

SCheckPointRecord ReadCheckPointRecord(const TiXmlElement& element)
{
    SCheckPointRecord record;
    // Presence alone decides; the element's text is not looked at.
    record.First = element.FirstChildElement("First") != nullptr;
    record.Position = ReadXmlVector(element.FirstChildElement("Position"));
    record.LookAt = ReadXmlVector(element.FirstChildElement("LookAt"));
    return record;
}

SLightRecord ReadLightRecord(const TiXmlElement& element)
{
    SLightRecord record;
    // The default of -1 makes a light without an Index fail SLightRecord::IsValid, which accepts 0
    // to 4.
    record.Index = ReadXmlInt(element.FirstChildElement("Index"), -1);
    record.Position = ReadXmlVector(element.FirstChildElement("Position"));
    return record;
}

SDeathSphereRecord ReadDeathSphereRecord(const TiXmlElement& element)
{
    SDeathSphereRecord record;
    record.Centre = ReadXmlVector(element.FirstChildElement("Center"));
    record.Radius = ReadXmlFloat(element.FirstChildElement("Radius"));
    return record;
}

std::optional<std::vector<std::string>> ReadSkyboxRecord(const TiXmlElement& element,
                                                         const std::string& where)
{
    // This order is the order of the returned names, which carry no label of their own, so
    // changing it moves pictures to other sides.
    static const char* const kSides[] = {"LeftTexture", "FrontTexture",  "RightTexture",
                                         "BackTexture", "BottomTexture", "TopTexture"};
    std::vector<std::string> names;
    for (const char* side : kSides)
    {
        const std::optional<std::string> name =
            ReadAssetName(element.FirstChildElement(side), "skybox texture", where);
        // All six or nothing: the first unusable side ends the read and drops the names gathered
        // so far. A refused name is logged twice, by ReadAssetName and here.
        if (!name)
        {
            LogError(where + ": the Skybox has no usable " + side + "; the level keeps its sky");
            return std::nullopt;
        }
        names.push_back(*name);
    }
    return names;
}

std::vector<std::string> ReadMusicRecord(const TiXmlElement& element, const std::string& where)
{
    std::vector<std::string> songs;
    for (const TiXmlElement* song = element.FirstChildElement("Song"); song;
         song = song->NextSiblingElement("Song"))
    {
        if (const std::optional<std::string> name = ReadAssetName(song, "song", where))
        {
            songs.push_back(*name);
        }
    }
    return songs;
}

std::optional<std::int32_t> ReadModeRecord(const TiXmlElement& element)
{
    // An empty element becomes "", which matches neither mode and ends as nullopt.
    const std::string mode = ToLowerCopy(ReadText(&element).value_or(""));
    if (mode == "elimination")
    {
        return 0;
    }
    if (mode == "head_to_goal")
    {
        return 1;
    }
    return std::nullopt;
}

std::optional<float> ReadTimeLimitRecord(const TiXmlElement& element)
{
    const float seconds = ReadXmlFloat(&element);
    // The negated comparison also refuses NaN; infinity is above 0 and needs the second test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
    {
        return std::nullopt;
    }
    return seconds;
}

// Saturating keeps a huge grid above any cap it is compared with, where a wrapped product might
// slip below it. A grid of 10 x 20 x 5 gives 1000, and one with a count of 0 gives 0.
std::uint64_t SGroupRecord::Total() const
{
    if (Kind == Line)
    {
        return Count;
    }
    if (Kind == Grid)
    {
        return SaturatingProduct(SaturatingProduct(CountX, CountY), CountZ);
    }
    return 0;
}

SGroupRecord ReadGroupRecord(const TiXmlElement& element, const std::string& where)
{
    SGroupRecord record;
    const std::string kind = ReadText(element.FirstChildElement("Type")).value_or("");
    // Returning before Kind is set leaves it at None, for which Total() is 0.
    if (kind != "SLine" && kind != "Grid")
    {
        return record;
    }
    const TiXmlElement* object = element.FirstChildElement("Object");
    const std::optional<std::string> type =
        object ? ReadText(object->FirstChildElement("Type")) : std::nullopt;
    // Past this test object cannot be null, because type only has a value when the element was
    // found.
    if (!type)
    {
        LogError(where + ": a Group without an Object Type is skipped");
        return record;
    }
    record.Kind = kind == "SLine" ? SGroupRecord::Line : SGroupRecord::Grid;
    record.Type = *type;
    record.Position = ReadXmlVector(object->FirstChildElement("Position"));
    record.Velocity = ReadXmlVector(object->FirstChildElement("Velocity"));
    const auto value = [&element](const char* name)
    { return ReadXmlFloat(element.FirstChildElement(name)); };
    record.PositionStep =
        NMath::Vector3(value("PosDeltaX"), value("PosDeltaY"), value("PosDeltaZ"));
    record.VelocityStep =
        NMath::Vector3(value("VelDeltaX"), value("VelDeltaY"), value("VelDeltaZ"));
    const auto count = [&element, &where](const char* name)
    { return ReadCount(element.FirstChildElement(name), name, where); };
    // Only the counts of the group's own kind are read; the others stay 0, and Total() looks at
    // the same ones.
    if (record.Kind == SGroupRecord::Line)
    {
        record.Count = count("ObjectCount");
    }
    else
    {
        record.CountX = count("ObjectCountX");
        record.CountY = count("ObjectCountY");
        record.CountZ = count("ObjectCountZ");
    }
    return record;
}

std::string ReadLevelNameRecord(const TiXmlElement& root)
{
    // Case is kept here; lower-casing is left to CLevelManager::RegisterLevel.
    return ReadText(root.FirstChildElement("LevelName")).value_or("");
}

void VisitLevelElements(const TiXmlElement& root, ILevelElements& elements)
{
    for (const TiXmlElement* child = root.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // Only the names of the root's children are matched in any case. The readers look up
        // nested elements with FirstChildElement, which is case-sensitive.
        const std::string name = ToLowerCopy(child->ValueStr());
        if (name == "object")
        {
            elements.OnObject(*child);
        }
        else if (name == "spawnpoint")
        {
            elements.OnSpawnPoint(*child);
        }
        else if (name == "music")
        {
            elements.OnMusic(*child);
        }
        else if (name == "deathsphere")
        {
            elements.OnDeathSphere(*child);
        }
        else if (name == "light")
        {
            elements.OnLight(*child);
        }
        else if (name == "checkpoint")
        {
            elements.OnCheckPoint(*child);
        }
        else if (name == "mode")
        {
            elements.OnMode(*child);
        }
        else if (name == "timelimit")
        {
            elements.OnTimeLimit(*child);
        }
        else if (name == "skybox")
        {
            elements.OnSkybox(*child);
        }
    }
    // A "Group" matches no branch above, so it is not handled twice. Even a group at the top of
    // the file is visited after the last object, so code that counts objects against a cap meets
    // the single ones first.
    for (const TiXmlElement* group = root.FirstChildElement("Group"); group;
         group = group->NextSiblingElement("Group"))
    {
        elements.OnGroup(*group);
    }
}
} // namespace NLevel
