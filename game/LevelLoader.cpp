/*
 * Fills a CLevel from its XML file. ReadLevel parses the file and gives the root to
 * VisitLevelElements, which calls back into CElements, and that passes elements on to the matching
 * Read methods. The NLevel record functions first turn an element into plain values, so the code
 * here mainly applies them to the level, the graphics, the sound engine or new objects. The log
 * prefix, the object count and the cap report are state of one ReadLevel call, and single objects,
 * checkpoints and grouped objects draw on the same count.
 */
#include "game/LevelLoader.h"

#include "ai/AIComponent.h"
#include "ai/BehaviorReader.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "game/EditorComponent.h"
#include "game/Level.h"
#include "game/ObjectHelpers.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/MotionComponent.h"
#include "platform/XmlHelpers.h"
#include "sound/SoundComponent.h"
#include "sound/SoundEngine.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace
{
// The mesh component of an object whose graphics component is a mesh (kind 2); null for a
// sprite or none: texture, paintable flag and tint apply to meshes only.
NObject::CMeshComponent* MeshOf(const NObject::CGameObject& object)
{
    const NObject::CGraphicsComponent* graphics = object.Get<NObject::CGraphicsComponent>();
    if (!graphics || graphics->GetGraphicsType() != NObject::CGraphicsComponent::GRAPHICS_MESH)
    {
        return nullptr;
    }
    return NObject::CMeshComponent::Of(object);
}

// The object's rotation matrix with its position as the translation row: what the editor
// returns the object to.
NMath::Matrix PoseOf(const NObject::TransformComponent& transform)
{
    NMath::Matrix pose = transform.GetMatrix();
    const NMath::Vector3 position = transform.GetPosition();
    pose.m[3][0] = position.x;
    pose.m[3][1] = position.y;
    pose.m[3][2] = position.z;
    pose.m[3][3] = 1.0f;
    return pose;
}

// Works on an object that ReadType has made but not yet registered. The steps depend on their
// order: the editor component, then the position, then the rotation, which needs that position,
// then the start pose, which needs both. An optional value that the record lacks leaves what the
// object already has.
void ApplyRecord(const NLevel::SObjectRecord& record, NObject::CGameObject& object,
                 const std::string& where)
{
    // This has to come first: StartPose below is written through this component without a null
    // test, and ReadBehaviours copies parameters only when it finds one.
    object.SetComponent(NObject::CEditorComponent().Clone());
    if (NObject::CMeshComponent* mesh = MeshOf(object))
    {
        if (record.Texture)
        {
            mesh->SetTexture(*record.Texture);
        }
        if (record.Paintable)
        {
            mesh->SetPaintable(*record.Paintable);
        }
    }
    if (record.HasAmbientSound)
    {
        // A sound component that came with the object is kept and reused; a new one is made only
        // where there is none.
        if (!object.Get<NObject::CSoundComponent>())
        {
            object.SetComponent(NObject::CSoundComponent().Clone());
        }
        NObject::CSoundComponent* sound = object.Get<NObject::CSoundComponent>();
        sound->StopAll();
        sound->SetAmbient(record.AmbientSound, record.AmbientVolume);
    }
    if (record.Color)
    {
        if (NObject::CMeshComponent* mesh = MeshOf(object))
        {
            mesh->SetColor(*record.Color);
        }
    }
    NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    if (transform && record.Position)
    {
        transform->SetPosition(*record.Position);
    }
    if (record.Velocity)
    {
        if (NObject::MotionComponent* motion = object.Get<NObject::MotionComponent>())
        {
            motion->SetVelocity(*record.Velocity);
        }
    }
    if (transform && record.Rotation)
    {
        // The matrix built from the quaternion has no translation, so the transform's current
        // position, from the record or as the object was created, is copied into row 3 before the
        // whole matrix goes back to the transform.
        NMath::Matrix rotation = NMath::RotationQuaternion(*record.Rotation);
        const NMath::Vector3 position = transform->GetPosition();
        rotation.m[3][0] = position.x;
        rotation.m[3][1] = position.y;
        rotation.m[3][2] = position.z;
        NObject::TransformHelpers::SetFromMatrix(rotation, *transform, 1.0f);
    }
    // Every object's start pose, rotated or not: the editor puts it back there.
    if (transform)
    {
        object.Get<NObject::CEditorComponent>()->StartPose = PoseOf(*transform);
    }
    if (NObject::CollisionComponent* collision = object.Get<NObject::CollisionComponent>())
    {
        // The properties are read, changed and written back whole, so the other settings keep
        // their values. The request comes after the rotation, so the box is wrapped around the
        // object as it is now placed.
        NObject::BoundingTransformProperties properties = collision->GetTransformProperties();
        properties.RewrapAABB = true;
        collision->SetTransformProperties(properties);
    }
    if (record.Behavior)
    {
        CLevelLoader::ReadBehaviours(*record.Behavior, object, where + ", object " + record.Type);
    }
    // Tests the component and not HasAmbientSound, so an object whose sound component came with
    // its type is handed to the sound engine too, even when the record names no sound.
    if (object.Get<NObject::CSoundComponent>() && g_pSound)
    {
        g_pSound->PlayAmbientSound(&object);
    }
}
// The loader's readers for each element of the root.
class CElements final : public NLevel::ILevelElements
{
public:
    CElements(CLevelLoader& loader, CLevel& level, NGame::SGameModeParameters& mode)
        : Loader_(loader), Level_(level), Mode_(mode)
    {
    }
    void OnObject(const TiXmlElement& element) override { Loader_.ReadType(element, Level_); }
    void OnSpawnPoint(const TiXmlElement& element) override
    {
        Loader_.ReadSpawnPoint(element, Level_);
    }
    void OnMusic(const TiXmlElement& element) override { Loader_.ReadMusic(element, Level_); }
    void OnDeathSphere(const TiXmlElement& element) override
    {
        Loader_.ReadDeathSphere(element, Level_);
    }
    void OnLight(const TiXmlElement& element) override { Loader_.ReadLight(element); }
    void OnCheckPoint(const TiXmlElement& element) override
    {
        Loader_.ReadCheckPoint(element, Level_);
    }
    void OnMode(const TiXmlElement& element) override
    {
        // An element without a usable number leaves the caller's preset in place; OnTimeLimit does
        // the same for the seconds.
        if (const std::optional<std::int32_t> number = NLevel::ReadModeRecord(element))
        {
            Mode_.ModeNumber = *number;
        }
    }
    void OnTimeLimit(const TiXmlElement& element) override
    {
        if (const std::optional<float> seconds = NLevel::ReadTimeLimitRecord(element))
        {
            Mode_.TimeLimit = *seconds;
        }
    }
    void OnSkybox(const TiXmlElement& element) override { Loader_.ReadSkybox(element, Level_); }
    void OnGroup(const TiXmlElement& element) override { Loader_.ReadObjectGroup(element, Level_); }

private:
    CLevelLoader& Loader_;
    CLevel& Level_;
    NGame::SGameModeParameters& Mode_;
};
} // namespace

