// The editing operations: on the current level, the selection and the marker bookkeeping.
// An operation that walks the selection skips objects without the component it needs.

#include "editor/Editor.h"

#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
// Null without a level manager, and possibly with one, so every caller tests the result before
// using it.
CLevel* CurrentLevel()
{
    return g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
}

// A new or moved object's collision shapes must follow it: a static collider's box is
// rewrapped, and every one is updated while it is edited.
void FollowWithCollision(NObject::CGameObject& object)
{
    if (NObject::CollisionComponent* collision = object.Get<NObject::CollisionComponent>())
    {
        if (!CCollisionWorld::IsMoving(object))
        {
            collision->GetTransformProperties().RewrapAABB = true;
        }
        collision->GetTransformProperties().ForceUpdate = true;
    }
}

// The transform's rotation alone: a pose put back from a matrix keeps that matrix's
// translation row, which the world matrix replaces with the position anyway.
NMath::Matrix RotationOf(const NObject::TransformComponent& transform)
{
    NMath::Matrix rotation = transform.GetMatrix();
    // Vectors are rows here, so row 3 holds the translation. Left in, it would be turned or
    // carried along when RotateSelection multiplies this matrix with another rotation.
    rotation.m[3][0] = 0.0f;
    rotation.m[3][1] = 0.0f;
    rotation.m[3][2] = 0.0f;
    rotation.m[3][3] = 1.0f;
    return rotation;
}

// Makes a newly created or copied helper visible so that it can be seen and picked; the visibility
// of other objects is left as it is.
void ShowIfHelper(NObject::CGameObject& object)
{
    if (CEditor::IsHelperObject(object))
    {
        if (NObject::CGraphicsComponent* graphics = object.Get<NObject::CGraphicsComponent>())
        {
            graphics->SetVisible(true);
        }
    }
}

// Drops the fraction of each coordinate, which puts objects on whole units: (2.7, -2.7, -0.4)
// becomes (2, -2, 0). Truncation goes toward zero, so negative coordinates move up, not down as
// they would with floor.
NMath::Vector3 TruncatedTowardZero(const NMath::Vector3& p)
{
    // + 0.0f turns a truncated -0 into 0.
    return {std::trunc(p.x) + 0.0f, std::trunc(p.y) + 0.0f, std::trunc(p.z) + 0.0f};
}

// A registered object of the definition and its transform; null, logged (and the object
// destroyed), for an unknown name or a definition without a place in the world.
NObject::CGameObject* CreatePlaceable(const std::string& name,
                                      NObject::TransformComponent*& transform)
{
    // Without a factory the result is null as well, and nothing is logged here. The transform is
    // handed back through the reference so that callers need not look it up again; it is usable
    // only when the returned object is not null.
    NObject::CGameObject* object =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(name) : nullptr;
    if (!object)
    {
        return nullptr;
    }
    transform = object->Get<NObject::TransformComponent>();
    if (!transform)
    {
        // A user-interface window or any other object without a place in the world.
        LogError("Object " + name + " has no transform and cannot be placed in the level");
        // No caller gets to see this object, so it has to be destroyed here or it would stay
        // registered with the factory.
        g_pObjectFactory->DestroyObject(object);
        return nullptr;
    }
    return object;
}
} // namespace

// Without graphics there is no camera and the origin is returned, so objects can still be created,
// at (0, 0, 0).
NMath::Vector3 CEditor::GetSnappedCameraPosition() const
{
    if (!g_pGraphics)
    {
        return {};
    }
    return TruncatedTowardZero(g_pGraphics->GetCamera().GetPosition());
}

// Makes the object, puts it at the whole-unit camera position and adds it to the current level.
// With no current level the object is still returned, registered with the factory but in no level.
NObject::CGameObject* CEditor::CreateObjectAtCamera(const std::string& name)
{
    NObject::TransformComponent* transform = nullptr;
    NObject::CGameObject* object = CreatePlaceable(name, transform);
    if (!object)
    {
        return nullptr;
    }
    transform->SetPosition(GetSnappedCameraPosition());
    // Comes after the position is set, since the collision shapes are to follow the object to its
    // new place.
    FollowWithCollision(*object);
    ShowIfHelper(*object);
    if (CLevel* level = CurrentLevel())
    {
        level->AddObject(object);
    }
    return object;
}

