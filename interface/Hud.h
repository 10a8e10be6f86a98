#pragma once
// The head-up display: the crosshair, one icon for the local player's current paint ability,
// a one-line message, up to 200 paint splats lying on the screen as if the camera's lens had
// been hit (they slide off and fade when the mouse moves fast), and the level-change
// transition, during which the screen fills with splats of one colour and fades to a
// full-screen background with the loading picture.
//
// The renderer draws the active splats in its 2D pass (HookRenderer hands it the list) and
// the icons, crosshair and background as ordinary 2D sprite objects; the loading picture is a
// window control of the UI manager. The splat records are made once and only move between
// the active and the free list, so nothing is allocated while playing.
//
// Ownership: the HUD owns its splat records. Its objects belong to the object factory and its
// loading window to the UI manager; the HUD only keeps pointers to them.

#include "graphics/ScreenSplat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NObject
{
class CGameObject;
}
namespace NInterface
{
class CWindowControl;
}
namespace NPlatform
{
class CInputState;
}

class CHud
{
public:
    static constexpr int kSplatCount = 200;
    static constexpr float kTransitionDuration = 3.0f;
    // Splats a transition adds every frame.
    static constexpr int kTransitionSplatsPerFrame = 10;
    // The pictures of the three abilities, in the order of the icon slots.
    enum EIcon : int
    {
        ICON_JUMP = 0,
        ICON_SPEED = 1,
        ICON_STICK = 2,
        ICON_COUNT = 3,
    };

    // Makes all 200 splat records (free).
    CHud();
    // Lets the renderer go of the list it was handed, then frees the records.
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // Hands the renderer the active splats to draw (start-up, once the renderer exists).
    void HookRenderer();
    // The frame's mouse movement is read here and, during a transition, cleared (the camera
    // must not turn). Null: no mouse.
    void SetInputState(NPlatform::CInputState* input) { Input_ = input; }

    // Once: the three ability icons (hidden, at (25, height - 280)), the stick arrow and the
    // crosshair (hidden) when they do not exist yet. Always true; a missing definition
    // leaves its field empty (logged by the factory).
    bool Init();
    bool IsInitialised() const { return Initialised_; }
    // The "HUD" stage: the message, the transition, the wipe, the splats, then the icon and
    // the crosshair's colour.
    void Update();
    // After a device reset: every active splat takes a new random splat picture, and the
    // icons' animations are rewound.
    void Reset();

    // ---- Screen splats (HudSplats.cpp).
    // count splats of the colour at random points; factor -1 makes them stay until wiped,
    // otherwise they slide after factor x 0.1..0.3 s and fade over factor x 0.2..0.5 s. The
    // oldest active splat is reused when no free record is left. Nothing in the editor.
    void AddSplats(int count, std::uint32_t colour, float factor);
    // Every active splat is free again at once (entering the main menu).
    void ClearSplats();
    // Every active splat falls away in a random direction; the transition's background and
    // the loading picture are hidden (the new level stands).
    void DropAllSplats();
    const NGraphics::ScreenSplatList& GetActiveSplats() const { return ActiveSplats_; }
    const NGraphics::ScreenSplatList& GetFreeSplats() const { return FreeSplats_; }

    // ---- The level-change transition (HudTransition.cpp).
    // Starts a transition in the colour; the loading picture shows at its end when asked.
    // Physics time stops, the gun and the crosshair are hidden.
    void SetHidden(std::uint32_t colour, bool showLoading);
    bool IsTransitionRunning() const { return TransitionRunning_; }
    bool IsTransitionFinished() const { return TransitionFinished_; }
    float GetTransitionElapsed() const { return TransitionElapsed_; }
    std::uint32_t GetTransitionColour() const { return TransitionColour_; }
    bool GetShowLoading() const { return ShowLoading_; }
    NObject::CGameObject* GetTransitionBackground() const { return TransitionBackground_; }
    NInterface::CWindowControl* GetLoadingWindow() const { return LoadingWindow_; }

    // ---- Crosshair and message.
    // Shows or hides the crosshair; showing centres it and makes it white.
    void ShowCrosshair(bool show);
    void SetCrosshairPosition(float x, float y);
    void SetCrosshairColour(float r, float g, float b, float a);
    // The text shows at the bottom left for the seconds given.
    void ShowMessage(const std::string& text, float seconds);
    float GetMessageTime() const { return MessageTime_; }

    NObject::CGameObject* GetIcon(EIcon icon) const { return Icons_[std::size_t(icon)]; }
    NObject::CGameObject* GetStickArrow() const { return StickArrow_; }

    // The "Crosshair" object (the application hides it when the menu or the pause opens).
    NObject::CGameObject* Crosshair = nullptr;

private:
    void UpdateMessage();
    void UpdateLevelTransition();
    void WipeSplatsOnMouse();
    void UpdateSplats();
    // Step 5 and 6 of Update: which icon shows, and the crosshair in the player's colour.
    void UpdateAbilityIcon();
    void HideIcons();
    void ShowIcon(EIcon icon, int paint);
    // The background's sprite at back-buffer size in the transition colour with the alpha.
    void ShowTransitionBackground(float alpha);
    void CreateLoadingWindow();
    void SetLocalGunVisible(bool visible) const;

    bool TransitionRunning_ = false;
    bool TransitionFinished_ = false;
    bool ShowLoading_ = false;
    float TransitionElapsed_ = 0.0f;
    float TransitionDuration_ = kTransitionDuration;
    std::uint32_t TransitionColour_ = 0xFFFFFFFF;
    NObject::CGameObject* TransitionBackground_ = nullptr;
    NInterface::CWindowControl* LoadingWindow_ = nullptr;
    NGraphics::ScreenSplatList ActiveSplats_;
    NGraphics::ScreenSplatList FreeSplats_;
    std::vector<std::unique_ptr<NGraphics::SScreenSplat>> Records_;
    std::array<NObject::CGameObject*, ICON_COUNT> Icons_{};
    NObject::CGameObject* StickArrow_ = nullptr;
    float MessageTime_ = 0.0f;
    std::string Message_;
    bool Initialised_ = false;
    NPlatform::CInputState* Input_ = nullptr;
    bool RendererHooked_ = false;
};
