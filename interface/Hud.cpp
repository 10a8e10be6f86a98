/*
 * Runs the head-up display: a timed message, one ability icon, the crosshair and a fixed pool of
 * paint splats. Update is the per-frame entry; it queues the message as text and chooses the icon
 * from the local player's paint state. Icons and crosshair are game objects made once by Init,
 * then shown, hidden, tinted and moved through their components. The splats belong to Records_,
 * while the active and free lists only point at them. Reset gives the pictures a fresh start and
 * puts the icons back in place for the current screen height.
 */
#include "interface/Hud.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "game/BuffComponent.h"
#include "game/GameLogic.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kPlayingState = 3;
// In the order of CHud's icon values, because Init stores the object for name i in Icons_[i] and
// ShowIcon looks it up by that value.
constexpr const char* kIconNames[CHud::ICON_COUNT] = {"JumpIcon", "SpeedIcon", "StickIcon"};
// Where the icons stand: 25 pixels from the left, 280 above the bottom.
constexpr float kIconLeft = 25.0f;
constexpr float kIconRise = 280.0f;
// An ability's icon stays a moment after its paint is left.
constexpr float kJumpIconLinger = 1.0f;
constexpr float kStickIconLinger = 0.2f;
// The paints' order in the settings' reference colours.
constexpr int kGreen = 0;
constexpr int kRed = 1;
constexpr int kBlue = 2;

NObject::CSpriteComponent* SpriteOf(NObject::CGameObject* object)
{
    // Passes a missing object on as a null sprite, so an icon or crosshair that could not be made
    // is simply skipped by the helpers below.
    return object ? NObject::CSpriteComponent::Of(*object) : nullptr;
}

void SetSpriteVisible(NObject::CGameObject* object, bool visible)
{
    if (NObject::CSpriteComponent* sprite = SpriteOf(object))
    {
        sprite->SetVisible(visible);
    }
}

void PlaceAt(NObject::CGameObject* object, const NMath::Vector3& position)
{
    if (NObject::TransformComponent* transform =
            object ? object->Get<NObject::TransformComponent>() : nullptr)
    {
        transform->SetPosition(position);
    }
}

SPlayerInfo* LocalPlayer()
{
    return g_pSession ? g_pSession->LocalPlayer : nullptr;
}

