// The sprite passes: sprite objects in screen space (the 2D list, user-interface controls),
// camera-facing billboards in the world (the billboard lists and the particles), and the
// head-up display's paint splats. The frame begins and ends the 2D and billboard batches;
// the user interface begins the UI batch itself.

#include "graphics/Graphics.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"

#include <cstring>

namespace NGraphics
{
namespace
{
NPlatform::IntRect RectOf(const NObject::SSpriteFrame& frame)
{
    return {frame.Left, frame.Top, frame.Right, frame.Bottom};
}

// The scaling of a sprite drawn at Width x Height (both above 0), or none (its frame's own
// size; also for an empty frame, which draws nothing either way).
bool SpriteScale(const NObject::CSpriteComponent& sprite, const NObject::SSpriteFrame& frame,
                 NMath::Vector2& scale)
{
    const float fw = float(frame.Right - frame.Left), fh = float(frame.Bottom - frame.Top);
    if (!(sprite.Width > 0.0f && sprite.Height > 0.0f) || fw == 0.0f || fh == 0.0f)
    {
        return false;
    }
    scale = {sprite.Width / fw, sprite.Height / fh};
    return true;
}

// One prepared sprite in screen space: scaled about its position, turned by the frame's
// rotation plus the extra angle about the rotation centre (none: the origin), drawn at its
// position.
void DrawScreenSprite(NPlatform::CSpriteBatch& batch, const NObject::CSpriteComponent& sprite,
                      const NObject::SSpriteFrame& frame, const NMath::Vector3& position,
                      const NMath::Vector2* rotationCentre, float extraAngle = 0.0f)
{
    const NObject::SpriteAnimation& animation = *sprite.GetCurrentAnimation();
    const NMath::Matrix saved = batch.GetTransform();
    NMath::Vector2 scale(1.0f, 1.0f);
    const bool scaled = SpriteScale(sprite, frame, scale);
    const float angle = frame.Rotation + extraAngle;
    if (scaled || (extraAngle != 0.0f && rotationCentre))
    {
        const NMath::Vector2 centre(position.x, position.y);
        batch.SetTransform(
            NMath::Transformation2D(&centre, 0.0f, &scale, rotationCentre, angle, nullptr));
    }
    const NPlatform::IntRect rect = RectOf(frame);
    batch.Draw(animation.Texture, &rect, nullptr, &position, animation.Color);
    batch.SetTransform(saved);
}
} // namespace

bool CGraphics::PrepareSprite(NObject::CGameObject& object, NObject::CSpriteComponent*& sprite,
                              const NObject::SSpriteFrame*& frame, NMath::Vector3& position)
{
    sprite = NObject::CSpriteComponent::Of(object);
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    if (!sprite || !sprite->Visible || !transform)
    {
        return false;
    }
    position = transform->GetPosition();
    NObject::SpriteAnimation* animation = sprite->GetCurrentAnimation();
    if (!animation)
    {
        return false;
    }
    if (animation->Advance(g_FrameDelta) == NObject::ANIMATION_INVISIBLE)
    {
        sprite->Visible = false;
        return false;
    }
    frame = animation->GetCurrentFrame();
    if (!frame)
    {
        return false;
    }
    if (!animation->Texture)
    {
        // An object made while the cache could not load (before start-up had a state, or
        // during a device reset) takes its texture now.
        animation->ReloadTexture();
    }
    if (!animation->Texture)
    {
        LogError("Texture for " + object.GetName() + " Not Found");
        return false;
    }
    return true;
}

void CGraphics::Draw2DSprites(const std::vector<NObject::CGameObject*>& objects)
{
    if (!Sprite2D_)
    {
        return;
    }
    for (NObject::CGameObject* object : objects)
    {
        NObject::CSpriteComponent* sprite = nullptr;
        const NObject::SSpriteFrame* frame = nullptr;
        NMath::Vector3 position;
        if (object && PrepareSprite(*object, sprite, frame, position))
        {
            DrawScreenSprite(*Sprite2D_, *sprite, *frame, position, nullptr);
        }
    }
}

bool CGraphics::BeginUISprite()
{
    if (!SpriteUI_ || NPlatform::Failed(SpriteUI_->Begin(NPlatform::CSpriteBatch::kAlphaBlend)))
    {
        LogError("Unable to render using UI sprite");
        return false;
    }
    return true;
}

void CGraphics::DrawUISprite(NObject::CGameObject* object, NPlatform::CSpriteBatch* batch)
{
    NObject::CSpriteComponent* sprite = nullptr;
    const NObject::SSpriteFrame* frame = nullptr;
    NMath::Vector3 position;
    if (!object || !batch || !PrepareSprite(*object, sprite, frame, position))
    {
        return;
    }
    // A control's picture turns about its own middle.
    const NMath::Vector2 middle(position.x + sprite->Width * 0.5f,
                                position.y + sprite->Height * 0.5f);
    DrawScreenSprite(*batch, *sprite, *frame, position, &middle, sprite->Rotation);
}

void CGraphics::DrawScreenOverlay()
{
    if (!ScreenOverlay_ || !SpriteUI_)
    {
        return;
    }
    const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*ScreenOverlay_);
    if (!sprite || !sprite->Visible || !BeginUISprite())
    {
        return;
    }
    DrawUISprite(ScreenOverlay_, SpriteUI_.get());
    SpriteUI_->End();
}