bool CLevelLoader::ReadLevel(const std::string& path, CLevel* level,
                             NGame::SGameModeParameters& mode)
{
    if (!level)
    {
        return false;
    }
    Where_ = "Level " + path;
    // The count and the report flag start afresh, so one loader can read several files, each with
    // the full cap and a report of its own.
    ObjectsMade_ = 0;
    CapLogged_ = false;
    // The document owns the nodes that root and the elements below it point to, so it must stay in
    // scope until the visit is over.
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(path, document);
    if (!root)
    {
        LogError(Where_ + " cannot be read; the level stays empty");
        return false;
    }
    std::string name = NLevel::ReadLevelNameRecord(*root);
    if (name.empty())
    {
        LogError(Where_ + " has no LevelName");
    }
    ToLowerInPlace(name);
    // The crawl is added before the visit, so it comes first among the level's objects, and it
    // takes no slot of the cap. A missing LevelName is only logged above; the level still loads.
    if (!name.empty() && name == g_Settings.sCreditsLevel && g_pObjectFactory)
    {
        level->AddObject(g_pObjectFactory->CreateObject("CreditsCrawl"));
    }
    CElements elements(*this, *level, mode);
    NLevel::VisitLevelElements(*root, elements);
    // Copied after the visit, when mode holds either what the file chose or the preset it left
    // alone.
    level->ModeNumber = mode.ModeNumber;
    level->TimeLimit = mode.TimeLimit;
    return true;
}

