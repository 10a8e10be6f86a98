/*
 * Holds a loaded level's objects, checkpoints and spawn points and restarts the player within it.
 * Objects enter through AddObject and leave through RemoveObject, which also repairs the goal, the
 * checkpoint list and the current checkpoint that refer to them. The level keeps plain pointers
 * and asks the object factory to destroy what they point to. Start only sets two flags; later
 * Update calls run the transition and then CarryOutRestart, which places the player at Current_
 * or, failing that, at the player spawn point. The same Update then advances or holds the spawn
 * points.
 */
#include "game/Level.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/GameMode.h"
#include "game/LevelHost.h"
#include "game/LevelLoader.h"
#include "game/LevelManager.h"
#include "game/Session.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kDefaultSkybox[] = {"skybox1_left.png", "skybox1_front.png",  "skybox1_right.png",
                                      "skybox1_back.png", "skybox1_bottom.png", "skybox1_top.png"};

// A horizontal direction shorter than this has no heading of its own.
constexpr float kMinHeading = 1e-4f;

// TinyXML inserts a copy of the node it is given. The returned pointer is that copy, owned by the
// parent, and is the one callers must fill in.
TiXmlElement* AddElement(TiXmlElement& parent, const char* name)
{
    return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void AddText(TiXmlElement& parent, const char* name, const char* text)
{
    AddElement(parent, name)->InsertEndChild(TiXmlText(text));
}

void AddValue(TiXmlElement& parent, const char* name, double value)
{
    AddElement(parent, name)->SetDoubleAttribute("value", value);
}

void AddVector(TiXmlElement& parent, const char* name, double x, double y, double z)
{
    TiXmlElement* vector = AddElement(parent, name);
    AddValue(*vector, "x", x);
    AddValue(*vector, "y", y);
    AddValue(*vector, "z", z);
}

void AddColor(TiXmlElement& parent, const char* name, double a, double r, double g, double b)
{
    TiXmlElement* color = AddElement(parent, name);
    color->SetDoubleAttribute("a", a);
    color->SetDoubleAttribute("r", r);
    color->SetDoubleAttribute("g", g);
    color->SetDoubleAttribute("b", b);
}

// What a checkpoint still to be reached does: a tooltip the first time the player comes
// near, and it hovers, changes colour and turns.
TiXmlElement BuildCheckPointBehavior()
{
    TiXmlElement behavior("Behavior");
    TiXmlElement* tooltip = AddElement(behavior, "StateMachine");
    AddText(*tooltip, "Name", "TooltipFSM");
    AddText(*tooltip, "StartingState", "Idle");
    AddValue(*tooltip, "Radius", 784);
    AddElement(*tooltip, "Once");
    TiXmlElement* position = AddElement(*tooltip, "Position");
    position->SetDoubleAttribute("x", -200);
    position->SetDoubleAttribute("y", 200);
    AddValue(*tooltip, "FontSize", 0);
    AddColor(*tooltip, "TextColor", 1, 0, 0, 0);
    AddColor(*tooltip, "BackgroundColor", 1, 1, 1, 1);
    AddValue(*tooltip, "Duration", 3);
    AddValue(*tooltip, "NoobTimer", 0);
    TiXmlText image("tooltip_checkpoint.png");
    // The CDATA mark has to be set before the insertion: the tree receives a copy, which a later
    // change to image would not reach.
    image.SetCDATA(true);
    AddElement(*tooltip, "Image")->InsertEndChild(image);

    TiXmlElement* hover = AddElement(behavior, "StateMachine");
    AddText(*hover, "Name", "HoverFSM");
    AddText(*hover, "StartingState", "Init");

    TiXmlElement* color = AddElement(behavior, "StateMachine");
    AddText(*color, "Name", "RandomColorFSM");
    AddText(*color, "StartingState", "Init");

    TiXmlElement* rotator = AddElement(behavior, "StateMachine");
    AddText(*rotator, "Name", "ConstantRotatorFSM");
    AddText(*rotator, "StartingState", "ConstantRotate");
    AddVector(*rotator, "Pivot", 0, 0, 0);
    AddVector(*rotator, "Axis", 0, 1, 0);
    AddValue(*rotator, "Speed", 0.25);
    AddElement(*rotator, "SelfPivot");
    return behavior;
}

// The horizontal part of the direction, or of the object's own heading when the direction
// has none (straight up or down, or zero), so that a turn never becomes a NaN rotation.
NMath::Vector3 HeadingFor(const NMath::Vector3& direction,
                          const NObject::TransformComponent& transform)
{
    // The result is not normalized: a direction of (3, 5, 4) gives (3, 0, 4), whose length is 5.
    NMath::Vector3 flat(direction.x, 0.0f, direction.z);
    if (NMath::Length(flat) > kMinHeading)
    {
        return flat;
    }
    const NMath::Vector3 forward = NObject::TransformHelpers::GetAxisZ(transform);
    flat = NMath::Vector3(forward.x, 0.0f, forward.z);
    // The comparison alone already rejects a NaN length; isfinite also turns away an infinite one,
    // which would pass it.
    if (NMath::Length(flat) > kMinHeading && std::isfinite(NMath::Length(flat)))
    {
        return flat;
    }
    // Neither source has a usable heading, so the object faces along +z.
    return NMath::Vector3(0.0f, 0.0f, 1.0f);
}

// Puts the object at the position, facing the heading, at rest.
void PlaceObject(NObject::CGameObject& object, const NMath::Vector3& position,
                 const NMath::Vector3& facing)
{
    if (NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>())
    {
        transform->SetPosition(position);
        // HeadingFor may fall back on the object's present rotation, so it must run before
        // SetRotationMatrix replaces that rotation.
        const NMath::Vector3 heading = HeadingFor(facing, *transform);
        transform->SetRotationMatrix(NMath::BuildOrientationMatrix(
            heading, NMath::Vector3(0.0f, 0.0f, 0.0f), NMath::Vector3(0.0f, 1.0f, 0.0f)));
    }
    if (NObject::MotionComponent* motion = object.Get<NObject::MotionComponent>())
    {
        // Otherwise the object would carry its speed from before the move into its new place.
        motion->SetVelocity(NMath::Vector3(0.0f, 0.0f, 0.0f));
    }
    // The heading set above is purely horizontal, so looking up or down is levelled separately, in
    // the camera.
    if (g_pGraphics)
    {
        g_pGraphics->GetCamera().Pitch = 0.0f;
    }
}
} // namespace

