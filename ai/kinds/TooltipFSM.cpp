/*
 * Runs a hint picture through the cycle Idle, Grow, Show, Shrink according to the local player's
 * distance from the owner. The picture is an object of its own, made with the record and destroyed
 * with it, and reached by id in between. Grow, Show and Shrink share one Timer, which each of them
 * resets on entry. The size is computed from that timer and goes through SetScale, which also
 * keeps the picture centred.
 */
#include "ai/kinds/TooltipFSM.h"

#include "ai/GameServices.h"
#include "ai/kinds/KindHelpers.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace NAI::NStateMachine
{
namespace
{
using Data = TooltipFSM::ClientData;
using T = TooltipFSM;

// The id is looked up at each use, so a picture that was never made, or is no longer found, turns
// the drawing calls into no-ops while the states go on.
NObject::CGameObject* ImageOf(const TooltipFSMClientData& data)
{
    return data.Image > 0 && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(data.Image)
                                              : nullptr;
}

NObject::CSpriteComponent* SpriteOf(const TooltipFSMClientData& data)
{
    NObject::CGameObject* image = ImageOf(data);
    return image ? NObject::CSpriteComponent::Of(*image) : nullptr;
}

void ShowSprite(const TooltipFSMClientData& data, bool visible)
{
    if (NObject::CSpriteComponent* sprite = SpriteOf(data))
    {
        sprite->SetVisible(visible);
    }
}

// The squared distance from the local player's object to the owner; false without one.
bool PlayerDistanceSq(const TooltipFSMClientData& data, float& distanceSq)
{
    IGameServices* services = GetGameServices();
    const NObject::CGameObject* player =
        services && services->HasLocalPlayer() ? services->GetLocalPlayerObject() : nullptr;
    if (!player)
    {
        return false;
    }
    distanceSq = NMath::LengthSq(GetPosition(*player) - GetPosition(*data.Owner));
    return true;
}

bool PlayerNear(const TooltipFSMClientData& data)
{
    float d2 = 0.0f;
    // The squared distance is compared with Radius directly, so Radius is itself a squared length:
    // 2500 stands for 50 units. Without a local player nobody is near.
    return PlayerDistanceSq(data, d2) && d2 < data.Params.Radius;
}

void CreateTooltipImage(TooltipFSMClientData& data)
{
    if (data.Image != 0 || !g_pObjectFactory)
    {
        return;
    }
    NObject::CGameObject* image = g_pObjectFactory->CreateObject("TooltipImage");
    if (!image)
    {
        return;
    }
    // Stored before the picture is loaded, so the record's destructor removes the object even if
    // loading fails.
    data.Image = image->GetId();
    const std::string& name = data.Params.Image;
    if (!g_pGraphics || name.empty() ||
        !g_pGraphics->GetImageSize(name, data.ImageWidth, data.ImageHeight))
    {
        LogError(data.Owner->GetName() + ": TooltipFSM picture \"" + name +
                 "\" does not load; the tooltip shows nothing");
    }
    if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*image))
    {
        NObject::SSpriteAnimationDescription description;
        description.TextureName = name;
        description.Width = data.ImageWidth;
        description.Height = data.ImageHeight;
        // A single frame that covers the whole picture file.
        description.Frames.push_back(
            {0, 0, std::int32_t(data.ImageWidth), std::int32_t(data.ImageHeight), 0.0f, 0.0f});
        NObject::CSpriteComponent::AnimationMap animations;
        animations[""] = std::make_unique<NObject::SpriteAnimation>();
        animations[""]->Assign(description, "");
        sprite->CopyAnimations(animations);
        sprite->SetAnimation("");
        // Hidden until GrowUpdate shows it, so nothing flashes up while the machine is still idle.
        sprite->SetVisible(false);
    }
    T::SetScale(data, 1.0f);
}
} // namespace

TooltipFSMClientData::~TooltipFSMClientData()
{
    // The record is shared through a shared_ptr, so this runs once, when the last holder lets go.
    // A copy of the record by value would take the picture away from the original when the copy
    // dies.
    DestroyObjectById(Image);
}

IStateMachine* TooltipFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("TooltipFSM",
                                            {{"Idle",
                                              OnRecord(&T::Hide),
                                              OnRecord(&T::IdleUpdate),
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&T::ShouldGrow)}, "Grow"}}},
                                             {"Grow",
                                              OnRecord(&T::GrowEnter),
                                              OnRecord(&T::GrowUpdate),
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&T::GrowDone)}, "Show"}}},
                                             {"Show",
                                              OnRecord(&T::ShowEnter),
                                              OnRecord(&T::ShowUpdate),
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&T::ShouldShrink)}, "Shrink"}}},
                                             {"Shrink",
                                              OnRecord(&T::ShrinkEnter),
                                              OnRecord(&T::ShrinkUpdate),
                                              OnRecord(&T::Hide),
                                              {{{0, OnRecord(&T::ShrinkDone)}, "Idle"}}}});
    return &machine;
}

std::unique_ptr<BaseClientData> TooltipFSM::CreateClientData(NObject::CGameObject& owner,
                                                             const TiXmlElement* element)
{
    auto record = std::make_shared<TooltipFSMClientData>();
    record->Owner = &owner;
    if (element)
    {
        ReadTooltipParams(*element, record->Params);
    }
    TooltipParams& p = record->Params;
    // On a screen 1280 wide, -100 becomes 1180; 0 stays at the left edge. This must come before
    // the picture is made, because SetScale already places it by these values.
    if (p.PositionX < 0)
    {
        p.PositionX += int(g_Settings.uScreenWidth);
    }
    if (p.PositionY < 0)
    {
        p.PositionY += int(g_Settings.uScreenHeight);
    }
    CreateTooltipImage(*record);
    return std::make_unique<Data>(std::move(record));
}