// Counts a slot before the object is made and does not give it back, so a type that cannot be
// created still uses one. The count stops at the cap: with a cap of 3, the first three calls
// return true, the fourth logs and returns false, and later ones return false silently.
bool CLevelLoader::TakeObjectSlot()
{
    if (ObjectsMade_ < NLevel::kMaxLevelObjects)
    {
        ++ObjectsMade_;
        return true;
    }
    if (!CapLogged_)
    {
        CapLogged_ = true;
        LogError(Where_ + " makes more than " + std::to_string(NLevel::kMaxLevelObjects) +
                 " objects; the rest are left out");
    }
    return false;
}

void CLevelLoader::ReadType(const TiXmlElement& element, CLevel& level)
{
    NLevel::SObjectRecord record;
    // The slot is asked for last because asking changes the count: an unusable record or a missing
    // factory uses none.
    if (!NLevel::ReadObjectRecord(element, record, Where_) || !g_pObjectFactory ||
        !TakeObjectSlot())
    {
        return;
    }
    NObject::ObjectPtr object;
    {
        // An object the level makes unpaintable is given its plain texture by ApplyRecord
        // before anything sees it: a paint target made for it now would go unused.
        std::optional<NObject::CMeshComponent::CSkipPaintTargets> skip;
        // Only an explicit "not paintable" creates the skip object; an absent flag leaves creation
        // as usual. The optional ends with this block, so the skip covers this one creation and
        // nothing made later.
        if (record.Paintable && !*record.Paintable)
        {
            skip.emplace();
        }
        object = g_pObjectFactory->CreateUnregisteredObject(record.Type);
    }
    if (!object)
    {
        return;
    }
    ApplyRecord(record, *object, Where_);
    // Registration comes after ApplyRecord, so the object is registered with its placement, look
    // and behaviours in place. The ObjectPtr is moved into the factory and the level gets just the
    // plain pointer that comes back.
    level.AddObject(g_pObjectFactory->RegisterObject(std::move(object)));
}

// Goes over the same element twice: the loop copies parameters into the editor component, then
// ApplyLevelBehavior reads the element for the object itself. A kind that the loop does not know
// is passed over there but still reaches the second step, as do the behaviours of an object
// without an editor component.
void CLevelLoader::ReadBehaviours(const TiXmlElement& element, NObject::CGameObject& object,
                                  const std::string& where)
{
    namespace SM = NAI::NStateMachine;
    if (NObject::CEditorComponent* editor = object.Get<NObject::CEditorComponent>())
    {
        for (const TiXmlElement* machine = element.FirstChildElement("StateMachine"); machine;
             machine = machine->NextSiblingElement("StateMachine"))
        {
            const std::string kind = ReadXmlText(machine->FirstChildElement("Name"));
            if (kind == "TooltipFSM")
            {
                SM::ReadTooltipParams(*machine, editor->Tooltip);
            }
            else if (kind == "MoverFSM")
            {
                SM::ReadMoverPath(*machine, editor->Waypoints);
            }
            else if (kind == "HoverFSM")
            {
                // For this kind and RandomColorFSM the presence of the machine is all that is
                // kept; no parameters are read from it here.
                editor->Hover = true;
            }
            else if (kind == "RandomColorFSM")
            {
                editor->RandomColor = true;
            }
            else if (kind == "ConstantRotatorFSM")
            {
                SM::ReadConstantRotatorParams(*machine, editor->Rotator, object.GetName());
            }
            else if (kind == "DripFSM")
            {
                SM::ReadDripParams(*machine, editor->Drip, object.GetName());
            }
            else if (kind == "ConstantEmitterFSM")
            {
                SM::ReadEmitterSettings(*machine, editor->Emitter);
            }
        }
    }
    NAI::NBehavior::ApplyLevelBehavior(object, element, where);
}