// ---- Checkpoints ---------------------------------------------------------------------------

CCheckPoint::CCheckPoint(const NMath::Vector3& position, bool first, const NMath::Vector3& lookAt)
    : First(first), Position(position), LookAt(lookAt)
{
    if (!g_pObjectFactory)
    {
        return;
    }
    NObject::ObjectPtr object = g_pObjectFactory->CreateUnregisteredObject("checkpoint");
    if (!object)
    {
        // A checkpoint whose object could not be made still has its position and look-at point, so
        // a restart can use it. SetMeshVisible and the lookups test Object for this reason.
        return;
    }
    // The first checkpoint is where play begins and is not there to be reached, so it gets no
    // tooltip, hovering or turning.
    if (!first)
    {
        CLevelLoader::ReadBehaviours(BuildCheckPointBehavior(), *object, "A checkpoint");
    }
    // Ownership moves to the factory here; Object is only a plain pointer to the registered
    // object, and the level has it destroyed through the factory.
    Object = g_pObjectFactory->RegisterObject(std::move(object));
    if (NObject::TransformComponent* transform = Object->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(position);
    }
    // A first checkpoint is shown here too; AddCheckPoint hides it afterwards through MarkFirst.
    SetMeshVisible(true);
}

void CCheckPoint::SetMeshVisible(bool visible) const
{
    if (Object)
    {
        if (NObject::CGraphicsComponent* graphics = Object->Get<NObject::CGraphicsComponent>())
        {
            graphics->SetVisible(visible);
        }
    }
}

// ---- The level -----------------------------------------------------------------------------

CLevel::CLevel(std::string name, ILevelHost* host) : Name_(std::move(name)), Host_(host) {}

CLevel::~CLevel()
{
    for (const std::unique_ptr<NLevel::CSpawnPoint>& spawnPoint : SpawnPoints_)
    {
        if (auto* continuous = dynamic_cast<NLevel::CContinuousSpawnPoint*>(spawnPoint.get()))
        {
            // Released objects are reached through their spawn point, so they must go before
            // SpawnPoints_ is cleared.
            continuous->DestroyReleased();
        }
    }
    SpawnPoints_.clear();
    if (g_pObjectFactory)
    {
        for (const std::unique_ptr<CCheckPoint>& checkPoint : CheckPoints_)
        {
            g_pObjectFactory->DestroyObject(checkPoint->Object);
        }
        for (const auto& [id, object] : ObjectsById_)
        {
            g_pObjectFactory->DestroyObject(object);
        }
    }
}

