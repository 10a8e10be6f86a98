/*
 * Owns a sprite's named animations and points at the one in use. Current_ is a bare pointer into
 * Animations_, valid only while that map entry lives, so the copy constructor rebuilds both
 * through CopyAnimations instead of copying the pointer. Colour changes and rewinds act through
 * Current_.
 */
#include "graphics/SpriteComponent.h"

#include "core/ReportHelpers.h"
#include "object/GameObject.h"

namespace NObject
{
CSpriteComponent::CSpriteComponent(const CSpriteComponent& source)
    : CGraphicsComponent(source), Transparent(source.Transparent), Visible(source.Visible),
      Width(source.Width), Height(source.Height), Rotation(source.Rotation),
      GraphicsKind(source.GraphicsKind)
{
    CopyAnimations(source.Animations_);
}

CSpriteComponent* CSpriteComponent::Of(const CGameObject& object)
{
    return dynamic_cast<CSpriteComponent*>(object.Get<CGraphicsComponent>());
}

void CSpriteComponent::SetColor(uint32_t color)
{
    if (Current_)
    {
        Current_->Color = color;
    }
}

uint32_t CSpriteComponent::GetColor() const
{
    return Current_ ? Current_->Color : 0xFFFFFFFFu;
}

void CSpriteComponent::SetAnimation(const std::string& name)
{
    const auto found = Animations_.find(name);
    if (found == Animations_.end())
    {
        LogError("Animation " + name + " Not found for sprite");
        return;
    }
    // Asking again for the running animation keeps its progress, so a caller may repeat the
    // request every frame.
    if (Current_ && Current_->GetName() == name)
    {
        return;
    }
    Current_ = found->second.get();
    Current_->Rewind();
}

void CSpriteComponent::ResetCurrentAnimation()
{
    if (Current_)
    {
        Current_->Rewind();
    }
}

void CSpriteComponent::ReloadTextures()
{
    for (auto& [name, animation] : Animations_)
    {
        animation->ReloadTexture();
    }
}

void CSpriteComponent::CopyAnimations(const AnimationMap& animations)
{
    for (const auto& [name, animation] : animations)
    {
        if (animation)
        {
            Animations_[name] = std::make_unique<SpriteAnimation>(*animation);
        }
    }
    if (!animations.empty() && !Animations_.empty())
    {
        // The first name is taken over the whole map: adding "c" to a sprite that holds "b" makes
        // "b" current. This also replaces a pointer to an entry overwritten above.
        Current_ = Animations_.begin()->second.get();
    }
}
} // namespace NObject