void CLevelLoader::ReadSpawnPoint(const TiXmlElement& element, CLevel& level)
{
    const NLevel::SSpawnPointRecord record = NLevel::ReadSpawnPointRecord(element, Where_);
    // A record that is neither Player nor Continuous adds nothing to the level.
    if (record.Kind == NLevel::SSpawnPointRecord::Player)
    {
        level.AddSpawnPoint(std::make_unique<NLevel::CPlayerSpawnPoint>(
            record.Facing, record.Position, record.Pitch, record.Yaw, record.Roll));
    }
    else if (record.Kind == NLevel::SSpawnPointRecord::Continuous)
    {
        auto spawnPoint = std::make_unique<NLevel::CContinuousSpawnPoint>(
            record.MaxConcurrent, record.MaxSpawn, record.Position, record.SpawnRate);
        // The names must go in before the move below, which leaves spawnPoint empty.
        for (const std::string& name : record.SpawnObjects)
        {
            spawnPoint->AddSpawnObject(name);
        }
        level.AddSpawnPoint(std::move(spawnPoint));
    }
}

void CLevelLoader::ReadCheckPoint(const TiXmlElement& element, CLevel& level)
{
    const NLevel::SCheckPointRecord record = NLevel::ReadCheckPointRecord(element);
    // A checkpoint makes an object of its own, so it counts against the same cap as the single and
    // grouped objects.
    if (TakeObjectSlot())
    {
        level.AddCheckPoint(record.Position, record.LookAt, record.First);
    }
}

void CLevelLoader::ReadDeathSphere(const TiXmlElement& element, CLevel& level)
{
    const NLevel::SDeathSphereRecord record = NLevel::ReadDeathSphereRecord(element);
    level.SetDeathSphere(record.Centre, record.Radius);
}

void CLevelLoader::ReadLight(const TiXmlElement& element)
{
    const NLevel::SLightRecord record = NLevel::ReadLightRecord(element);
    // The record is checked before its Index is used to address the array. The position goes
    // straight to the graphics object, since CLevel has no field for lights.
    if (record.IsValid() && g_pGraphics)
    {
        g_pGraphics->Lights[std::size_t(record.Index)] =
            NMath::Vector4(record.Position.x, record.Position.y, record.Position.z, 0.0f);
    }
}

void CLevelLoader::ReadSkybox(const TiXmlElement& element, CLevel& level)
{
    // Without a result the level's textures stay as they were; LoadLevel calls EnsureSkybox after
    // the read, which puts in the defaults when there are fewer than six.
    if (const auto textures = NLevel::ReadSkyboxRecord(element, Where_))
    {
        level.SetSkyboxTextures(*textures);
    }
}

void CLevelLoader::ReadMusic(const TiXmlElement& element, CLevel& level)
{
    const std::vector<std::string> songs = NLevel::ReadMusicRecord(element, Where_);
    // The playlist is cleared even when the element yields no songs. A level with no music element
    // does not get here, so it leaves the playlist alone.
    if (g_pSound)
    {
        g_pSound->ClearPlaylist();
    }
    for (const std::string& song : songs)
    {
        if (g_pSound)
        {
            g_pSound->QueueSong(song);
        }
        // The level records the song even without a sound engine, so its list does not depend on
        // sound being available.
        level.AddSong(song);
    }
}