ILevelHost& CLevel::Host() const
{
    // A level built without a host uses NullLevelHost, so callers can use the reference without a
    // test of their own.
    return Host_ ? *Host_ : NullLevelHost();
}

void CLevel::AddObject(NObject::CGameObject* object)
{
    if (!object)
    {
        return;
    }
    // The first object with this base name becomes the goal; while it stays, later ones are
    // ordinary objects of the level.
    if (!Goal_ && NObject::CGameObject::GetBaseName(*object) == "goal")
    {
        Goal_ = object;
    }
    // emplace refuses an id that is already present. Tying the push_back to its result keeps
    // Objects_ and ObjectsById_ holding the same objects, and a duplicate enters neither.
    if (ObjectsById_.emplace(object->GetId(), object).second)
    {
        Objects_.push_back(object);
    }
}

bool CLevel::Contains(std::int32_t id) const
{
    return ObjectsById_.count(id) != 0;
}

void CLevel::RemoveObject(std::int32_t id)
{
    const auto found = ObjectsById_.find(id);
    if (found == ObjectsById_.end())
    {
        return;
    }
    // The pointer is copied out first because erasing the entry invalidates found, while the steps
    // below still need the object.
    NObject::CGameObject* object = found->second;
    ObjectsById_.erase(found);
    Objects_.erase(std::find(Objects_.begin(), Objects_.end(), object));
    const auto checkPoint = std::find_if(CheckPoints_.begin(), CheckPoints_.end(),
                                         [object](const std::unique_ptr<CCheckPoint>& c)
                                         { return c->Object == object; });
    if (checkPoint != CheckPoints_.end())
    {
        // Both answers are taken before the erase, which destroys the checkpoint and would leave
        // Current_ pointing at freed memory.
        const bool wasFirst = (*checkPoint)->First;
        const bool wasCurrent = checkPoint->get() == Current_;
        CheckPoints_.erase(checkPoint);
        // The next checkpoint in list order inherits the role. When the first of A, B and C goes,
        // B becomes first, and also current if A was current; when C goes while current, the
        // restart returns to A.
        if (wasFirst && !CheckPoints_.empty())
        {
            MarkFirst(*CheckPoints_.front());
        }
        // A restart must not go to a checkpoint that is gone: the first one takes over.
        if (wasCurrent)
        {
            const auto first =
                std::find_if(CheckPoints_.begin(), CheckPoints_.end(),
                             [](const std::unique_ptr<CCheckPoint>& c) { return c->First; });
            // With no checkpoint left this is null, and CarryOutRestart then uses the player spawn
            // point.
            Current_ = first != CheckPoints_.end() ? first->get() : nullptr;
        }
    }
    if (object == Goal_)
    {
        Goal_ = nullptr;
        // The manager's game mode belongs to its current level, so only that level may clear the
        // mode's goal. This happens before the object is destroyed, so the mode keeps no pointer
        // to it.
        if (g_pLevelManager && g_pLevelManager->GetCurrentLevel() == this)
        {
            if (NGame::CGame* mode = g_pLevelManager->GetGameMode())
            {
                mode->ForgetGoal();
            }
        }
    }
    if (g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(object);
    }
}

void CLevel::EnsureSkybox()
{
    // A short list is replaced as a whole, not topped up: five names given by the level make way
    // for the six defaults.
    if (Skybox_.size() < 6)
    {
        Skybox_.assign(std::begin(kDefaultSkybox), std::end(kDefaultSkybox));
    }
}

void CLevel::AddSpawnPoint(std::unique_ptr<NLevel::CSpawnPoint> spawnPoint)
{
    if (spawnPoint)
    {
        SpawnPoints_.push_back(std::move(spawnPoint));
    }
}

void CLevel::ClearSpawnPoints()
{
    SpawnPoints_.clear();
}

// Returns the first player spawn point in the order they were added, or null if there is none. The
// static_cast relies on the type tag: a point that reports kPlayer must be a CPlayerSpawnPoint.
NLevel::CPlayerSpawnPoint* CLevel::FindPlayerSpawnPoint() const
{
    for (const std::unique_ptr<NLevel::CSpawnPoint>& spawnPoint : SpawnPoints_)
    {
        if (spawnPoint->GetType() == NLevel::CSpawnPoint::kPlayer)
        {
            return static_cast<NLevel::CPlayerSpawnPoint*>(spawnPoint.get());
        }
    }
    return nullptr;
}

