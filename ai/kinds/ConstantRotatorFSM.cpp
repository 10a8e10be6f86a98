/*
 * Reads a rotator's pivot, axis and speed into a record and turns the owner a little on every
 * update. CreateClientData fills the record and prepares the owner's motion and collision
 * components. GetInstance hands out one shared machine whose single state has no transition, so
 * ConstantRotateUpdate stays the update throughout. What differs between objects lives in their
 * records, and the update changes only the owner's transform.
 */
#include "ai/kinds/ConstantRotatorFSM.h"

#include "ai/kinds/KindHelpers.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NAI::NStateMachine
{
namespace
{
using Data = ConstantRotatorFSM::ClientData;

StateDefinition<Data> MakeConstantRotateState()
{
    return {"ConstantRotate",
            DoNothing<Data>,
            OnRecord(&ConstantRotatorFSM::ConstantRotateUpdate),
            DoNothing<Data>,
            {}};
}
} // namespace

// Assigns all four fields whether or not their elements exist, so a params object that is read
// into again keeps nothing from before.
void ReadConstantRotatorParams(const TiXmlElement& element, ConstantRotatorParams& params,
                               const std::string& who)
{
    const std::string kind = (who.empty() ? std::string() : who + ": ") + "ConstantRotatorFSM";
    if (const TiXmlElement* pivot = element.FirstChildElement("Pivot"))
    {
        params.Pivot = ReadFiniteVector(pivot, {}, kind);
    }
    else
    {
        params.Pivot = {};
    }
    if (const TiXmlElement* axis = element.FirstChildElement("Axis"))
    {
        params.Axis = ReadFiniteVector(axis, {0.0f, 1.0f, 0.0f}, kind);
    }
    else
    {
        LogError(kind + ": no \"Axis\"; (0, 1, 0) is used");
        params.Axis = {0.0f, 1.0f, 0.0f};
    }
    // The message spells out the value of kDefaultSpeed, so the two have to change together.
    if (!element.FirstChildElement("Speed"))
    {
        LogError(kind + ": no \"Speed\"; 0.25 is used");
    }
    params.Speed =
        ReadChildFloat(element, "Speed", ConstantRotatorFSM::kDefaultSpeed, "ConstantRotatorFSM");
    // Presence alone counts: an element whose text is 0 still turns orbiting off.
    params.SelfPivot = element.FirstChildElement("SelfPivot") != nullptr;
}

IStateMachine* ConstantRotatorFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("ConstantRotatorFSM", {MakeConstantRotateState()});
    return &machine;
}

std::unique_ptr<BaseClientData> ConstantRotatorFSM::CreateClientData(NObject::CGameObject& owner,
                                                                     const TiXmlElement* element)
{
    auto record = std::make_shared<ConstantRotatorClientData>();
    record->Owner = &owner;
    if (element)
    {
        ReadConstantRotatorParams(*element, record->Params, owner.GetName());
    }
    else
    {
        record->Params.SelfPivot = true;
        record->Params.Speed = kDefaultSpeed;
        record->Params.Axis = {0.0f, 1.0f, 0.0f};
    }
    EnsureMotionComponent(owner);
    if (NObject::CollisionComponent* collision = owner.Get<NObject::CollisionComponent>())
    {
        NObject::BoundingTransformProperties& properties = collision->GetTransformProperties();
        properties.RewrapAABB = true;
        properties.Swept = false;
        properties.ForceUpdate = true;
    }
    return std::make_unique<Data>(std::move(record));
}

// The angle is speed times frame time: 0.25 rad/s over a 0.02 s frame gives 0.005 rad. An owner
// without a transform is left alone.
void ConstantRotatorFSM::ConstantRotateUpdate(ConstantRotatorClientData& data)
{
    NObject::TransformComponent* transform = data.Owner->Get<NObject::TransformComponent>();
    if (!transform)
    {
        return;
    }
    const ConstantRotatorParams& params = data.Params;
    const NMath::Matrix turn = NMath::RotationAxis(params.Axis, params.Speed * g_FrameDelta);
    if (!params.SelfPivot)
    {
        // No radius or angle is stored; the present offset from the pivot is turned. With the
        // pivot at (10, 0, 0) and the object at (12, 0, 0), the offset (2, 0, 0) keeps its length
        // of 2.
        const NMath::Vector3 offset =
            NMath::TransformNormal(transform->GetPosition() - params.Pivot, turn);
        transform->SetPosition(params.Pivot + offset);
    }
    // The object's own rotation first, then the turn about the fixed world axis.
    transform->SetRotationMatrix(NMath::Multiply(transform->GetMatrix(), turn));
}
} // namespace NAI::NStateMachine
