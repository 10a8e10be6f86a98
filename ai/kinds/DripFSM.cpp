/*
 * Builds a two-state machine that releases objects from its owner at a timed rate. Idle and Drip
 * lead to each other unconditionally, and only Drip's update does any work: DripUpdate adds the
 * physics time to the record's Timer and calls Drip once for each full period in it. The machine
 * is shared by all owners, while the settings from ReadDripParams, the timer and the report flag
 * live in each owner's DripClientData. RatePeriod is the switch: at 0 nothing is released.
 */
#include "ai/kinds/DripFSM.h"

#include "ai/BehaviorClock.h"
#include "ai/kinds/KindHelpers.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "physics/MotionComponent.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <cmath>

namespace NAI::NStateMachine
{
namespace
{
using Data = DripFSM::ClientData;

StateDefinition<Data> MakeIdleState()
{
    return {
        "Idle", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {{{0, Always<Data>}, "Drip"}}};
}

StateDefinition<Data> MakeDripState()
{
    return {"Drip",
            DoNothing<Data>,
            OnRecord(&DripFSM::DripUpdate),
            DoNothing<Data>,
            {{{0, Always<Data>}, "Idle"}}};
}

// A component in [-1, 1): random integer / 32768 x 2 - 1.
float RandomComponent()
{
    // The ends show the range: 0 gives -1, 16384 gives 0 and 32767 gives about 0.99994.
    return float(NPlatform::Rand()) / 32768.0f * 2.0f - 1.0f;
}

void Drip(DripClientData& data, const NMath::Vector3& position, std::uint32_t ownerColor)
{
    const DripParams& params = data.Params;
    NMath::Vector3 velocity = params.Velocity;
    // Straight up, straight down or none get a nudge, so that the drip has a side to turn by.
    if (velocity == NMath::Vector3(0, 1, 0) || velocity == NMath::Vector3(0, -1, 0) ||
        velocity == NMath::Vector3(0, 0, 0))
    {
        velocity += NMath::Vector3(0.0001f, 0.0f, 0.0f);
    }
    // The sign is dropped so that the random range runs from low to high. A variation of 0.25
    // scales the speed by a factor between 0.75 and 1.25 and leaves the direction alone.
    const float variation = std::abs(params.VelocityVariation);
    velocity *= 1.0f + RandomFloat(-variation, variation);
    // Drawn into separate variables because the order in which function arguments are evaluated is
    // not fixed; this way the random numbers go to x, y and z in that order.
    const float x = RandomComponent();
    const float y = RandomComponent();
    const float z = RandomComponent();
    // A random direction with a random length, so the drip starts at most SpawnRadius away from
    // the offset point.
    const NMath::Vector3 scatter =
        NMath::Normalize(NMath::Vector3(x, y, z)) * RandomFloat(0.0f, params.SpawnRadius);
    const NMath::Vector3 spawn = position + params.Offset + scatter;

    NObject::CGameObject* drop = g_pObjectFactory->CreateDynamicObject(params.DripObject);
    if (!drop)
    {
        return;
    }
    SetObjectColor(*drop, params.ParentColor ? ownerColor : NMath::PackColor(params.Color));
    SetPosition(*drop, spawn);
    if (NObject::MotionComponent* motion = drop->Get<NObject::MotionComponent>())
    {
        motion->SetVelocity(velocity);
    }
}
} // namespace

// Optional vectors are read only when their element is present; otherwise the params keep what
// they came with.
void ReadDripParams(const TiXmlElement& element, DripParams& params, const std::string& who)
{
    const std::string kind = (who.empty() ? std::string() : who + ": ") + "DripFSM";
    const float rate = ReadChildFloat(element, "Rate", 0.0f, kind);
    params.RatePeriod = rate > 0.0f ? 1.0f / rate : 0.0f;
    // Also catches the extremes: an infinite rate gives a period of 0, and a tiny one can give an
    // infinite period. A rate of 4 gives 0.25.
    if (params.RatePeriod <= 0.0f || !std::isfinite(params.RatePeriod))
    {
        params.RatePeriod = 0.0f;
        LogError(kind + ": \"Rate\" is missing or not positive; it never drips");
    }
    if (const TiXmlElement* velocity = element.FirstChildElement("Velocity"))
    {
        params.Velocity = ReadFiniteVector(velocity, params.Velocity, kind);
    }
    params.VelocityVariation =
        ReadChildFloat(element, "VelocityVariation", params.VelocityVariation, kind);
    params.SpawnRadius = ReadChildFloat(element, "SpawnRadius", 0.0f, kind);
    if (const TiXmlElement* offset = element.FirstChildElement("Offset"))
    {
        params.Offset = ReadFiniteVector(offset, params.Offset, kind);
    }
    params.DripObject = ReadXmlText(element.FirstChildElement("DripObject"));
    ReadXmlColor(element.FirstChildElement("Color"), params.Color);
    // The element's presence alone decides; its content is not looked at.
    params.ParentColor = element.FirstChildElement("ParentColor") != nullptr;
}

IStateMachine* DripFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("DripFSM", {MakeIdleState(), MakeDripState()});
    return &machine;
}

std::unique_ptr<BaseClientData> DripFSM::CreateClientData(NObject::CGameObject& owner,
                                                          const TiXmlElement* element)
{
    // Without an element the params keep their defaults, whose RatePeriod of 0 means no drips.
    auto record = std::make_shared<DripClientData>();
    record->Owner = &owner;
    if (element)
    {
        ReadDripParams(*element, record->Params, owner.GetName());
    }
    return std::make_unique<Data>(std::move(record));
}

void DripFSM::DripUpdate(DripClientData& data)
{
    // The period check also protects the loop below, which would never end if it subtracted 0.
    if (data.Owner->IsDead() || data.Params.RatePeriod <= 0.0f || !g_pObjectFactory)
    {
        return;
    }
    // Checked before the timer moves, so no time piles up while the definition is missing and no
    // burst follows if it appears later.
    if (g_pObjectFactory->GetDefinitionIndex(data.Params.DripObject) < 0)
    {
        if (!data.ReportedMissing)
        {
            data.ReportedMissing = true;
            LogError(data.Owner->GetName() + ": DripFSM has no definition \"" +
                     data.Params.DripObject + "\" to drip; it drips nothing");
        }
        return;
    }
    const NMath::Vector3 position = GetPosition(*data.Owner);
    std::uint32_t color = 0;
    GetObjectColor(*data.Owner, color);
    data.Timer += PhysicsTimeThisFrame();
    // A long frame releases several drips from the same position, and the rest is carried over:
    // with a period of 0.25, a timer of 0.6 gives two drips and keeps 0.1.
    while (data.Timer >= data.Params.RatePeriod)
    {
        Drip(data, position, color);
        data.Timer -= data.Params.RatePeriod;
    }
}
} // namespace NAI::NStateMachine