// Of the six axis directions (+Y, -Y, +X, -X, +Z, -Z), the one nearest the direction; the
// first of equal angles wins.
int NearestAxis(const NMath::Vector3& direction)
{
    static const NMath::Vector3 axes[6] = {{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f},
                                           {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                                           {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    // Direction (0.8, 0.6, 0) is about 53 degrees from +Y and 37 from +X, so the result is 2. Only
    // a strictly smaller angle replaces the best so far.
    int best = 0;
    float bestAngle = NMath::AngleBetween(direction, axes[0]);
    for (int i = 1; i < 6; ++i)
    {
        const float angle = NMath::AngleBetween(direction, axes[i]);
        if (angle < bestAngle)
        {
            best = i;
            bestAngle = angle;
        }
    }
    return best;
}
} // namespace

CHud::CHud()
{
    Records_.reserve(kSplatCount);
    for (int i = 0; i < kSplatCount; ++i)
    {
        // Each splat is allocated by itself, so its address stays good for the lists of plain
        // pointers. All of them start out free.
        Records_.push_back(std::make_unique<NGraphics::SScreenSplat>());
        FreeSplats_.push_back(Records_.back().get());
    }
}

CHud::~CHud()
{
    // The lists own nothing; Records_ frees the splats after this body has run.
    ActiveSplats_.clear();
    FreeSplats_.clear();
}

void CHud::HookRenderer()
{
    // Without graphics RendererHooked_ is left alone, so the call can be made again later.
    if (g_pGraphics)
    {
        g_pGraphics->SetHudSplats(&ActiveSplats_);
        RendererHooked_ = true;
    }
}

bool CHud::Init()
{
    // A second call must not make the icons again and lose the pointers to the first set.
    if (Initialised_)
    {
        return true;
    }
    const float height = float(g_Settings.uScreenHeight);
    for (int i = 0; i < ICON_COUNT; ++i)
    {
        NObject::CGameObject* icon =
            g_pObjectFactory ? g_pObjectFactory->CreateObject(kIconNames[i]) : nullptr;
        // Stored even when null; the calls below accept that. Initialised_ is still set at the
        // end, so a failed icon is not tried again.
        Icons_[std::size_t(i)] = icon;
        SetSpriteVisible(icon, false);
        // On a screen 1080 high the icon stands at y = 1080 - 280 = 800.
        PlaceAt(icon, {kIconLeft, height - kIconRise, 0.0f});
    }
    if (!StickArrow_ && g_pObjectFactory)
    {
        StickArrow_ = g_pObjectFactory->CreateObject("StickArrow");
    }
    if (!Crosshair && g_pObjectFactory)
    {
        Crosshair = g_pObjectFactory->CreateObject("Crosshair");
        SetSpriteVisible(Crosshair, false);
    }
    Initialised_ = true;
    return true;
}

void CHud::Update()
{
    UpdateMessage();
    UpdateLevelTransition();
    WipeSplatsOnMouse();
    UpdateSplats();
    // Last, because it reads TransitionRunning_ and should follow the level transition step of the
    // same frame.
    UpdateAbilityIcon();
}

void CHud::Reset()
{
    for (NGraphics::SScreenSplat* splat : ActiveSplats_)
    {
        // The old pictures are dropped before a new one is dealt. Without graphics the splat is
        // left with none. Splats in the free list are not touched.
        splat->Textures.clear();
        if (g_pGraphics)
        {
            g_pGraphics->AddRandomSplatTexture(splat->Textures);
        }
    }
    const float height = float(g_Settings.uScreenHeight);
    for (NObject::CGameObject* icon : Icons_)
    {
        NObject::CSpriteComponent* sprite = SpriteOf(icon);
        if (!sprite)
        {
            continue;
        }
        // Every animation is rewound, not just the one showing, so a later switch also starts from
        // the beginning.
        for (const auto& [name, animation] : sprite->GetAnimations())
        {
            animation->Rewind();
        }
        // The back buffer may have changed size (a full-screen switch): keep the icons the
        // same distance above its bottom.
        PlaceAt(icon, {kIconLeft, height - kIconRise, 0.0f});
    }
}

void CHud::UpdateMessage()
{
    // Tested before the time is taken off, so the frame that crosses zero still shows the message:
    // 0.05 seconds at 0.02 a frame gives three frames.
    if (MessageTime_ <= 0.0f)
    {
        return;
    }
    MessageTime_ -= g_FrameDelta;
    NGraphics::TextRequest request;
    // Layer 0 is emptied by each draw, so the request is queued again every frame while time
    // remains.
    request.Layer = 0;
    request.Left = 10;
    request.Top = int(g_Settings.uScreenHeight) - 30;
    request.Text = Message_;
    request.Font = 2;
    request.Format = 0;
    request.Right = 1920;
    request.Bottom = 1200;
    // Channels run from 0 to 1, hence the division; packing brings them back to 148, 0 and 211.
    request.Color = {148.0f / 255.0f, 0.0f, 211.0f / 255.0f, 1.0f};
    NGraphics::QueueText(request);
}

void CHud::ShowMessage(const std::string& text, float seconds)
{
    // There is one message at a time and a new one replaces it at once. A time of zero or less
    // takes the current message away.
    Message_ = text;
    MessageTime_ = seconds;
}

void CHud::HideIcons()
{
    for (NObject::CGameObject* icon : Icons_)
    {
        SetSpriteVisible(icon, false);
    }
}

void CHud::ShowIcon(EIcon icon, int paint)
{
    NObject::CSpriteComponent* sprite = SpriteOf(Icons_[std::size_t(icon)]);
    if (!sprite)
    {
        return;
    }
    // The index is not checked, so pass only kGreen, kRed or kBlue.
    const NMath::ColorF& tint = g_Settings.PaintColors[paint];
    sprite->SetVisible(true);
    sprite->SetColor(NMath::PackColor(tint.r, tint.g, tint.b, 1.0f));
}

void CHud::UpdateAbilityIcon()
{
    // No application counts as state 0, which is not the playing state, so the icons are hidden.
    const int state = g_pApplication ? g_pApplication->GetState() : 0;
    if (state != kPlayingState || TransitionRunning_)
    {
        if (Initialised_)
        {
            HideIcons();
        }
        return;
    }
    SPlayerInfo* player = LocalPlayer();
    if (!player || !player->PlayerObject)
    {
        return;
    }
    // All off first, then at most one on, so last frame's icon cannot stay beside the new one.
    HideIcons();
    NObject::CGameObject& body = *player->PlayerObject;
    if (const NObject::CBuffComponent* buff = body.Get<NObject::CBuffComponent>())
    {
        const bool ground = g_pGameLogic && g_pGameLogic->HasGroundContact(body);
        const bool none = !buff->Green && !buff->Red && !buff->Blue;
        int icon = -1;
        // The first match wins. Paint being touched now beats any lingering icon, with green
        // before red before blue: red paint with a JumpIdleTimer of 0.4 shows speed, and the same
        // timer without paint shows jump. If both timers are still short, jump wins over stick.
        if (buff->Green)
        {
            icon = ICON_JUMP;
        }
        else if (buff->Red)
        {
            icon = ICON_SPEED;
        }
        else if (buff->Blue)
        {
            icon = ICON_STICK;
        }
        else if (buff->JumpIdleTimer < kJumpIconLinger)
        {
            icon = ICON_JUMP;
        }
        else if (buff->UnstickTimer < kStickIconLinger)
        {
            icon = ICON_STICK;
        }
        else if (none && buff->GetSpeedMultiplier() > 1.0f && ground)
        {
            icon = ICON_SPEED;
        }
        switch (icon)
        {
        case ICON_JUMP:
            ShowIcon(ICON_JUMP, kGreen);
            break;
        case ICON_SPEED:
            ShowIcon(ICON_SPEED, kRed);
            break;
        case ICON_STICK:
        {
            // The picture first: each animation keeps its own colour, so the tint goes on
            // the one that shows.
            NObject::CSpriteComponent* sprite = SpriteOf(Icons_[ICON_STICK]);
            const NObject::MotionComponent* motion = body.Get<NObject::MotionComponent>();
            if (sprite && motion)
            {
                // Axis 0 is +Y and picks the ceiling, 1 is -Y and picks the floor, and the other
                // four are walls. A direction of (0, -0.9, 0.4) is nearest to -Y and shows
                // Stick_Floor.
                const NMath::Vector3 direction = NMath::Normalize(motion->GetDirection());
                const int axis = NearestAxis(direction);
                sprite->SetAnimation(axis == 0   ? "Stick_Ceiling"
                                     : axis == 1 ? "Stick_Floor"
                                                 : "Stick_Wall");
            }
            ShowIcon(ICON_STICK, kBlue);
            break;
        }
        default:
            break;
        }
    }
    // Repeated each frame of unpaused play, so the player's colour replaces the white that
    // ShowCrosshair sets. It does not depend on the player having a buff component.
    if (!g_Settings.bPaused && g_Settings.bPlayCamera)
    {
        const NMath::ColorF colour = NMath::UnpackColor(player->Color);
        SetCrosshairColour(colour.r, colour.g, colour.b, 1.0f);
    }
}

void CHud::ShowCrosshair(bool show)
{
    SetSpriteVisible(Crosshair, show);
    if (show)
    {
        // Showing it also puts it back in the middle of the screen; hiding leaves place and colour
        // alone.
        SetCrosshairPosition(float(g_Settings.uScreenWidth) * 0.5f,
                             float(g_Settings.uScreenHeight) * 0.5f);
        SetCrosshairColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void CHud::SetCrosshairPosition(float x, float y)
{
    NObject::TransformComponent* transform =
        Crosshair ? Crosshair->Get<NObject::TransformComponent>() : nullptr;
    if (!transform)
    {
        return;
    }
    // Centred on the point while the player's camera looks through it.
    NMath::Vector2 offset;
    const NObject::CSpriteComponent* sprite = SpriteOf(Crosshair);
    // Without these conditions the offset keeps its default and the point itself becomes the
    // position.
    if (g_Settings.bPlayCamera && !g_Settings.bPaused && sprite && sprite->GetCurrentAnimation())
    {
        if (const NObject::SSpriteFrame* frame = sprite->GetCurrentAnimation()->GetCurrentFrame())
        {
            offset = {float(frame->Right - frame->Left), float(frame->Bottom - frame->Top)};
        }
    }
    // Half the current frame's size is taken off: a 64 by 64 frame aimed at (960, 540) is placed
    // at (928, 508).
    transform->SetPosition({x - offset.x * 0.5f, y - offset.y * 0.5f, 0.0f});
}

void CHud::SetCrosshairColour(float r, float g, float b, float a)
{
    if (NObject::CSpriteComponent* sprite = SpriteOf(Crosshair))
    {
        sprite->SetColor(NMath::PackColor(r, g, b, a));
    }
}

void CHud::SetLocalGunVisible(bool visible) const
{
    SPlayerInfo* player = LocalPlayer();
    if (!player || !player->GunObject)
    {
        return;
    }
    // The gun is switched through its CGraphicsComponent, not the sprite component that the icons
    // use. A missing player, gun or component means there is nothing to do.
    if (NObject::CGraphicsComponent* graphics =
            player->GunObject->Get<NObject::CGraphicsComponent>())
    {
        graphics->SetVisible(visible);
    }
}