std::int32_t CLevel::GetEliminationCount() const
{
    return SpawnPoints_.empty() ? 0 : SpawnPoints_.back()->GetMaxSpawn();
}

int CLevel::TakeDestroyedTargets()
{
    int destroyed = 0;
    for (const std::unique_ptr<NLevel::CSpawnPoint>& spawnPoint : SpawnPoints_)
    {
        if (spawnPoint->GetType() == NLevel::CSpawnPoint::kContinuous)
        {
            destroyed +=
                static_cast<NLevel::CContinuousSpawnPoint&>(*spawnPoint).TakeDestroyedCount();
        }
    }
    return destroyed;
}

// Active keeps ReachCheckPoint from matching this checkpoint, since it looks only for Inactive
// ones. Nothing here clears First on the others, so callers do that beforehand unless the former
// first one has been removed.
void CLevel::MarkFirst(CCheckPoint& checkPoint)
{
    checkPoint.First = true;
    checkPoint.State = CCheckPoint::Active;
    checkPoint.SetMeshVisible(false);
}

CCheckPoint* CLevel::AddCheckPoint(const NMath::Vector3& position, const NMath::Vector3& lookAt,
                                   bool first)
{
    CheckPoints_.push_back(std::make_unique<CCheckPoint>(position, first, lookAt));
    // The checkpoint is allocated on its own, so this pointer stays valid when CheckPoints_ grows;
    // it lasts until the checkpoint is removed.
    CCheckPoint* added = CheckPoints_.back().get();
    AddObject(added->Object);
    if (first)
    {
        // A new first checkpoint starts the course afresh, so those already reached become
        // Inactive again. The loop also covers the added one, which is why MarkFirst has to follow
        // it.
        for (const std::unique_ptr<CCheckPoint>& checkPoint : CheckPoints_)
        {
            checkPoint->First = false;
            checkPoint->State = CCheckPoint::Inactive;
            checkPoint->SetMeshVisible(true);
        }
        MarkFirst(*added);
        Current_ = added;
    }
    return added;
}

// Returns true only for the contact that reaches a checkpoint; as it is then Deactive, further
// contacts with it return false. The latest one reached becomes current whatever its place in the
// list: reaching the third and then the second makes a restart go to the second.
bool CLevel::ReachCheckPoint(const NObject::CGameObject* object)
{
    if (!object)
    {
        return false;
    }
    for (const std::unique_ptr<CCheckPoint>& checkPoint : CheckPoints_)
    {
        if (checkPoint->State == CCheckPoint::Inactive && checkPoint->Object &&
            checkPoint->Object->GetId() == object->GetId())
        {
            checkPoint->State = CCheckPoint::Deactive;
            Current_ = checkPoint.get();
            return true;
        }
    }
    return false;
}

void CLevel::SetCurrentCheckPoint(const NObject::CGameObject* object)
{
    // Clearing every checkpoint before the lookup leaves at most one marked first and lets the
    // settings of MarkFirst stand.
    for (const std::unique_ptr<CCheckPoint>& checkPoint : CheckPoints_)
    {
        checkPoint->First = false;
        checkPoint->State = CCheckPoint::Inactive;
        checkPoint->SetMeshVisible(true);
    }
    if (CCheckPoint* checkPoint = FindCheckPoint(object))
    {
        MarkFirst(*checkPoint);
        Current_ = checkPoint;
    }
}

CCheckPoint* CLevel::FindCheckPoint(const NObject::CGameObject* object) const
{
    if (!object)
    {
        return nullptr;
    }
    for (const std::unique_ptr<CCheckPoint>& checkPoint : CheckPoints_)
    {
        if (checkPoint->Object && checkPoint->Object->GetId() == object->GetId())
        {
            return checkPoint.get();
        }
    }
    return nullptr;
}

void CLevel::Start(bool fade)
{
    RestartPending_ = true;
    // Ready means that no transition has to be started first. Without a fade, or in the editor,
    // the restart is carried out by the next Update that finds the game state other than 1 and no
    // transition running.
    RestartReady_ = !fade || g_Settings.bEditorMode;
}

void CLevel::SetDeathSphere(const NMath::Vector3& centre, float radius)
{
    DeathSphere_ = Physics_::Sphere(centre, radius, Physics_::NoBoundingId);
}

