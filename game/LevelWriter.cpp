/*
 * Turns the running level into an XML tree and puts that tree on disk in one step.
 * SaveLevelDefinition settles the name and path, adds the level-wide settings, then sorts each
 * object into a light, spawn point, checkpoint, ordinary object or nothing. The small Add helpers
 * build the nested elements, and WriteDocument prints the finished tree to a temporary file and
 * renames it. The level is registered only after that succeeds. The one piece of shared state is
 * the behaviour writer, which must be installed before a save for behaviours to be included.
 */
#include "game/LevelWriter.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "game/EditorComponent.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/SpawnPoints.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "platform/Paths.h"
#include "sound/SoundComponent.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace NLevel
{
namespace
{
// Empty until SetBehaviorElementWriter is called; WriteObjectElement tests it before each use,
// because calling an empty std::function throws.
BehaviorElementWriter g_BehaviorWriter;

// TinyXML inserts a copy of the element, so the returned pointer is to the copy the parent owns.
// It stays valid only as long as the parent does and must not be deleted.
TiXmlElement* AddElement(TiXmlNode& parent, const char* name)
{
    return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void AddText(TiXmlNode& parent, const char* name, const std::string& text)
{
    AddElement(parent, name)->InsertEndChild(TiXmlText(text.c_str()));
}

// The number goes into a "value" attribute rather than into text: 2.5 under the name "Radius"
// gives a Radius element with value="2.500000".
void AddValue(TiXmlNode& parent, const char* name, float value)
{
    AddElement(parent, name)->SetAttribute("value", FormatFloat(value).c_str());
}

void AddIntValue(TiXmlNode& parent, const char* name, int value)
{
    AddElement(parent, name)->SetAttribute("value", std::to_string(value).c_str());
}

void AddVector(TiXmlNode& parent, const char* name, const NMath::Vector3& vector)
{
    TiXmlElement* element = AddElement(parent, name);
    AddValue(*element, "x", vector.x);
    AddValue(*element, "y", vector.y);
    AddValue(*element, "z", vector.z);
}

// An object without a transform counts as standing at the origin, so callers can write a Position
// in every case.
NMath::Vector3 PositionOf(const NObject::CGameObject& object)
{
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3(0.0f, 0.0f, 0.0f);
}

void WriteObjectElement(TiXmlNode& root, const NObject::CGameObject& object,
                        const NObject::CMeshComponent& mesh)
{
    TiXmlElement* element = AddElement(root, "Object");
    AddText(*element, "Type", NObject::CGameObject::GetBaseName(object));
    // An empty element would read as a texture without a name.
    if (!mesh.GetTextureName().empty())
    {
        AddText(*element, "Texture", mesh.GetTextureName());
    }
    AddText(*element, "Paintable", mesh.IsPaintable() ? "true" : "false");
    if (const NObject::CSoundComponent* sound = object.Get<NObject::CSoundComponent>())
    {
        if (!sound->GetAmbientName().empty())
        {
            TiXmlElement* ambient = AddElement(*element, "AmbientSound");
            ambient->SetAttribute("volume", FormatFloat(sound->GetAmbientVolume()).c_str());
            ambient->InsertEndChild(TiXmlText(sound->GetAmbientName().c_str()));
        }
    }
    AddVector(*element, "Position", PositionOf(object));
    // Unlike Position, which falls back to the origin, Rotation is left out altogether when there
    // is no transform.
    if (const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>())
    {
        // The rotation is taken from the transform's matrix and stored as a quaternion, one child
        // element per component, with w first.
        const NMath::Quaternion q = NMath::QuaternionRotationMatrix(transform->GetMatrix());
        TiXmlElement* rotation = AddElement(*element, "Rotation");
        AddValue(*rotation, "w", q.w);
        AddValue(*rotation, "x", q.x);
        AddValue(*rotation, "y", q.y);
        AddValue(*rotation, "z", q.z);
    }
    const NObject::CEditorComponent* editor = object.Get<NObject::CEditorComponent>();
    if (editor && g_BehaviorWriter)
    {
        // Built on the stack and attached only if the writer added a child, so a component that
        // records nothing leaves no empty Behavior element. The insertion copies it, so the local
        // one may go out of scope.
        TiXmlElement behavior("Behavior");
        g_BehaviorWriter(*editor, behavior);
        if (behavior.FirstChildElement())
        {
            element->InsertEndChild(behavior);
        }
    }
}

bool WriteDocument(const TiXmlDocument& document, const std::string& path)
{
    // The whole text is printed into memory first, so its full size is known and can be compared
    // with what fwrite reports.
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document.Accept(&printer);
    const std::filesystem::path resolved = NPlatform::ResolvePath(path);
    // Written beside the level and moved over it only when complete, so that a full disk or
    // a failed write never leaves the saved level cut short.
    std::filesystem::path partial = resolved;
    // The suffix is added after the extension, "arena.xml" becoming "arena.xml.saving". Staying in
    // the same folder keeps the rename within one file system.
    partial += ".saving";
    std::FILE* file = std::fopen(partial.string().c_str(), "w");
    if (!file)
    {
        return false;
    }
    const std::size_t size = printer.Size();
    // From here each call stands to the left of "|| failed", so it runs even after an earlier
    // failure. Swapping the operands would let short-circuiting skip fclose and leak the file.
    bool failed = std::fwrite(printer.CStr(), 1, size, file) != size;
    failed = std::fflush(file) != 0 || failed;
    failed = std::ferror(file) != 0 || failed;
    // fflush only hands the data to the system; fsync asks for it to reach the disk before the
    // rename replaces the old level.
    failed = ::fsync(::fileno(file)) != 0 || failed;
    failed = std::fclose(file) != 0 || failed;
    std::error_code error;
    if (!failed)
    {
        std::filesystem::rename(partial, resolved, error);
        failed = bool(error);
    }
    if (failed)
    {
        // Removing the leftover reuses the error code, which is harmless because the outcome is
        // already held in failed.
        std::filesystem::remove(partial, error);
    }
    return !failed;
}
} // namespace

void SetBehaviorElementWriter(BehaviorElementWriter writer)
{
    g_BehaviorWriter = std::move(writer);
}

// to_chars ignores the locale, so the decimal separator is a point everywhere. The largest float
// needs 39 digits, a point, six decimals and perhaps a sign, 47 characters in all, which fits the
// buffer. The text has no terminating zero, hence the string built from a pointer pair.
std::string FormatFloat(float value)
{
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof(text), double(value), std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string("0.000000");
}

TiXmlElement WriteCheckPointElement(const CCheckPoint& checkPoint)
{
    TiXmlElement element("CheckPoint");
    // An empty element serves as the flag: First is present for the first checkpoint and absent
    // for the others.
    if (checkPoint.First)
    {
        AddElement(element, "First");
    }
    AddVector(element, "Position", checkPoint.Position);
    AddVector(element, "LookAt", checkPoint.LookAt);
    return element;
}

TiXmlElement WritePlayerSpawnPointElement(const NObject::CGameObject& marker)
{
    TiXmlElement element("SpawnPoint");
    AddText(element, "Type", "Player");
    AddVector(element, "Position", PositionOf(marker));
    const NObject::TransformComponent* transform = marker.Get<NObject::TransformComponent>();
    // Facing is the marker's z axis as a direction, not a set of angles; without a transform it is
    // plain +z.
    AddVector(element, "Facing",
              transform ? NObject::TransformHelpers::GetAxisZ(*transform)
                        : NMath::Vector3(0.0f, 0.0f, 1.0f));
    return element;
}

std::unique_ptr<TiXmlElement> WriteContinuousSpawnPointElement(const NObject::CGameObject& marker,
                                                               const SEditorMarkers& editor)
{
    // Only the position comes from the marker, so moving it in the editor moves the spawn point.
    // The rates, limits and object names come from the editable copy stored under the marker's id.
    const auto found = editor.SpawnPointCopies.find(marker.GetId());
    if (found == editor.SpawnPointCopies.end() || !found->second)
    {
        return nullptr;
    }
    const CContinuousSpawnPoint& spawnPoint = *found->second;
    auto element = std::make_unique<TiXmlElement>("SpawnPoint");
    AddText(*element, "Type", "Continuous");
    AddVector(*element, "Position", PositionOf(marker));
    AddValue(*element, "SpawnRate", spawnPoint.SpawnRate);
    AddIntValue(*element, "MaxConcurrent", spawnPoint.MaxConcurrent);
    AddIntValue(*element, "MaxSpawn", spawnPoint.MaxSpawn);
    for (const std::string& name : spawnPoint.SpawnObjectNames)
    {
        AddText(*element, "SpawnObject", name);
    }
    return element;
}

void SaveLevelDefinition(const SEditorMarkers& editor, const std::string& name)
{
    CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
    if (!level)
    {
        LogError("Level " + name + " Could not be saved: no level is loaded");
        return;
    }
    // A name of only spaces is no name: the current level's.
    const bool unnamed = name.find_first_not_of(' ') == std::string::npos;
    const std::string levelName = unnamed ? level->GetName() : name;
    // The name becomes a file name in the level folder, and nothing else.
    if (levelName.empty() || levelName.find_first_of("/\\:") != std::string::npos ||
        levelName.find("..") != std::string::npos)
    {
        LogError("Level " + levelName + " Could not be saved: a level name may not hold a path");
        return;
    }
    // A level is known by its name, not its file: a name already registered (the current
    // level's among them) goes back into the file registered for it, whatever that file's
    // case, so no second file of that name appears beside it. A new name makes a new file.
    std::string path = g_pLevelManager->GetLevelPath(levelName);
    // An empty path means the name is not registered: a new level "Arena" gets "Arena.xml" in the
    // level folder.
    if (path.empty())
    {
        path = std::string(CLevelManager::kLevelFolder) + levelName + ".xml";
    }

    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("", "", ""));
    TiXmlElement* root = AddElement(document, "Level");
    AddText(*root, "LevelName", levelName);
    if (!level->GetSongs().empty())
    {
        TiXmlElement* music = AddElement(*root, "Music");
        for (const std::string& song : level->GetSongs())
        {
            AddText(*music, "Song", song);
        }
    }
    const std::vector<std::string>& skybox = level->GetSkyboxTextures();
    // The side names below are matched to the textures by index, so any count other than six
    // writes no Skybox at all.
    if (skybox.size() == 6)
    {
        TiXmlElement* element = AddElement(*root, "Skybox");
        const char* const sides[] = {"LeftTexture", "FrontTexture",  "RightTexture",
                                     "BackTexture", "BottomTexture", "TopTexture"};
        for (std::size_t i = 0; i < 6; ++i)
        {
            AddText(*element, sides[i], skybox[i]);
        }
    }
    // Without "Mode" a level reads back as head to goal.
    if (level->ModeNumber == 0)
    {
        AddText(*root, "Mode", "elimination");
    }
    // Zero or a negative value means no limit, and the element is left out.
    if (level->TimeLimit > 0.0f)
    {
        AddValue(*root, "TimeLimit", level->TimeLimit);
    }

    // The tests run from special to ordinary and the first match ends the turn with continue, so a
    // marker that also has a mesh is not written a second time as an Object.
    for (const NObject::CGameObject* object : level->GetObjects())
    {
        const std::int32_t id = object->GetId();
        const auto light =
            std::find(editor.LightMarkerIds.begin(), editor.LightMarkerIds.end(), id);
        // Unused light slots hold 0, so an object with id 0 must not match one. The slot number
        // becomes the Index: a marker in the third slot is written as 2.
        if (id != 0 && light != editor.LightMarkerIds.end())
        {
            TiXmlElement* element = AddElement(*root, "Light");
            AddIntValue(*element, "Index", int(light - editor.LightMarkerIds.begin()));
            AddVector(*element, "Position", PositionOf(*object));
            continue;
        }
        if (std::find(editor.SpawnMarkerIds.begin(), editor.SpawnMarkerIds.end(), id) !=
            editor.SpawnMarkerIds.end())
        {
            const std::string base = NObject::CGameObject::GetBaseName(*object);
            if (base == "playerspawnpoint")
            {
                root->InsertEndChild(WritePlayerSpawnPointElement(*object));
            }
            else if (base == "continuousspawnpoint")
            {
                if (const auto element = WriteContinuousSpawnPointElement(*object, editor))
                {
                    root->InsertEndChild(*element);
                }
            }
            // Reached even when nothing was written, as for a continuous spawn point without a
            // copy, so the marker never falls through to the Object case.
            continue;
        }
        if (const CCheckPoint* checkPoint = level->FindCheckPoint(object))
        {
            root->InsertEndChild(WriteCheckPointElement(*checkPoint));
            continue;
        }
        const std::string base = NObject::CGameObject::GetBaseName(*object);
        const bool dummy =
            std::find(editor.DummySpawnMarkers.begin(), editor.DummySpawnMarkers.end(), id) !=
            editor.DummySpawnMarkers.end();
        const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        if (dummy || base == "spawnpoint" || base == "creditscrawl" || !mesh)
        {
            continue;
        }
        WriteObjectElement(*root, *object, *mesh);
    }

    // The sphere covers the level's full object list, including those skipped above. The running
    // level takes the same sphere, so play and file agree.
    const Physics_::Sphere sphere = ComputeLevelBoundingSphere(level->GetObjects());
    level->SetDeathSphere(sphere.GetCenter(), sphere.GetRadius());
    TiXmlElement* death = AddElement(*root, "DeathSphere");
    AddVector(*death, "Center", sphere.GetCenter());
    AddValue(*death, "Radius", sphere.GetRadius());

    if (!WriteDocument(document, path))
    {
        LogError("Level " + levelName + " Could not be saved");
        return;
    }
    // Registering comes last, so the level list does not gain an entry for a file that failed to
    // be written.
    g_pLevelManager->RegisterLevel(path, levelName);
}
} // namespace NLevel
