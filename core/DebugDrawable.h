#pragma once
// What debug drawing asks of the renderer: world-space lines and the two unit meshes
// ("sphere" of radius 1, "box" of side 1) placed by a world matrix. The renderer
// implements IDebugDrawer; anything that can show itself for debugging implements
// IDebugDrawable and is handed the drawer, so it needs nothing else of the renderer.

#include "core/NMathTypes.h"

#include <cstdint>

namespace NGraphics
{
enum class DebugMesh : int32_t
{
    Sphere = 0,
    Box = 1,
};

class IDebugDrawer
{
public:
    virtual ~IDebugDrawer() = default;

    // One line from a to b in a packed A8R8G8B8 colour, drawn over the scene this frame.
    virtual void AddDebugLine(const NMath::Vector3& a, const NMath::Vector3& b,
                              uint32_t colour) = 0;
    // One unit mesh drawn with the debug effect under the world matrix; flag is passed
    // through to the effect (the shapes pass false).
    virtual void AddDebugMesh(DebugMesh mesh, const NMath::Matrix& world, uint32_t colour,
                              bool flag) = 0;
};

class IDebugDrawable
{
public:
    virtual ~IDebugDrawable() = default;

    virtual void DebugDraw(IDebugDrawer& drawer, uint32_t colour) const = 0;
};
} // namespace NGraphics
