#pragma once
// Placeholder for the animation callback handler (animated meshes). It will queue the
// animation events of mesh instances; nothing queues any yet.

namespace NGraphics
{
class CAnimationCallback
{
public:
    // Placeholder: no events to handle.
    void Update() {}
};
} // namespace NGraphics