// Changes size and position together. A picture 200 wide at scale 1.2 becomes 240, so with its
// centre at x = 400 it is placed at 280. It hides the sprite at 0 but never shows it again; that
// is left to GrowUpdate.
void TooltipFSM::SetScale(TooltipFSMClientData& data, float scale)
{
    NObject::CGameObject* image = ImageOf(data);
    NObject::CSpriteComponent* sprite = image ? NObject::CSpriteComponent::Of(*image) : nullptr;
    if (!sprite)
    {
        return;
    }
    sprite->Width = data.ImageWidth * scale;
    sprite->Height = data.ImageHeight * scale;
    // A size of 0 draws the frame's own size: nothing at all is shown then instead.
    if (scale <= 0.0f)
    {
        sprite->SetVisible(false);
    }
    SetPosition(*image, {float(data.Params.PositionX) - sprite->Width / 2.0f,
                         float(data.Params.PositionY) - sprite->Height / 2.0f, 0.0f});
}

void TooltipFSM::Hide(TooltipFSMClientData& data)
{
    ShowSprite(data, false);
}

void TooltipFSM::IdleUpdate(TooltipFSMClientData& data)
{
    // The delay runs only while the player is near.
    if (PlayerNear(data))
    {
        // The remaining delay is kept between visits and never refilled: with a delay of 3 s, two
        // visits of 1.5 s use it up, and later showings come without a wait.
        data.Params.NoobTimer -= g_FrameDelta;
    }
}

bool TooltipFSM::ShouldGrow(const TooltipFSMClientData& data)
{
    // A tooltip marked Once is barred for good after its first Grow, for as long as this record
    // lives.
    if ((data.Params.Once && data.ShownOnce) || data.Params.NoobTimer > 0.0f)
    {
        return false;
    }
    return PlayerNear(data);
}

void TooltipFSM::GrowEnter(TooltipFSMClientData& data)
{
    data.ShownOnce = true;
    data.Timer = 0.0f;
}

void TooltipFSM::GrowUpdate(TooltipFSMClientData& data)
{
    data.Timer += g_FrameDelta;
    // Shown before scaling, because SetScale hides the sprite at scale 0; the other way round, a
    // first frame with no elapsed time would show it at its natural size.
    ShowSprite(data, true);
    float s = 1.0f;
    if (data.Timer < data.GrowPeak)
    {
        // With the default times, 0.05 s gives 0.6 and 0.1 s the peak of 1.2; halfway down, at
        // 0.1375 s, it is 1.1. A frame that jumps past GrowEnd lands on 1.
        s = kPeakScale * data.Timer / data.GrowPeak;
    }
    else if (data.Timer < data.GrowEnd)
    {
        // From 1.2 down to 1.0.
        const float e = (data.Timer - data.GrowPeak) / (data.GrowEnd - data.GrowPeak);
        s = kPeakScale + (1.0f - kPeakScale) * e;
    }
    SetScale(data, s);
}

bool TooltipFSM::GrowDone(const TooltipFSMClientData& data)
{
    return data.GrowEnd < data.Timer;
}

void TooltipFSM::ShowEnter(TooltipFSMClientData& data)
{
    // Restarted so that Duration counts from the full size and leaves out the time spent growing.
    data.Timer = 0.0f;
    SetScale(data, 1.0f);
}

void TooltipFSM::ShowUpdate(TooltipFSMClientData& data)
{
    data.Timer += g_FrameDelta;
}

bool TooltipFSM::ShouldShrink(const TooltipFSMClientData& data)
{
    float d2 = 0.0f;
    // Both must hold: the player is clearly away and the duration is over. With a Radius of 2500
    // the picture appears within 50 units but goes only beyond the root of 3500, about 59. Without
    // a local player it stays up.
    return PlayerDistanceSq(data, d2) && d2 > data.Params.Radius + kShrinkMargin &&
           data.Timer > data.Params.Duration;
}

void TooltipFSM::ShrinkEnter(TooltipFSMClientData& data)
{
    data.Timer = 0.0f;
}

void TooltipFSM::ShrinkUpdate(TooltipFSMClientData& data)
{
    data.Timer += g_FrameDelta;
    float s = 0.0f;
    if (data.Timer < data.ShrinkPeak)
    {
        const float f = data.Timer / data.ShrinkPeak;
        // Swells from 1 to the peak first, then falls to 0: with the default times, 0.1 s gives
        // 1.1, 0.2 s gives 1.2 and 0.25 s gives 0.6.
        s = (1.0f - f) + kPeakScale * f;
    }
    else if (data.Timer < data.ShrinkEnd)
    {
        const float c = (data.Timer - data.ShrinkPeak) / (data.ShrinkEnd - data.ShrinkPeak);
        s = (1.0f - c) * kPeakScale;
    }
    else
    {
        // Once the time is up, s is still 0 and the sprite is hidden; the state's exit handler and
        // Idle's enter handler hide it as well, so it is gone even if no update fell in this last
        // stretch.
        ShowSprite(data, false);
    }
    SetScale(data, s);
}

bool TooltipFSM::ShrinkDone(const TooltipFSMClientData& data)
{
    return data.ShrinkEnd < data.Timer;
}
} // namespace NAI::NStateMachine
