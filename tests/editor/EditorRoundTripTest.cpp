// Every level the game ships, opened in the editor, edited, saved and loaded again, is the
// level that was edited: the same objects in the same places and rotations (compared as
// rotations) with their textures, paint, sounds and behaviours, the same spawn points,
// checkpoints, lights, music and sky; and saved again it writes the same file.

#include "editor/BehaviorWriters.h"
#include "editor/EditorTestSupport.h"
#include "game/EditorComponent.h"
#include "sound/SoundComponent.h"
#include "support/MathExpect.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
struct SObjectState
{
    std::string Base;
    NMath::Vector3 Position;
    NMath::Matrix Rotation;
    std::string Texture;
    bool Paintable = false;
    std::string Sound;
    float Volume = 0.0f;
    std::string Behaviors;
};

struct SLevelState
{
    std::vector<SObjectState> Objects;
    std::vector<std::string> CheckPoints;
    std::vector<std::string> SpawnPoints;
    std::vector<std::string> Songs;
    std::vector<std::string> Skybox;
    std::array<NMath::Vector4, 5> Lights{};
    std::int32_t Mode = 0;
};

std::string Text(const NMath::Vector3& v)
{
    // Rounded to what the file keeps.
    char text[96];
    std::snprintf(text, sizeof(text), "(%.3f, %.3f, %.3f)", double(v.x), double(v.y), double(v.z));
    return text;
}

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

