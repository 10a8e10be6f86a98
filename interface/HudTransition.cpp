// The level-change transition: for its duration the screen fills with splats of one colour
// (ten a frame) while a full-screen background of that colour fades in; at its end the
// loading picture shows (when asked) and the transition is finished, and on the next frame
// it closes. The level manager waits while it runs, then loads and drops the splats.

#include "interface/Hud.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "game/Session.h"
#include "graphics/SpriteComponent.h"
#include "interface/ControlFactory.h"
#include "interface/WindowControl.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/PhysicsEngine.h"
#include "platform/InputState.h"

#include <algorithm>

namespace
{
// The loading picture's distance from the bottom-right corner, in pixels.
constexpr float kLoadingMargin = 10.0f;

NObject::CSpriteComponent* SpriteOf(NObject::CGameObject* object)
{
    return object ? NObject::CSpriteComponent::Of(*object) : nullptr;
}
} // namespace

void CHud::SetHidden(std::uint32_t colour, bool showLoading)
{
    TransitionColour_ = colour;
    TransitionElapsed_ = 0.0f;
    TransitionRunning_ = true;
    ShowLoading_ = showLoading;
    if (g_pPhysics)
    {
        g_pPhysics->SetTimeScale(0.0f);
    }
    SetLocalGunVisible(false);
    if (NObject::CSpriteComponent* sprite = SpriteOf(Crosshair))
    {
        sprite->SetVisible(false);
    }
}

void CHud::UpdateLevelTransition()
{
    if (TransitionFinished_)
    {
        if (TransitionRunning_)
        {
            TransitionRunning_ = false;
            TransitionFinished_ = false;
            SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
            if (player && player->HasGun)
            {
                SetLocalGunVisible(true);
            }
            ShowCrosshair(true);
        }
        return;
    }
    if (!TransitionRunning_)
    {
        return;
    }
    // The camera must not turn while the screen is covered.
    if (Input_)
    {
        Input_->ClearMovement();
    }
    TransitionElapsed_ += g_FrameDelta;
    AddSplats(kTransitionSplatsPerFrame, TransitionColour_, -1.0f);
    if (!TransitionBackground_ && g_pObjectFactory)
    {
        TransitionBackground_ = g_pObjectFactory->CreateObject("TransitionBackground");
        if (NObject::CSpriteComponent* sprite = SpriteOf(TransitionBackground_))
        {
            sprite->SetVisible(false);
            sprite->Width = float(g_Settings.uScreenWidth);
            sprite->Height = float(g_Settings.uScreenHeight);
        }
        if (NObject::TransformComponent* transform =
                TransitionBackground_ ? TransitionBackground_->Get<NObject::TransformComponent>()
                                      : nullptr)
        {
            transform->SetPosition({0.0f, 0.0f, 0.0f});
        }
    }
    ShowTransitionBackground(std::min(1.0f, TransitionElapsed_ / TransitionDuration_));
    if (TransitionElapsed_ > TransitionDuration_)
    {
        if (!LoadingWindow_)
        {
            CreateLoadingWindow();
        }
        // Every transition decides anew: a restart's shows no loading picture, even the
        // first one (the factory makes windows visible).
        if (LoadingWindow_)
        {
            LoadingWindow_->Visible = ShowLoading_;
        }
        ShowTransitionBackground(1.0f);
        TransitionFinished_ = true;
    }
}

void CHud::ShowTransitionBackground(float alpha)
{
    NObject::CSpriteComponent* sprite = SpriteOf(TransitionBackground_);
    if (!sprite)
    {
        return;
    }
    const NMath::ColorF colour = NMath::UnpackColor(TransitionColour_);
    sprite->SetVisible(true);
    sprite->Width = float(g_Settings.uScreenWidth);
    sprite->Height = float(g_Settings.uScreenHeight);
    sprite->SetColor(NMath::PackColor(colour.r, colour.g, colour.b, alpha));
}

void CHud::CreateLoadingWindow()
{
    NObject::CGameObject* picture =
        g_pObjectFactory ? g_pObjectFactory->CreateObject("LevelLoading") : nullptr;
    const NObject::CSpriteComponent* sprite = SpriteOf(picture);
    const NObject::SSpriteFrame* frame = sprite && sprite->GetCurrentAnimation()
                                             ? sprite->GetCurrentAnimation()->GetCurrentFrame()
                                             : nullptr;
    const float screenWidth = float(g_Settings.uScreenWidth);
    const float screenHeight = float(g_Settings.uScreenHeight);
    if (!frame || screenWidth <= 0.0f || screenHeight <= 0.0f)
    {
        // Without its picture there is nothing to show.
        if (picture && g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(picture);
        }
        return;
    }
    const float w = float(frame->Right - frame->Left);
    const float h = float(frame->Bottom - frame->Top);
    LoadingWindow_ = NInterface::CreateWindowControl(
        nullptr,
        {(screenWidth - (w + kLoadingMargin)) / screenWidth,
         (screenHeight - (h + kLoadingMargin)) / screenHeight},
        {w / screenWidth, h / screenHeight}, 0xFFFFFFFF, picture, false, -1.0f, 0.0f, false);
    if (LoadingWindow_)
    {
        LoadingWindow_->Visible = ShowLoading_;
    }
}