NObject::CGameObject* CLevel::LocalPlayerObject()
{
    return g_pSession && g_pSession->LocalPlayer ? g_pSession->LocalPlayer->PlayerObject : nullptr;
}

void CLevel::Update()
{
    ILevelHost& host = Host();
    // While the game state is 1 a pending restart simply waits, with its flags kept.
    if (host.GetGameState() != 1)
    {
        if (RestartPending_ && !RestartReady_)
        {
            host.StartLevelTransition(kRestartTransitionColor, false);
            // Setting the flag now keeps the next frame from starting the transition again. After
            // Start(true), one Update begins the transition, the following ones wait while it
            // runs, and the first to find it ended moves the player. If the host reports none
            // running, the move happens in this same call.
            RestartReady_ = true;
        }
        if (RestartReady_ && !host.IsLevelTransitionRunning())
        {
            CarryOutRestart();
        }
    }
    // Evaluated after the restart block, so a transition begun in this very call already holds the
    // spawn points.
    const bool held =
        g_Settings.bPaused || g_Settings.bEditorMode || host.IsLevelTransitionRunning();
    for (const std::unique_ptr<NLevel::CSpawnPoint>& spawnPoint : SpawnPoints_)
    {
        if (held)
        {
            spawnPoint->Hold();
        }
        else
        {
            spawnPoint->Update();
        }
    }
}

void CLevel::CarryOutRestart()
{
    Host().DropAllSplats();
    // Both flags are cleared even when there is no player to place, so one Start leads to one
    // restart.
    RestartPending_ = false;
    RestartReady_ = false;
    if (NObject::CGameObject* player = LocalPlayerObject())
    {
        // A checkpoint takes precedence over the spawn point. With neither, the player stays where
        // it is, and only the steps after this block apply.
        if (Current_)
        {
            PlaceObject(*player, Current_->Position, Current_->LookAt);
        }
        else if (const NLevel::CPlayerSpawnPoint* spawn = FindPlayerSpawnPoint())
        {
            // The spawn point's camera angles stand until its facing replaces them; a facing
            // without a heading keeps the yaw they give.
            if (NObject::TransformComponent* transform = player->Get<NObject::TransformComponent>())
            {
                NObject::TransformHelpers::SetRotationEuler(*transform, spawn->Pitch, spawn->Yaw,
                                                            spawn->Roll);
            }
            PlaceObject(*player, spawn->Position, spawn->Facing);
        }
    }
    // Whatever the placement: the transition stopped physics time, and nothing else starts
    // it again.
    if (g_pPhysics)
    {
        g_pPhysics->SetTimeScale(1.0f);
    }
    // Code that reads the frame delta later in this frame sees no time pass, so nothing advances
    // by the time of a frame that included the restart.
    g_FrameDelta = 0.0f;
}

namespace NLevel
{
// The centre is the mean of the living objects' positions, not that of the tightest sphere; the
// radius then grows until each mesh fits. Objects at x = 0 and x = 10 with mesh radii 1 and 2 give
// centre 5 and radius max(5 + 1, 5 + 2) = 7.
Physics_::Sphere ComputeLevelBoundingSphere(const std::vector<NObject::CGameObject*>& objects)
{
    NMath::Vector3 sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (const NObject::CGameObject* object : objects)
    {
        const NObject::TransformComponent* transform =
            object && !object->IsDead() ? object->Get<NObject::TransformComponent>() : nullptr;
        if (transform)
        {
            sum = sum + transform->GetPosition();
            ++count;
        }
    }
    // Without a living object that has a transform there is no mean, and the division below would
    // be by zero.
    if (count == 0)
    {
        return Physics_::Sphere(NMath::Vector3(0.0f, 0.0f, 0.0f), 0.0f, Physics_::NoBoundingId);
    }
    const NMath::Vector3 centre = sum * (1.0f / float(count));
    float radius = 0.0f;
    for (const NObject::CGameObject* object : objects)
    {
        if (!object || object->IsDead())
        {
            continue;
        }
        const NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
        const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        // An object without a mesh has shifted the centre above but does not widen the radius.
        if (transform && mesh)
        {
            radius = std::max(radius,
                              NMath::Length(transform->GetPosition() - centre) + mesh->GetRadius());
        }
    }
    return Physics_::Sphere(centre, radius, Physics_::NoBoundingId);
}
} // namespace NLevel
