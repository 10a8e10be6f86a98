/*
 * Shows or hides an arrow object fixed in front of the camera, depending on how recently the local
 * player stuck to a surface. CreateClientData attaches the arrow to the camera once; from then on
 * the two states only switch its visibility and, while visible, keep it upright. ShouldShow and
 * ShouldHide ignore the record and ask the game services anew at each call, so the owner's data
 * holds no timing.
 */
#include "ai/kinds/StickArrowFSM.h"

#include "ai/GameServices.h"
#include "ai/kinds/KindHelpers.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <set>

namespace NAI::NStateMachine
{
namespace
{
using Data = StickArrowFSM::ClientData;
using S = StickArrowFSM;

// The seconds since the local player last stuck; false without a local player or buffs.
bool SecondsSinceStuck(float& seconds)
{
    // On false, seconds is left untouched, so callers must test the result before they read it.
    IGameServices* services = GetGameServices();
    if (!services || !services->HasLocalPlayer() || !services->GetLocalPlayerObject())
    {
        return false;
    }
    SStickState state;
    if (!services->GetStickState(*services->GetLocalPlayerObject(), state))
    {
        return false;
    }
    seconds = state.SecondsSinceStuck;
    return true;
}

bool HudVisible()
{
    // Without services the display counts as hidden.
    IGameServices* services = GetGameServices();
    return services && services->IsHudVisible();
}

void ShowArrow(NObject::CGameObject& arrow, bool visible)
{
    if (NObject::CGraphicsComponent* graphics = arrow.Get<NObject::CGraphicsComponent>())
    {
        graphics->SetVisible(visible);
    }
}

NObject::CGameObject* FirstCameraObject()
{
    if (!g_pObjectFactory)
    {
        return nullptr;
    }
    // The set is ordered by pointer, which can differ from run to run, so the lowest id among the
    // living cameras is chosen: of ids 12 and 7 it is 7, wherever they lie in memory.
    std::set<NObject::CGameObject*> cameras;
    g_pObjectFactory->GetObjectsOfDefinition(g_pObjectFactory->GetDefinitionIndex("CameraObject"),
                                             cameras);
    NObject::CGameObject* first = nullptr;
    for (NObject::CGameObject* camera : cameras)
    {
        if (!camera->IsDead() && (!first || camera->GetId() < first->GetId()))
        {
            first = camera;
        }
    }
    return first;
}
} // namespace

IStateMachine* StickArrowFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("StickArrowFSM",
                                            {{"Invisible",
                                              OnRecord(&S::InvisibleEnter),
                                              DoNothing<Data>,
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&S::ShouldShow)}, "Visible"}}},
                                             {"Visible",
                                              OnRecord(&S::VisibleEnter),
                                              OnRecord(&S::VisibleUpdate),
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&S::ShouldHide)}, "Invisible"}}}});
    return &machine;
}

std::unique_ptr<BaseClientData> StickArrowFSM::CreateClientData(NObject::CGameObject& owner,
                                                                const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<StickArrowFSMClientData>();
    record->Owner = &owner;
    // The arrow needs the relative kind of transform to follow another object; a plain one gives
    // null here and ends in the error below.
    auto* relative = dynamic_cast<NObject::RelativeTransformComponent*>(
        owner.Get<NObject::TransformComponent>());
    NObject::CGameObject* camera = FirstCameraObject();
    if (!relative || !camera)
    {
        // A missing relative transform is named first, even if the camera is missing too. The
        // record is still returned, so the machine runs and switches the arrow's visibility where
        // it stands.
        LogError(owner.GetName() + ": StickArrowFSM finds " +
                 (relative ? "no \"CameraObject\" object" : "no relative transform") +
                 " to ride; the arrow stays where it is");
    }
    else
    {
        relative->Attach(camera->GetId());
        relative->SetMode(NObject::RelativeTransformComponent::MODE_BOTH);
        // The qualified calls run the base class's versions even if the relative transform
        // overrides them. The position is the offset from the camera: 6 along z, and further out
        // along x on a wide screen.
        relative->TransformComponent::SetRotationMatrix(NMath::Matrix::Identity());
        relative->TransformComponent::SetPosition(
            {g_Settings.bWidescreen ? -3.5f : -2.38f, 0.0f, 6.0f});
    }
    return std::make_unique<Data>(std::move(record));
}

void StickArrowFSM::InvisibleEnter(StickArrowFSMClientData& data)
{
    ShowArrow(*data.Owner, false);
}

void StickArrowFSM::VisibleEnter(StickArrowFSMClientData& data)
{
    ShowArrow(*data.Owner, true);
}

void StickArrowFSM::VisibleUpdate(StickArrowFSMClientData& data)
{
    NObject::TransformComponent* transform = data.Owner->Get<NObject::TransformComponent>();
    if (!transform)
    {
        return;
    }
    // The position is saved first because setting the whole transform from the identity matrix
    // would replace it. What remains is the old place with no rotation and a scale of 1, renewed
    // on every update.
    const NMath::Vector3 position = transform->GetPosition();
    NObject::TransformHelpers::SetFromMatrix(NMath::Matrix::Identity(), *transform, 1.0f);
    transform->SetPosition(position);
}

bool StickArrowFSM::ShouldShow(const StickArrowFSMClientData& /*data*/)
{
    float seconds = 0.0f;
    // The limit itself still shows: 0.2 s passes here and fails the strict test in ShouldHide, so
    // the two are never true together.
    return SecondsSinceStuck(seconds) && seconds <= kShowWithin && HudVisible();
}

bool StickArrowFSM::ShouldHide(const StickArrowFSMClientData& /*data*/)
{
    float seconds = 0.0f;
    if (!SecondsSinceStuck(seconds))
    {
        // With no answer about the player neither test is true, so the arrow stays in its current
        // state until there is one again.
        return false;
    }
    return seconds > kShowWithin || !HudVisible();
}
} // namespace NAI::NStateMachine