// Unlike CreateObjectAtCamera this does not add the object to the level: the caller must hand it
// to a level or destroy it. CNewTexturedQuadWindow relies on that for its preview.
NObject::CGameObject* CEditor::CreateObjectFacingCamera(const std::string& name, float distance)
{
    NObject::TransformComponent* transform = nullptr;
    NObject::CGameObject* object = CreatePlaceable(name, transform);
    if (!object)
    {
        return nullptr;
    }
    NMath::Vector3 eye(0.0f, 0.0f, 0.0f);
    NMath::Vector3 ahead(0.0f, 0.0f, 1.0f);
    if (g_pGraphics)
    {
        const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        eye = camera.GetPosition();
        // Upright whatever the pitch: looking straight down or up keeps the last heading.
        const NMath::Vector3 flat(camera.Look.x, 0.0f, camera.Look.z);
        // Dividing by the horizontal length makes the heading a unit vector, so distance is in
        // world units whatever the pitch. A look of (0.6, -0.8, 0) has length 0.6 and gives (1, 0,
        // 0). At 1e-4 or below the division is skipped and ahead stays +z.
        const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
        if (length > 1e-4f)
        {
            ahead = NMath::Vector3(flat.x / length, 0.0f, flat.z / length);
        }
    }
    // An eye at (0.5, 1.7, 0) looking along +z with distance 8 gives (0.5, 1.7, 8), truncated to
    // (0, 1, 8).
    const NMath::Vector3 position = TruncatedTowardZero(eye + ahead * distance);
    // +z points away from the camera, so the -z side is the one it sees.
    NObject::TransformHelpers::SetFromMatrix(
        NMath::BuildOrientationMatrix(ahead, position, NMath::Vector3(0.0f, 1.0f, 0.0f)),
        *transform, 1.0f);
    FollowWithCollision(*object);
    ShowIfHelper(*object);
    return object;
}

// Removes the selected objects from the level together with the editor's records of them as spawn
// markers, then empties the selection. The records are cleaned even when there is no current
// level, so no marker id outlives its object's deletion.
void CEditor::DeleteSelection()
{
    CLevel* level = CurrentLevel();
    for (const std::int32_t id : Selection_)
    {
        // Markers_.LightMarkerIds runs parallel to the graphics lights, so light markers are never
        // deleted; they only drop out of the selection.
        if (IsLightMarker(id))
        {
            continue;
        }
        if (level)
        {
            level->RemoveObject(id);
        }
        auto& spawn = Markers_.SpawnMarkerIds;
        const auto found = std::find(spawn.begin(), spawn.end(), id);
        if (found != spawn.end())
        {
            spawn.erase(found);
            // Only continuous spawn markers have an entry here; for a player marker the erase
            // finds nothing and does nothing.
            Markers_.SpawnPointCopies.erase(id);
        }
        auto& dummies = Markers_.DummySpawnMarkers;
        // Removes every occurrence of the id and is harmless when there is none.
        dummies.erase(std::remove(dummies.begin(), dummies.end(), id), dummies.end());
    }
    Selection_.clear();
}

// Empties the current level by selecting everything in it and running DeleteSelection, so the
// marker records are cleaned by the same code as in an ordinary delete. Light markers survive, as
// they do there.
void CEditor::NewLevel()
{
    CLevel* level = CurrentLevel();
    if (!level)
    {
        return;
    }
    Selection_.clear();
    // Ids are collected first and deleted afterwards, so the level's object list is not walked
    // while RemoveObject changes it.
    for (const NObject::CGameObject* object : level->GetObjects())
    {
        Selection_.push_back(object->GetId());
    }
    DeleteSelection();
    level->SetName("New Level");
    // The level's own spawn points are separate from the marker objects deleted above and have to
    // be cleared on their own.
    level->ClearSpawnPoints();
}

// Each mesh flips its own flag, so a selection with mixed flags stays mixed, each one reversed.
void CEditor::TogglePaintable()
{
    for (NObject::CGameObject* object : SelectedObjects())
    {
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object))
        {
            mesh->SetPaintable(!mesh->IsPaintable());
        }
    }
}

// Adds a checkpoint at the whole-unit camera position and turns its object the way the camera
// looks. The checkpoint is first made with a zero look direction, which is replaced once the
// object has been turned.
void CEditor::AddCheckPointAtCamera()
{
    CLevel* level = CurrentLevel();
    if (!level || !g_pGraphics)
    {
        return;
    }
    const NGraphics::CCamera& camera = g_pGraphics->GetCamera();
    CCheckPoint* checkPoint =
        level->AddCheckPoint(GetSnappedCameraPosition(), NMath::Vector3(0.0f, 0.0f, 0.0f), false);
    NObject::TransformComponent* transform =
        checkPoint && checkPoint->Object ? checkPoint->Object->Get<NObject::TransformComponent>()
                                         : nullptr;
    if (!transform)
    {
        return;
    }
    NObject::TransformHelpers::SetFromMatrix(
        NMath::BuildOrientationMatrix(camera.Look, camera.GetPosition(),
                                      NMath::Vector3(0.0f, 1.0f, 0.0f)),
        *transform, 1.0f);
    // Read back from the transform after it was oriented, so the stored direction agrees with the
    // object's z axis; taken earlier it would not reflect the camera.
    checkPoint->LookAt = NObject::TransformHelpers::GetAxisZ(*transform);
}