const SBillboardAxes& CGraphics::BillboardAxes()
{
    const NMath::Matrix& view = Camera_.View;
    if (!Billboard_.Valid || std::memcmp(&Billboard_.View, &view, sizeof(view)) != 0 ||
        std::memcmp(&Billboard_.Projection, &Projection_, sizeof(Projection_)) != 0)
    {
        Billboard_.View = view;
        Billboard_.Projection = Projection_;
        Billboard_.Axes = MakeBillboardAxes(view, NMath::Multiply(view, Projection_));
        Billboard_.Valid = true;
    }
    return Billboard_.Axes;
}

void CGraphics::DrawBillboardSprite(const NPlatform::TexturePtr& texture, float width, float height,
                                    std::uint32_t argb, float angle, const NPlatform::IntRect& rect,
                                    const NMath::Vector3& position)
{
    if (!SpriteBillboard_ || rect.right == rect.left || rect.bottom == rect.top)
    {
        return;
    }
    NMath::Vector4 origin, dx, dy;
    BillboardCorners(BillboardAxes(), width, height, angle, position, origin, dx, dy);
    SpriteBillboard_->DrawQuad(texture, rect, origin, dx, dy, argb);
}

void CGraphics::DrawBillboardSprites(const std::vector<NObject::CGameObject*>& objects)
{
    for (NObject::CGameObject* object : objects)
    {
        NObject::CSpriteComponent* sprite = nullptr;
        const NObject::SSpriteFrame* frame = nullptr;
        NMath::Vector3 position;
        if (object && PrepareSprite(*object, sprite, frame, position))
        {
            const NObject::SpriteAnimation& animation = *sprite->GetCurrentAnimation();
            DrawBillboardSprite(animation.Texture, sprite->Width, sprite->Height, animation.Color,
                                0.0f, RectOf(*frame), position);
        }
    }
}

void CGraphics::DrawHudSplat(const SScreenSplat& splat)
{
    if (!Sprite2D_)
    {
        return;
    }
    const NMath::Matrix saved = Sprite2D_->GetTransform();
    const float screenHeight = float(g_Settings.uScreenHeight);
    const std::uint32_t colour = NMath::PackColor(splat.Color);
    for (const NPlatform::TexturePtr& texture : splat.Textures)
    {
        if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        {
            LogError("Splat texture not found for a HUD splat");
            continue;
        }
        const float tw = float(texture->GetWidth()), th = float(texture->GetHeight());
        float w = splat.WidthFraction * screenHeight, h = splat.HeightFraction * screenHeight;
        if (splat.NaturalSize)
        {
            w = tw;
            h = th;
        }
        // Scaled and turned about the splat's point, so any size stays centred on it.
        const NMath::Vector2 scale(w / tw, h / th);
        const NMath::Vector2 centre(splat.Centre.x, splat.Centre.y);
        Sprite2D_->SetTransform(
            NMath::Transformation2D(&centre, 0.0f, &scale, &centre, splat.Rotation, nullptr));
        const NMath::Vector3 corner(splat.Centre.x - tw * 0.5f, splat.Centre.y - th * 0.5f, 0.0f);
        Sprite2D_->Draw(texture, nullptr, nullptr, &corner, colour);
    }
    Sprite2D_->SetTransform(saved);
}
} // namespace NGraphics
