/*
 * Switches the running level between play and editing and keeps the set of selected objects.
 * Enable puts marker objects where the lights and spawn points are and returns objects to their
 * start poses; Disable takes the markers away, stores the poses as edited and puts the player
 * where the camera is. Both go through ToggleCursorMode to swap the play camera for the free one.
 * Markers_ and Selection_ hold object ids, not pointers, so an object that has died is noticed
 * when its id is looked up.
 */
#include "editor/Editor.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/ReportHelpers.h"
#include "editor/BehaviorWriters.h"
#include "game/EditorComponent.h"
#include "game/GameHost.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/Session.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/MotionComponent.h"

#include <algorithm>
#include <array>

namespace
{
// Base names of the objects shown only while editing. The array size is spelled out, so a new name
// needs the 8 raised as well.
constexpr std::array<const char*, 8> kHelperNames = {
    "deathplane8x8",     "deathplane16x16",     "deathplane32x32",     "tooltip",
    "collisionplane8x8", "collisionplane16x16", "collisionplane32x32", "dummyobject"};

// False means there was nothing to switch: a null object or one without a graphics component. Only
// ToggleCursorMode looks at the result, for the mouse pointer.
bool SetGraphicsVisible(NObject::CGameObject* object, bool visible)
{
    NObject::CGraphicsComponent* graphics =
        object ? object->Get<NObject::CGraphicsComponent>() : nullptr;
    if (!graphics)
    {
        return false;
    }
    graphics->SetVisible(visible);
    return true;
}

CLevel* CurrentLevel()
{
    return g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
}

// A registered marker at the position, added to the level; null (the factory's message)
// when its definition is missing.
NObject::CGameObject* PlaceMarker(CLevel& level, const char* definition,
                                  const NMath::Vector3& position)
{
    NObject::CGameObject* marker =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(definition) : nullptr;
    if (!marker)
    {
        return nullptr;
    }
    // A marker without a transform is still added, just not moved to the position.
    if (NObject::TransformComponent* transform = marker->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(position);
    }
    level.AddObject(marker);
    return marker;
}
} // namespace

CEditor::CEditor()
{
    // Saves write behaviours through the editor's writers.
    NLevel::SetBehaviorElementWriter(&NEditor::WriteBehaviors);
}

CEditor::~CEditor()
{
    // The writer is set for the whole program, not per editor, so destroying one editor clears it
    // for any other.
    NLevel::SetBehaviorElementWriter(nullptr);
}

IGameHost& CEditor::Host() const
{
    // The null host keeps the returned reference valid while no host is set, so callers need no
    // test.
    return Host_ ? *Host_ : NullGameHost();
}

bool CEditor::IsEnabled() const
{
    return g_Settings.bEditorMode;
}

bool CEditor::IsLightMarker(std::int32_t id) const
{
    // Enable stores 0 for a light whose marker could not be placed, so 0 must not match such a
    // slot.
    return id != 0 && std::find(Markers_.LightMarkerIds.begin(), Markers_.LightMarkerIds.end(),
                                id) != Markers_.LightMarkerIds.end();
}

bool CEditor::IsSpawnMarker(std::int32_t id) const
{
    // No test for 0 is needed: Enable adds an id to this list only once the marker exists.
    return std::find(Markers_.SpawnMarkerIds.begin(), Markers_.SpawnMarkerIds.end(), id) !=
           Markers_.SpawnMarkerIds.end();
}

