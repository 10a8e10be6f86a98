#pragma once
// Paint splats: paint that lands on the world is stamped into the paint target of the object
// it hits (its mesh component's own render-target texture). A paint hit asks the renderer
// for a splat (CGraphics::AddPaintSplat), which finds the hit's texture coordinate on the
// object's mesh and queues a record under that object's paint target; once a frame, after
// the text, the paint pass (CGraphics::PaintPass) stamps every queued record into its target
// with "Paint.fx" and tells the paint listener which paint-detecting objects were painted.

#include "core/NMathTypes.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

namespace NObject
{
class CGameObject;
}

namespace NGraphics
{
// One pending splat.
struct SPaintSplatRecord
{
    // The paint target of the hit object's mesh component.
    NPlatform::TexturePtr Target;
    // The splat images to stamp, in order (AddPaintSplat puts exactly one; it may be null,
    // which the pass reports).
    std::vector<NPlatform::TexturePtr> Textures;
    // A8R8G8B8.
    std::uint32_t Color = 0;
    // The hit point's texture coordinate on the mesh (0..1 over the texture).
    float U = 0.0f, V = 0.0f;
    // Radians, on the texture.
    float Rotation = 0.0f;
    // The requested size over 2 to the power of the texture scale level.
    float Width = 0.0f, Height = 0.0f;
    // The mesh component's "PaintScale".
    float PaintScaleX = 1.0f, PaintScaleY = 1.0f;
    // The painted object, by id: the pass looks it up again, so a record that outlives its
    // object (a frame that was not drawn, then the purge) finds it gone rather than freed.
    std::int32_t ObjectId = 0;
};

// Told of every splat the pass stamped on an object that detects paint (a paint-detection
// component). The game logic implements it and hands itself to the renderer at start-up.
class IPaintListener
{
public:
    virtual ~IPaintListener() = default;
    virtual void OnPaintStamped(NObject::CGameObject& object) = 0;
};

// Pixels of a paint target per unit of splat size and paint scale.
inline constexpr float kSplatPixelsPerUnit = 85.0f;
} // namespace NGraphics