class EditorRoundTripTest : public EditorTest
{
protected:
    std::string Saved(const std::string& file) const
    {
        std::ifstream in(Folder.Path() / kLevelFolder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool IsMarker(const CGameObject& object) const
    {
        const NLevel::SEditorMarkers& markers = Editor->GetMarkers();
        const std::int32_t id = object.GetId();
        const auto in = [id](const auto& ids)
        { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        return in(markers.LightMarkerIds) || in(markers.SpawnMarkerIds) ||
               in(markers.DummySpawnMarkers);
    }

    // What a save should keep of the current level, read while the editor is on.
    SLevelState Snapshot() const
    {
        SLevelState state;
        const CLevel& level = *Levels.GetCurrentLevel();
        for (const CGameObject* object : level.GetObjects())
        {
            const std::string base = CGameObject::GetBaseName(*object);
            const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
            if (IsMarker(*object) || level.FindCheckPoint(object) || !mesh ||
                base == "spawnpoint" || base == "creditscrawl")
            {
                continue;
            }
            SObjectState entry;
            entry.Base = base;
            entry.Position = PositionOf(object);
            entry.Rotation = object->Get<NObject::TransformComponent>()->GetMatrix();
            // The rotation alone (a pose put back from a matrix keeps its translation row).
            entry.Rotation.m[3][0] = entry.Rotation.m[3][1] = entry.Rotation.m[3][2] = 0.0f;
            entry.Texture = mesh->GetTextureName();
            entry.Paintable = mesh->IsPaintable();
            if (const auto* sound = object->Get<NObject::CSoundComponent>())
            {
                entry.Sound = sound->GetAmbientName();
                entry.Volume = sound->GetAmbientVolume();
            }
            if (const auto* editor = object->Get<NObject::CEditorComponent>())
            {
                TiXmlElement behavior("Behavior");
                NEditor::WriteBehaviors(*editor, behavior);
                // An object made in the editor has no record; one read back has an empty one.
                entry.Behaviors = behavior.FirstChildElement() ? Print(behavior) : "";
            }
            state.Objects.push_back(entry);
        }
        for (const auto& checkPoint : level.GetCheckPoints())
        {
            state.CheckPoints.push_back(Text(checkPoint->Position) + Text(checkPoint->LookAt) +
                                        (checkPoint->First ? " first" : ""));
        }
        // The spawn points as the markers and copies stand for them.
        for (const CGameObject* object : level.GetObjects())
        {
            const NLevel::SEditorMarkers& markers = Editor->GetMarkers();
            if (std::find(markers.SpawnMarkerIds.begin(), markers.SpawnMarkerIds.end(),
                          object->GetId()) == markers.SpawnMarkerIds.end())
            {
                continue;
            }
            std::string entry = CGameObject::GetBaseName(*object) + Text(PositionOf(object));
            const auto copy = markers.SpawnPointCopies.find(object->GetId());
            if (copy != markers.SpawnPointCopies.end())
            {
                entry += " rate " + std::to_string(copy->second->SpawnRate) + " max " +
                         std::to_string(copy->second->MaxConcurrent) + "/" +
                         std::to_string(copy->second->MaxSpawn);
                for (const std::string& name : copy->second->SpawnObjectNames)
                {
                    entry += " " + name;
                }
            }
            else
            {
                entry += " facing " + Text(NObject::TransformHelpers::GetAxisZ(
                                          *object->Get<NObject::TransformComponent>()));
            }
            state.SpawnPoints.push_back(entry);
        }
        state.Songs = level.GetSongs();
        state.Skybox = level.GetSkyboxTextures();
        state.Lights = Graphics->Lights;
        state.Mode = level.ModeNumber;
        return state;
    }

    static void ExpectSame(const SLevelState& a, const SLevelState& b)
    {
        ASSERT_EQ(a.Objects.size(), b.Objects.size());
        for (std::size_t i = 0; i < a.Objects.size(); ++i)
        {
            const SObjectState& x = a.Objects[i];
            const SObjectState& y = b.Objects[i];
            SCOPED_TRACE(std::to_string(i) + " " + x.Base);
            EXPECT_EQ(x.Base, y.Base);
            ExpectNear(x.Position, y.Position, 1e-4f);
            // The same rotation: a quaternion's sign may differ, the matrix may not.
            ExpectNear(x.Rotation, y.Rotation, 2e-5f);
            EXPECT_EQ(x.Texture, y.Texture);
            EXPECT_EQ(x.Paintable, y.Paintable);
            EXPECT_EQ(x.Sound, y.Sound);
            EXPECT_FLOAT_EQ(x.Volume, y.Volume);
            EXPECT_EQ(x.Behaviors, y.Behaviors);
        }
        EXPECT_EQ(a.CheckPoints, b.CheckPoints);
        EXPECT_EQ(a.SpawnPoints, b.SpawnPoints);
        EXPECT_EQ(a.Songs, b.Songs);
        EXPECT_EQ(a.Skybox, b.Skybox);
        for (std::size_t i = 0; i < a.Lights.size(); ++i)
        {
            ExpectNear({a.Lights[i].x, a.Lights[i].y, a.Lights[i].z},
                       {b.Lights[i].x, b.Lights[i].y, b.Lights[i].z}, 1e-4f);
        }
        EXPECT_EQ(a.Mode, b.Mode);
    }

    // What a level designer does: move and turn the first ordinary object, move a light,
    // add a crate at the camera.
    void Edit()
    {
        CLevel* level = Levels.GetCurrentLevel();
        for (CGameObject* object : level->GetObjects())
        {
            if (!IsMarker(*object) && !level->FindCheckPoint(object) &&
                NObject::CMeshComponent::Of(*object) &&
                CGameObject::GetBaseName(*object) != "creditscrawl")
            {
                Editor->Select(*object);
                break;
            }
        }
        Editor->MoveSelection({1.5f, -2.0f, 3.25f});
        Editor->RotateSelection(0.0f, 0.3f, 0.0f, false);
        Editor->ClearSelection();
        Editor->Select(*ObjectById(Editor->GetMarkers().LightMarkerIds[2]));
        Editor->MoveSelection({0.0f, 4.0f, 0.0f});
        Editor->ClearSelection();
        Graphics->GetCamera().SetPosition({12.7f, 3.2f, -6.9f});
        ASSERT_TRUE(Editor->CreateObjectAtCamera("crate"));
    }
};
} // namespace

TEST_F(EditorRoundTripTest, EveryShippedLevelLoadsBackAsItWasEdited)
{
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(KOV_SOURCE_DIR) / "data" / "Game Data" / "Level Definitions";
    for (const fs::directory_entry& file : fs::directory_iterator(shipped))
    {
        fs::copy_file(file.path(), Folder.Path() / kLevelFolder / file.path().filename());
    }
    ASSERT_TRUE(Levels.LoadLevelList());
    const std::vector<std::string> names = Levels.GetLevelNames();
    ASSERT_GE(names.size(), 7u);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Levels.LoadLevel(name));
        Editor->Enable();
        Edit();
        const SLevelState edited = Snapshot();
        ASSERT_FALSE(edited.Objects.empty());
        NLevel::SaveLevelDefinition(Editor->GetMarkers(), "roundtrip");
        Editor->Disable();
        Frame();

        ASSERT_TRUE(Levels.LoadLevel("roundtrip"));
        Editor->Enable();
        ExpectSame(edited, Snapshot());
        // The level read back, saved and read again, saves to the same file (the first save
        // had the new crate after the markers; from then on the order stays).
        NLevel::SaveLevelDefinition(Editor->GetMarkers(), "roundtrip2");
        Editor->Disable();
        Frame();
        ASSERT_TRUE(Levels.LoadLevel("roundtrip2"));
        Editor->Enable();
        NLevel::SaveLevelDefinition(Editor->GetMarkers(), "roundtrip3");
        std::string third = Saved("roundtrip3.xml");
        const std::string from = "<LevelName>roundtrip3</LevelName>";
        ASSERT_NE(third.find(from), std::string::npos);
        third.replace(third.find(from), from.size(), "<LevelName>roundtrip2</LevelName>");
        EXPECT_EQ(third, Saved("roundtrip2.xml"));
        Editor->Disable();
        Frame();
    }
}