void CEditor::Enable()
{
    g_Settings.bEditorMode = true;
    ConsolePrint("Editor enabled");
    // Toggled only when the play camera is on; an unconditional toggle would make a second Enable
    // switch back to it.
    if (g_Settings.bPlayCamera)
    {
        ToggleCursorMode();
    }
    AutoSaveTimer_ = 0.0f;
    // A second Enable without a Disable would leave the first markers behind.
    RemoveMarkers();
    CLevel* level = CurrentLevel();
    // Without a level the editor mode and the cursor are already switched; only the markers and
    // poses are skipped.
    if (!level)
    {
        return;
    }
    // Slot i belongs to light i, so a failed marker leaves a 0 in its slot and does not shift the
    // later ones. Without graphics the markers go to the origin.
    for (std::size_t i = 0; i < Markers_.LightMarkerIds.size(); ++i)
    {
        const NMath::Vector4 light =
            g_pGraphics ? g_pGraphics->Lights[i] : NMath::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        NObject::CGameObject* marker = PlaceMarker(*level, "sphere", {light.x, light.y, light.z});
        Markers_.LightMarkerIds[i] = marker ? marker->GetId() : 0;
    }
    // Copies of the lists: placing markers adds to the level's objects.
    std::vector<const NLevel::CSpawnPoint*> spawnPoints;
    for (const auto& spawnPoint : level->GetSpawnPoints())
    {
        spawnPoints.push_back(spawnPoint.get());
    }
    for (const NLevel::CSpawnPoint* spawnPoint : spawnPoints)
    {
        if (spawnPoint->GetType() == NLevel::CSpawnPoint::kPlayer)
        {
            NObject::CGameObject* marker =
                PlaceMarker(*level, "playerspawnpoint", spawnPoint->GetPosition());
            if (!marker)
            {
                continue;
            }
            // Turned to the spawn point's facing, so that a save writes that facing back.
            const auto& player = static_cast<const NLevel::CPlayerSpawnPoint&>(*spawnPoint);
            // The height is dropped so that the marker stands upright: a facing of (0.6, 0.5, 0.8)
            // becomes (0.6, 0, 0.8).
            const NMath::Vector3 facing(player.Facing.x, 0.0f, player.Facing.z);
            if (NObject::TransformComponent* transform = marker->Get<NObject::TransformComponent>())
            {
                NObject::TransformHelpers::SetFromMatrix(
                    NMath::BuildOrientationMatrix(facing, spawnPoint->GetPosition(),
                                                  NMath::Vector3(0.0f, 1.0f, 0.0f)),
                    *transform, 1.0f);
            }
            Markers_.SpawnMarkerIds.push_back(marker->GetId());
        }
        else if (spawnPoint->GetType() == NLevel::CSpawnPoint::kContinuous)
        {
            NObject::CGameObject* marker =
                PlaceMarker(*level, "continuousspawnpoint", spawnPoint->GetPosition());
            if (!marker)
            {
                continue;
            }
            Markers_.SpawnMarkerIds.push_back(marker->GetId());
            // A copy of the whole spawn point is kept under its marker's id, so its settings can
            // be found from the marker. The type test above is what makes the cast valid.
            Markers_.SpawnPointCopies[marker->GetId()] =
                std::make_unique<NLevel::CContinuousSpawnPoint>(
                    static_cast<const NLevel::CContinuousSpawnPoint&>(*spawnPoint));
        }
    }
    // Read after the markers above were placed, and copied because PlaceMarker adds to the level
    // while the loop runs.
    const std::vector<NObject::CGameObject*> objects = level->GetObjects();
    for (NObject::CGameObject* object : objects)
    {
        NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
        if (NObject::CGameObject::GetBaseName(*object) == "spawnpoint" && transform)
        {
            if (NObject::CGameObject* dummy =
                    PlaceMarker(*level, "dummyspawnpoint", transform->GetPosition()))
            {
                Markers_.DummySpawnMarkers.push_back(dummy->GetId());
            }
        }
        if (const NObject::CEditorComponent* editor = object->Get<NObject::CEditorComponent>())
        {
            // Play may have moved the object; this returns it to the start pose, which Disable
            // refreshes each time editing ends.
            if (transform)
            {
                NObject::TransformHelpers::SetFromMatrix(editor->StartPose, *transform, 1.0f);
            }
        }
        if (IsHelperObject(*object))
        {
            SetGraphicsVisible(object, true);
        }
        // The speed gained in play is cleared too, or the object would keep it at its restored
        // pose.
        if (NObject::MotionComponent* motion = object->Get<NObject::MotionComponent>())
        {
            motion->SetVelocity(NMath::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
}

void CEditor::RemoveMarkers()
{
    if (CLevel* level = CurrentLevel())
    {
        for (const std::int32_t id : Markers_.LightMarkerIds)
        {
            if (id != 0)
            {
                level->RemoveObject(id);
            }
        }
        for (const std::int32_t id : Markers_.SpawnMarkerIds)
        {
            level->RemoveObject(id);
        }
        for (const std::int32_t id : Markers_.DummySpawnMarkers)
        {
            level->RemoveObject(id);
        }
    }
    // Done even without a level: old ids left here would still be taken for markers, and the spawn
    // point copies would stay alive.
    Markers_ = NLevel::SEditorMarkers();
}

void CEditor::Disable()
{
    // Without this return, a call during play would store the poses of that moment as the start
    // poses.
    if (!g_Settings.bEditorMode)
    {
        return;
    }
    g_Settings.bEditorMode = false;
    if (g_pUIManager)
    {
        g_pUIManager->CloseModalWindow();
        g_pUIManager->Modal = false;
    }
    // The markers go before the objects are listed below, while their ids are still known.
    RemoveMarkers();
    Selection_.clear();
    if (CLevel* level = CurrentLevel())
    {
        const std::vector<NObject::CGameObject*> objects = level->GetObjects();
        for (NObject::CGameObject* object : objects)
        {
            const NObject::TransformComponent* transform =
                object->Get<NObject::TransformComponent>();
            if (NObject::CEditorComponent* editor = object->Get<NObject::CEditorComponent>())
            {
                if (transform)
                {
                    // Rotation and position; Enable puts it back with scale 1.
                    editor->StartPose = transform->GetMatrix();
                    // The position is written over row 3, where this layout keeps the translation,
                    // and the corner is set to 1.
                    const NMath::Vector3 p = transform->GetPosition();
                    editor->StartPose.m[3][0] = p.x;
                    editor->StartPose.m[3][1] = p.y;
                    editor->StartPose.m[3][2] = p.z;
                    editor->StartPose.m[3][3] = 1.0f;
                }
            }
            if (IsHelperObject(*object))
            {
                SetGraphicsVisible(object, false);
            }
            NObject::CollisionComponent* collision = object->Get<NObject::CollisionComponent>();
            // Only objects that collide but have no motion component are touched; the others keep
            // their flag.
            if (collision && !object->Get<NObject::MotionComponent>())
            {
                collision->GetTransformProperties().ForceUpdate = false;
            }
        }
        // The death sphere is computed again from the current objects, so it follows whatever was
        // added, moved or removed while editing.
        const std::vector<NObject::CGameObject*> live = level->GetObjects();
        const Physics_::Sphere sphere = NLevel::ComputeLevelBoundingSphere(live);
        level->SetDeathSphere(sphere.GetCenter(), sphere.GetRadius());
    }
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    NObject::CGameObject* body = player ? player->PlayerObject : nullptr;
    if (body && g_pGraphics)
    {
        const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        // Only the heading of the camera is used, so the player stands upright even if the camera
        // looked up or down. The body keeps its own scale.
        const NMath::Vector3 look(camera.Look.x, 0.0f, camera.Look.z);
        if (NObject::TransformComponent* transform = body->Get<NObject::TransformComponent>())
        {
            NObject::TransformHelpers::SetFromMatrix(
                NMath::BuildOrientationMatrix(look, camera.GetPosition(),
                                              NMath::Vector3(0.0f, 1.0f, 0.0f)),
                *transform, transform->GetScale());
        }
        if (NObject::MotionComponent* motion = body->Get<NObject::MotionComponent>())
        {
            motion->SetVelocity(NMath::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    ConsolePrint("Editor disabled");
    // Left until last because it changes the camera's mode, and the camera's pose was needed for
    // the body above.
    if (!g_Settings.bPlayCamera)
    {
        ToggleCursorMode();
    }
}

void CEditor::ToggleCursorMode()
{
    // Flipped first, as everything below reads the new value. Free mode is its opposite: play
    // camera on passes 0, off passes 1.
    g_Settings.bPlayCamera = !g_Settings.bPlayCamera;
    if (g_pGraphics)
    {
        g_pGraphics->GetCamera().SetFreeMode(g_Settings.bPlayCamera ? 0 : 1);
    }
    // At the main menu, or before the player's objects exist, there is no gun to show.
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    NObject::CGameObject* gun = player ? player->GunObject : nullptr;
    if (g_Settings.bPlayCamera)
    {
        if (g_pUIManager)
        {
            g_pUIManager->InputActive = false;
            // A null MousePointer also gives false here and is reported as an error.
            if (!SetGraphicsVisible(g_pUIManager->MousePointer, false))
            {
                LogError("Unable to get the sprite of the mouse pointer");
            }
        }
        // The gun stays hidden until some paint is unlocked. A non-null gun implies a non-null
        // player, so the second test may use it.
        if (gun && player->UnlockedPaints != 0)
        {
            SetGraphicsVisible(gun, true);
        }
        return;
    }
    if (g_pUIManager)
    {
        g_pUIManager->ShowMousePointer(true);
        g_pUIManager->SetMousePointerAnimation("Idle");
    }
    if (gun)
    {
        SetGraphicsVisible(gun, false);
    }
}

// The whole base name has to match: "deathplane8x8" is a helper, "deathplane" alone is not.
bool CEditor::IsHelperObject(const NObject::CGameObject& object)
{
    const std::string base = NObject::CGameObject::GetBaseName(object);
    return std::any_of(kHelperNames.begin(), kHelperNames.end(),
                       [&base](const char* name) { return base == name; });
}

// An id is held once, in the order of selection; selecting the object again changes nothing.
void CEditor::Select(const NObject::CGameObject& object)
{
    if (std::find(Selection_.begin(), Selection_.end(), object.GetId()) == Selection_.end())
    {
        Selection_.push_back(object.GetId());
    }
}

// The ids are looked up afresh on each call. Missing and dead objects are left out of the result
// but stay in Selection_ until DropDeadIds removes them.
std::vector<NObject::CGameObject*> CEditor::SelectedObjects() const
{
    std::vector<NObject::CGameObject*> objects;
    for (const std::int32_t id : Selection_)
    {
        NObject::CGameObject* object =
            g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
        if (object && !object->IsDead())
        {
            objects.push_back(object);
        }
    }
    return objects;
}

void CEditor::DropDeadIds()
{
    // Without an object factory each id counts as gone, so both lists end up empty.
    const auto gone = [](std::int32_t id)
    {
        const NObject::CGameObject* object =
            g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
        return !object || object->IsDead();
    };
    Selection_.erase(std::remove_if(Selection_.begin(), Selection_.end(), gone), Selection_.end());
    auto& dummies = Markers_.DummySpawnMarkers;
    dummies.erase(std::remove_if(dummies.begin(), dummies.end(), gone), dummies.end());
}
