/*
 * Spawns a small burst of bubbles around its owner on every update of its single state. Each
 * update reads the owner's current colour and position anew, so the bubbles follow a goal that
 * moves or is recoloured. The burst description lives in the client record and is refilled before
 * it is handed to the game services.
 */
#include "ai/kinds/GoalBlobFSM.h"

#include "ai/kinds/KindHelpers.h"
#include "core/Color.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"

namespace NAI::NStateMachine
{
namespace
{
using Data = GoalBlobFSM::ClientData;
} // namespace

IStateMachine* GoalBlobFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine(
        "GoalBlobFSM",
        {{"Goal", DoNothing<Data>, OnRecord(&GoalBlobFSM::GoalUpdate), DoNothing<Data>, {}}});
    return &machine;
}

std::unique_ptr<BaseClientData> GoalBlobFSM::CreateClientData(NObject::CGameObject& owner,
                                                              const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<GoalBlobFSMClientData>();
    record->Owner = &owner;
    return std::make_unique<Data>(std::move(record));
}

void GoalBlobFSM::GoalUpdate(GoalBlobFSMClientData& data)
{
    IGameServices* services = GetGameServices();
    NPlatform::TexturePtr texture = g_pGraphics ? g_pGraphics->GetTexture(kTexture) : nullptr;
    // The texture test comes before the size query on purpose: with no graphics object the texture
    // is null, so g_pGraphics is not dereferenced.
    float width = 0.0f, height = 0.0f;
    // Without the bubble's picture there is nothing to draw the bubbles with.
    if (!services || !texture || !g_pGraphics->GetImageSize(kTexture, width, height))
    {
        return;
    }
    std::uint32_t packed = 0;
    // The result can be ignored because a goal without a colour yields white. Below, red, green
    // and blue are used; the owner's own alpha has no effect.
    GetObjectColor(*data.Owner, packed);
    const NMath::ColorF color = NMath::UnpackColor(packed);
    const NMath::Vector3 p = GetPosition(*data.Owner);

    SParticleBurst& b = data.Bubbles;
    b.Count = 3;
    b.SpanAngle = 0.0f;
    b.Radius = {14.0f, 25.0f};
    b.Speed = {0.5f, 1.0f};
    b.Origin = p;
    b.Direction = p;
    b.Acceleration = p;
    b.Life = {1.5f, 2.5f};
    b.ParticleConstant = 1.0f;
    b.StartColor = {color.r, color.g, color.b, 0.0f};
    b.EndColor = {color.r, color.g, color.b, 0.7f};
    // Replaces the list instead of appending, so the reused record holds one texture however many
    // frames have run.
    b.Textures.assign(1, std::move(texture));
    b.Rect = {0, 0, int(width), int(height)};
    b.Width = 1.0f;
    b.Height = 1.0f;
    b.UpdateFunctions = "gravity,spiral,ColorLerp";
    services->SpawnParticles(b, "suckingsphere");
}
} // namespace NAI::NStateMachine
