#pragma once
// The graphics component of every flat object: screen-space images (the crosshair, the
// buff icons), user-interface pictures (controls, the mouse pointer) and camera-facing
// billboards in the world (trails). It holds named sprite animations and the current one;
// the sprite passes draw it by its graphics kind and advance the current animation.
//
// The sprite's colour is the current animation's colour.

#include "graphics/SpriteAnimation.h"
#include "object/GraphicsComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace NObject
{
class CSpriteComponent final : public CGraphicsComponent
{
public:
    using AnimationMap = std::map<std::string, std::unique_ptr<SpriteAnimation>>;

    CSpriteComponent() = default;
    // Every field, deep copies of the animations (textures looked up again), the first
    // animation by name current.
    CSpriteComponent(const CSpriteComponent& source);
    CSpriteComponent& operator=(const CSpriteComponent&) = delete;

    KOV_COMPONENT_ALLOC(CSpriteComponent, NMemory::ComponentAlloc<CSpriteComponent>)

    // The object's sprite component: null when its graphics component is none or a mesh.
    static CSpriteComponent* Of(const CGameObject& object);

    int32_t GetGraphicsType() const override { return GraphicsKind; }
    void SetVisible(bool visible) override { Visible = visible; }
    // The current animation's colour (nothing without one).
    void SetColor(uint32_t color) override;
    // The current animation's colour; opaque white without one.
    uint32_t GetColor() const;

    // Makes the named animation current and rewinds it, unless it is current already; a
    // name the sprite lacks is logged and changes nothing.
    void SetAnimation(const std::string& name);
    void ResetCurrentAnimation();
    // Every animation takes its texture from the cache again (after a device reset).
    void ReloadTextures();
    // A copy of each animation under its name; when the map was not empty, the first
    // animation by name becomes current.
    void CopyAnimations(const AnimationMap& animations);

    SpriteAnimation* GetCurrentAnimation() const { return Current_; }
    const AnimationMap& GetAnimations() const { return Animations_; }

    bool Transparent = false;
    bool Visible = false;
    // The drawn size; 0 or less in either means the frame's own size.
    float Width = -1.0f;
    float Height = -1.0f;
    // Radians, added to the frame's own turn where the UI pass draws the sprite (about its
    // middle): the scroll bar turns one arrow picture four ways.
    float Rotation = 0.0f;
    int32_t GraphicsKind = GRAPHICS_NONE;

private:
    SpriteAnimation* Current_ = nullptr;
    AnimationMap Animations_;
};
} // namespace NObject

class CDefinitionReader;

namespace NGraphics
{
// Puts the "SpriteComponent" reader into the object factory's table (before it reads the
// definitions).
void RegisterSpriteComponentReader(CDefinitionReader& reader);
} // namespace NGraphics