// Creates the marker object for a spawn point and records its id. Both kinds go into
// SpawnMarkerIds, but only a continuous one also gets a spawn point object in SpawnPointCopies,
// keyed by the marker's id. An unknown type is logged and creates nothing.
void CEditor::AddSpawnPoint(const std::string& type)
{
    NObject::CGameObject* marker = nullptr;
    if (type == "player")
    {
        marker = CreateObjectAtCamera("playerspawnpoint");
    }
    else if (type == "continuous")
    {
        marker = CreateObjectAtCamera("continuousspawnpoint");
        if (marker)
        {
            auto copy = std::make_unique<NLevel::CContinuousSpawnPoint>(
                0, 0, NMath::Vector3(0.0f, 0.0f, 0.0f), 0.0f);
            copy->AddSpawnObject("BasicEnemy");
            Markers_.SpawnPointCopies[marker->GetId()] = std::move(copy);
        }
    }
    else
    {
        LogError("SpawnPoint of type: " + type + " does not exist.");
        return;
    }
    // Null when the object could not be created; then no id is recorded.
    if (marker)
    {
        Markers_.SpawnMarkerIds.push_back(marker->GetId());
    }
}

// Shifts each selected object by delta and keeps the two other places that store a position in
// step with it: the graphics light of a light marker and the checkpoint of a checkpoint object.
void CEditor::MoveSelection(const NMath::Vector3& delta)
{
    CLevel* level = CurrentLevel();
    for (NObject::CGameObject* object : SelectedObjects())
    {
        NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
        if (!transform)
        {
            continue;
        }
        const NMath::Vector3 position = transform->GetPosition() + delta;
        transform->SetPosition(position);
        // The index links the two lists: the marker at position i in LightMarkerIds stands for
        // Lights[i], so the order of both must stay the same.
        for (std::size_t i = 0; i < Markers_.LightMarkerIds.size(); ++i)
        {
            if (Markers_.LightMarkerIds[i] == object->GetId() && g_pGraphics)
            {
                g_pGraphics->Lights[i] = NMath::Vector4(position.x, position.y, position.z, 0.0f);
            }
        }
        // A checkpoint keeps its own copy of the position, which CopySelection reads; without this
        // line a copy would appear at the old place.
        if (CCheckPoint* checkPoint = level ? level->FindCheckPoint(object) : nullptr)
        {
            checkPoint->Position = position;
        }
    }
}

// Turns the selection as one group about the average of its positions: each object is moved around
// that centre and turned by the same rotation. A single object is its own centre, so it turns
// without moving.
void CEditor::RotateSelection(float ax, float ay, float az, bool worldAxes)
{
    const std::vector<NObject::CGameObject*> objects = SelectedObjects();
    NMath::Vector3 centre(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (const NObject::CGameObject* object : objects)
    {
        if (const auto* transform = object->Get<NObject::TransformComponent>())
        {
            centre = centre + transform->GetPosition();
            ++count;
        }
    }
    if (count == 0)
    {
        return;
    }
    // Objects at x = 0 and x = 4 give a centre of x = 2, so their offsets are -2 and +2. The test
    // for a zero count above keeps this from dividing by zero.
    centre = centre * (1.0f / float(count));
    const auto sign = [](float angle) { return angle > 0.0f ? 1.0f : angle < 0.0f ? -1.0f : 0.0f; };
    const NMath::Vector3 axis(sign(ax), sign(ay), sign(az));
    // The three angles become one turn: the signs choose the axis and the largest magnitude the
    // angle. (0, -0.1, 0) gives axis (0, -1, 0) and angle 0.1, and (0.1, 0.2, 0) gives axis (1, 1,
    // 0) and angle 0.2, not two turns in a row.
    const float angle = std::max({std::fabs(ax), std::fabs(ay), std::fabs(az)});
    // All angles zero leaves no axis to turn about, so the selection is left untouched.
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f)
    {
        return;
    }
    const NMath::Matrix rotation = NMath::RotationAxis(axis, angle);
    for (NObject::CGameObject* object : objects)
    {
        NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
        if (!transform)
        {
            continue;
        }
        // The offset from the centre is rotated, not the position itself, which would swing the
        // object around the world's origin.
        transform->SetPosition(centre +
                               NMath::TransformCoord(transform->GetPosition() - centre, rotation));
        const NMath::Matrix current = RotationOf(*transform);
        // Row vectors: W x R turns about the world's axes, R x W about the object's own.
        transform->SetRotationMatrix(worldAxes ? NMath::Multiply(current, rotation)
                                               : NMath::Multiply(rotation, current));
    }
}

