/*
 * Gives an object a random colour and then fades it endlessly towards new ones. Init sets the
 * first colour and passes straight on to ColorLirp, which leads back to itself whenever LerpDone
 * reports the end of a fade, so that its enter handler picks the next target. Progress is worked
 * out afresh from the counter, not summed from frame times, and both the update and the end test
 * read it through FadeProgress.
 */
#include "ai/kinds/RandomColorFSM.h"

#include "ai/BehaviorClock.h"
#include "ai/GameServices.h"
#include "ai/kinds/KindHelpers.h"
#include "object/GameObject.h"
#include "platform/RandomHelpers.h"

namespace NAI::NStateMachine
{
namespace
{
using Data = RandomColorFSM::ClientData;

StateDefinition<Data> MakeInitState()
{
    return {"Init",
            OnRecord(&RandomColorFSM::InitEnter),
            DoNothing<Data>,
            DoNothing<Data>,
            {{{0, Always<Data>}, "ColorLirp"}}};
}

StateDefinition<Data> MakeColorLirpState()
{
    // The transition names its own state on purpose: entering again is what starts the next fade.
    return {"ColorLirp",
            OnRecord(&RandomColorFSM::ColorLirpEnter),
            OnRecord(&RandomColorFSM::ColorLirpUpdate),
            DoNothing<Data>,
            {{{0, OnRecord(&RandomColorFSM::LerpDone)}, "ColorLirp"}}};
}

// The services when the owner is the local player's own object; null otherwise.
IGameServices* LocalPlayerServices(const NObject::CGameObject& owner)
{
    // Looked up at each use, since the local player or its object can come and go during a fade;
    // ids decide whether the owner is that object.
    IGameServices* services = GetGameServices();
    if (!services || !services->HasLocalPlayer())
    {
        return nullptr;
    }
    const NObject::CGameObject* player = services->GetLocalPlayerObject();
    return player && player->GetId() == owner.GetId() ? services : nullptr;
}

// Elapsed seconds times the rate: at 10,000,000 ticks per second and a rate of 0.5, 10,000,000
// ticks give 0.5, and 1 is reached after two seconds. Without a usable frequency it stays 0, which
// avoids the division and leaves the fade at its start colour.
float FadeProgress(const RandomColorClientData& data)
{
    if (data.Frequency <= 0)
    {
        return 0.0f;
    }
    // The ticks are subtracted before the conversion, so large counter values cost no precision.
    return float(double(ReadCounter() - data.FadeStart) / double(data.Frequency)) * data.FadeRate;
}
} // namespace

IStateMachine* RandomColorFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("RandomColorFSM",
                                            {MakeInitState(), MakeColorLirpState()});
    return &machine;
}

std::unique_ptr<BaseClientData> RandomColorFSM::CreateClientData(NObject::CGameObject& owner,
                                                                 const TiXmlElement* /*element*/)
{
    auto record = std::make_shared<RandomColorClientData>();
    record->Owner = &owner;
    record->Frequency = CounterFrequency();
    record->FadeStart = ReadCounter();
    return std::make_unique<Data>(std::move(record));
}

void RandomColorFSM::InitEnter(RandomColorClientData& data)
{
    // An owner without a graphics component has no colour to set; its fades change nothing.
    SetObjectColor(*data.Owner, RandomSaturatedColor());
    if (IGameServices* services = LocalPlayerServices(*data.Owner))
    {
        // A second random pick, so the player's colour and the object's may differ until the first
        // fade, which starts from the player's and writes one colour to both.
        services->SetLocalPlayerColor(RandomSaturatedColor());
    }
    data.FadeRate = 0.5f;
}

void RandomColorFSM::ColorLirpEnter(RandomColorClientData& data)
{
    std::uint32_t start = 0;
    if (IGameServices* services = LocalPlayerServices(*data.Owner))
    {
        start = services->GetLocalPlayerColor();
    }
    else
    {
        GetObjectColor(*data.Owner, start);
    }
    data.Start = NMath::UnpackColor(start);
    data.Target = NMath::UnpackColor(RandomSaturatedColor());
    // The clock restarts here; with the old FadeStart, LerpDone would still be true and end the
    // new fade at once.
    data.Frequency = CounterFrequency();
    data.FadeStart = ReadCounter();
}

void RandomColorFSM::ColorLirpUpdate(RandomColorClientData& data)
{
    data.Current = ReadCounter();
    const float t = FadeProgress(data);
    const NMath::ColorF& a = data.Start;
    const NMath::ColorF& b = data.Target;
    const std::uint32_t color = NMath::PackColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                                 a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    SetObjectColor(*data.Owner, color);
    if (IGameServices* services = LocalPlayerServices(*data.Owner))
    {
        services->SetLocalPlayerColor(color);
    }
}

bool RandomColorFSM::LerpDone(const RandomColorClientData& data)
{
    // Strictly above 1, so a fade that stands at exactly 1 still gets another update.
    return FadeProgress(data) > 1.0f;
}
} // namespace NAI::NStateMachine
