// The title sequence: one or two full-screen logos that fade in, hold and fade out over a
// black background while the title music starts; the main-menu scene shows through during
// the last logo's hold, and the pointer appears when the last logo is gone.

#include "interface/UIManager.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/SpriteComponent.h"
#include "interface/ControlFactory.h"
#include "interface/WindowControl.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "sound/SoundEngine.h"

#include <algorithm>

namespace
{
constexpr const char* kTitleSong = "titlescreen.mp3";
// The logo art's size, and the screen it is laid out for when the screen is not wide.
constexpr float kLogoWidth = 1280.0f;
constexpr float kLogoHeight = 800.0f;
constexpr float kNarrowWidth = 1024.0f;
constexpr float kNarrowHeight = 768.0f;

void QueueTitleSong()
{
    if (g_pSound)
    {
        g_pSound->QueueSong(kTitleSong);
    }
}

std::uint32_t WhiteWithAlpha(float alpha)
{
    return NMath::PackColor(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f));
}

// A full-screen window showing a new registered object of the definition.
NInterface::CWindowControl* MakeLogoWindow(const char* definition)
{
    NObject::CGameObject* picture =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(definition) : nullptr;
    return NInterface::CreateWindowControl(nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, 0x00FFFFFF, picture,
                                           false, -1.0f, 0.0f, true);
}
} // namespace

void CUIManager::StartTitle()
{
    if (TitleStarted)
    {
        // Back at the main menu: the title has been seen once.
        QueueTitleSong();
        ShowMousePointer(true);
        SplashTimer = 0.0f;
        return;
    }
    TitleStarted = true;
    g_Settings.bTitlePlaying = true;
    HideTopLevel();
    if (TwoLogos)
    {
        FirstLogo = MakeLogoWindow("WenstalLogo");
        FitLogoToScreen(FirstLogo);
    }
    else
    {
        QueueTitleSong();
    }
    SecondLogo = MakeLogoWindow("QuorvixLogo");
    FitLogoToScreen(SecondLogo);
    TitleBackground =
        g_pObjectFactory ? g_pObjectFactory->CreateObject("TransitionBackground") : nullptr;
    if (TitleBackground)
    {
        if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*TitleBackground))
        {
            sprite->Width = float(g_Settings.uScreenWidth);
            sprite->Height = float(g_Settings.uScreenHeight);
            sprite->SetColor(0xFF000000);
            sprite->SetVisible(true);
        }
        if (NObject::TransformComponent* transform =
                TitleBackground->Get<NObject::TransformComponent>())
        {
            transform->SetPosition({0.0f, 0.0f, 0.0f});
        }
    }
    SplashTimer = 0.0f;
}

void CUIManager::FitLogoToScreen(NInterface::CWindowControl* logo) const
{
    if (!logo || !logo->SpriteObject)
    {
        return;
    }
    const float width = float(g_Settings.uScreenWidth);
    const float height = float(g_Settings.uScreenHeight);
    if (g_Settings.bWidescreen)
    {
        logo->SetAbsoluteRect({0.0f, 0.0f}, {width, height});
        return;
    }
    // Scaled as if the screen were 1024 x 768: centred across, cut at the bottom.
    logo->SetAbsoluteRect(
        {width * 0.5f - width * (kLogoWidth * 0.5f) / kNarrowWidth, 0.0f},
        {width * kLogoWidth / kNarrowWidth, height * kLogoHeight / kNarrowHeight});
}

void CUIManager::UpdateSplash(NInterface::CWindowControl* logo)
{
    const float fadeIn = g_Settings.fTitleFadeIn;
    const float hold = g_Settings.fTitleHold;
    const float fadeOut = g_Settings.fTitleFadeOut;
    const bool last = CurrentLogo == g_LogoCount - 1;
    SplashTimer += g_FrameDelta;
    std::uint32_t colour = 0xFFFFFFFF;
    if (SplashTimer < fadeIn)
    {
        colour = WhiteWithAlpha(SplashTimer / fadeIn);
    }
    else if (SplashTimer < fadeIn + hold)
    {
        // The main-menu scene shows behind the last logo.
        if (last && TitleBackground)
        {
            if (g_pObjectFactory)
            {
                g_pObjectFactory->DestroyObject(TitleBackground);
            }
            TitleBackground = nullptr;
        }
    }
    else
    {
        const float out = SplashTimer - (fadeIn + hold);
        colour = WhiteWithAlpha(fadeOut > 0.0f ? 1.0f - out / fadeOut : 0.0f);
        if (last)
        {
            g_Settings.bTitlePlaying = false;
        }
    }
    if (logo)
    {
        logo->Color = colour;
    }
    if (SplashTimer < fadeIn + hold + fadeOut)
    {
        return;
    }
    if (logo)
    {
        // Through the control, which forgets the picture: nothing frees it twice.
        NInterface::SetTexture(logo, nullptr);
        logo->Visible = false;
    }
    ++CurrentLogo;
    if (CurrentLogo == g_LogoCount - 1)
    {
        QueueTitleSong();
    }
    if (CurrentLogo >= g_LogoCount)
    {
        // A title background still there (a hold shorter than a frame) must not cover the
        // menu.
        if (TitleBackground && g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(TitleBackground);
        }
        TitleBackground = nullptr;
        g_Settings.bTitlePlaying = false;
        ShowMousePointer(true);
    }
    SplashTimer = 0.0f;
}

void CUIManager::SkipTitle()
{
    TitleStarted = true;
    for (NInterface::CWindowControl* logo : {FirstLogo, SecondLogo})
    {
        if (logo)
        {
            NInterface::SetTexture(logo, nullptr);
            logo->Visible = false;
        }
    }
    if (TitleBackground && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(TitleBackground);
    }
    TitleBackground = nullptr;
    CurrentLogo = g_LogoCount;
    SplashTimer = 0.0f;
    g_Settings.bTitlePlaying = false;
}