// Gives each object the identity rotation in place; positions are not touched, so unlike
// RotateSelection there is no common centre.
void CEditor::ResetSelectionRotation()
{
    for (NObject::CGameObject* object : SelectedObjects())
    {
        if (NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>())
        {
            NMath::Matrix identity;
            NMath::MatrixIdentity(identity);
            transform->SetRotationMatrix(identity);
        }
    }
}

// Duplicates each selected object at the same place and then selects the duplicates, so a move
// that follows acts on them and leaves the originals. Checkpoints are copied through the level,
// other objects from their definition, and light markers are not copied.
void CEditor::CopySelection()
{
    CLevel* level = CurrentLevel();
    if (Selection_.empty() || !level || !g_pObjectFactory)
    {
        return;
    }
    std::vector<std::int32_t> copies;
    for (NObject::CGameObject* original : SelectedObjects())
    {
        NObject::CGameObject* copy = nullptr;
        if (const CCheckPoint* checkPoint = level->FindCheckPoint(original))
        {
            // Both values are taken out before AddCheckPoint is called, so the copy does not
            // depend on checkPoint staying valid while the level adds another one.
            const NMath::Vector3 position = checkPoint->Position;
            const NMath::Vector3 lookAt = checkPoint->LookAt;
            CCheckPoint* added = level->AddCheckPoint(position, lookAt, false);
            copy = added ? added->Object : nullptr;
        }
        else if (!IsLightMarker(original->GetId()))
        {
            // The copy is a fresh instance of the original's definition, not a clone: only the
            // position and the rotation are carried over below.
            const NObject::CGameObject* definition =
                g_pObjectFactory->GetDefinition(original->GetDefinitionIndex());
            copy = definition ? g_pObjectFactory->RegisterObject(
                                    g_pObjectFactory->InstantiateDefinition(*definition))
                              : nullptr;
            const NObject::TransformComponent* from = original->Get<NObject::TransformComponent>();
            NObject::TransformComponent* to =
                copy ? copy->Get<NObject::TransformComponent>() : nullptr;
            if (from && to)
            {
                to->SetPosition(from->GetPosition());
                to->SetRotationMatrix(RotationOf(*from));
            }
            if (copy)
            {
                FollowWithCollision(*copy);
                ShowIfHelper(*copy);
                level->AddObject(copy);
            }
        }
        // Reached for a light marker, a checkpoint that was not added or an object whose
        // definition was not found; the rest of the selection is still copied.
        if (!copy)
        {
            continue;
        }
        copies.push_back(copy->GetId());
        if (IsSpawnMarker(original->GetId()))
        {
            Markers_.SpawnMarkerIds.push_back(copy->GetId());
            const auto found = Markers_.SpawnPointCopies.find(original->GetId());
            if (NObject::CGameObject::GetBaseName(*original) == "continuousspawnpoint" &&
                found != Markers_.SpawnPointCopies.end() && found->second)
            {
                // The copied marker gets its own spawn point, duplicated from the original's, so
                // deleting or changing one does not affect the other.
                Markers_.SpawnPointCopies[copy->GetId()] =
                    std::make_unique<NLevel::CContinuousSpawnPoint>(*found->second);
            }
        }
    }
    // If nothing could be copied, the old selection is kept.
    if (!copies.empty())
    {
        Selection_ = copies;
    }
}

// Selected objects without a mesh are skipped.
void CEditor::SetSelectionTexture(const std::string& name)
{
    for (NObject::CGameObject* object : SelectedObjects())
    {
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object))
        {
            mesh->SetTexture(name);
        }
    }
}

// Works on the whole level, not the selection, and flips each helper by itself: one that is hidden
// while the others are shown becomes the only one visible.
void CEditor::ToggleHelperObjects()
{
    CLevel* level = CurrentLevel();
    if (!level)
    {
        return;
    }
    for (NObject::CGameObject* object : level->GetObjects())
    {
        NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        if (mesh && IsHelperObject(*object))
        {
            mesh->SetVisible(!mesh->IsVisible());
        }
    }
}