void CLevelLoader::ReadObjectGroup(const TiXmlElement& element, CLevel& level)
{
    const NLevel::SGroupRecord group = NLevel::ReadGroupRecord(element, Where_);
    // Total is tested before anything else is done, so an empty group ends here without a log
    // entry, even when its type is not defined.
    if (group.Kind == NLevel::SGroupRecord::None || group.Total() == 0 || !g_pObjectFactory)
    {
        return;
    }
    // One report for the whole group, not one for each of its objects.
    if (g_pObjectFactory->GetDefinitionIndex(group.Type) < 0)
    {
        LogError(Where_ + ": a Group of " + group.Type + ", which is not defined, is skipped");
        return;
    }
    if (group.Kind == NLevel::SGroupRecord::Line)
    {
        ReadLine(group, level);
    }
    else
    {
        ReadGrid(group, level);
    }
}

// False means just one thing, that the cap is reached, and the callers then stop. If no object
// could be made the result is still true, because AddObject ignores null and the group goes on
// with its next place.
bool CLevelLoader::MakeGroupObject(const NLevel::SGroupRecord& group,
                                   const NMath::Vector3& position, const NMath::Vector3& velocity,
                                   CLevel& level)
{
    if (!TakeObjectSlot())
    {
        return false;
    }
    level.AddObject(CreateObjectAt(group.Type, position, NMath::Vector3(), velocity));
    return true;
}

// The first object stands at Position itself and each further one a step on. With x 10, a step of
// 2 and a Count of 3 they stand at 10, 12 and 14; the velocity grows in the same way.
void CLevelLoader::ReadLine(const NLevel::SGroupRecord& group, CLevel& level)
{
    NMath::Vector3 position = group.Position;
    NMath::Vector3 velocity = group.Velocity;
    for (std::uint64_t i = 0; i < group.Count; ++i)
    {
        // Leaving at the cap also bounds the loop: a huge Count in the file does not keep it
        // turning once no more objects may be made.
        if (!MakeGroupObject(group, position, velocity, level))
        {
            return;
        }
        position = position + group.PositionStep;
        velocity = velocity + group.VelocityStep;
    }
}

// Offsets are index times step on each axis, with z changing fastest. Counts of 2, 1 and 3 with a
// step of (5, 0, 2) give (0, 0, 0), (0, 0, 2), (0, 0, 4), then the same three with x 5. A count of
// 0 on an axis makes no objects.
void CLevelLoader::ReadGrid(const NLevel::SGroupRecord& group, CLevel& level)
{
    for (std::uint64_t i = 0; i < group.CountX; ++i)
    {
        for (std::uint64_t j = 0; j < group.CountY; ++j)
        {
            for (std::uint64_t k = 0; k < group.CountZ; ++k)
            {
                const NMath::Vector3 step(group.PositionStep.x * float(i),
                                          group.PositionStep.y * float(j),
                                          group.PositionStep.z * float(k));
                const NMath::Vector3 speed(group.VelocityStep.x * float(i),
                                           group.VelocityStep.y * float(j),
                                           group.VelocityStep.z * float(k));
                if (!MakeGroupObject(group, group.Position + step, group.Velocity + speed, level))
                {
                    // Leaves all three loops at once, as no later cell could get a slot either.
                    return;
                }
            }
        }
    }
}

namespace NLevel
{
// Parses the whole file for its name alone. An unreadable file leaves the caller's string
// untouched, while a file without a name leaves it empty; both return false.
bool ReadLevelName(const std::string& path, std::string& name)
{
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(path, document);
    if (!root)
    {
        LogError("Level " + path + " cannot be read");
        return false;
    }
    name = ReadLevelNameRecord(*root);
    if (name.empty())
    {
        LogError("Level " + path + " has no LevelName");
        return false;
    }
    return true;
}
} // namespace NLevel
