#pragma once
// Slot 2: the base of the two graphics components, the sprite (flat and screen-space
// objects) and the mesh (three-dimensional objects), which the renderer provides. The rest
// of the game reaches a graphics component only through this base.

#include "object/ComponentAlloc.h"

#include <cstdint>

namespace NObject
{
class CGameObject;

class CGraphicsComponent : public IComponent
{
public:
    using SlotBase = CGraphicsComponent;
    static constexpr int32_t kSlot = COMPONENT_GRAPHICS;

    // Graphics kinds: the renderer sorts objects into its render lists by them.
    enum GraphicsType : int32_t
    {
        GRAPHICS_2D = 0,
        GRAPHICS_UI = 1,
        GRAPHICS_MESH = 2,
        GRAPHICS_BILLBOARD = 3,
        GRAPHICS_NONE = 4,
    };

    int32_t GetType() const final { return COMPONENT_GRAPHICS; }

    virtual int32_t GetGraphicsType() const = 0;
    // Spawned objects (bullets) are made visible and tinted by their spawner.
    virtual void SetVisible(bool visible) = 0;
    // A packed A8R8G8B8 colour.
    virtual void SetColor(uint32_t color) = 0;
    // Called when the object is registered (mesh components bind the object into their
    // animation callbacks; others need nothing).
    virtual void InstallAnimationCallbacks(CGameObject& /*object*/) {}
};
} // namespace NObject
