#pragma once
// What the renderer asks of the particle system, which lives above it (gameplay): draw the
// live particles into the billboard batch in the frame, and drop them all when the textures
// they point at go (device loss, level change). The particle system hands itself to the
// renderer when it starts and takes itself back when it goes.

namespace NGraphics
{
class IParticleRenderer
{
public:
    // Draws every live particle with CGraphics::DrawBillboardSprite (the billboard batch is
    // begun in object space).
    virtual void Render() = 0;
    // Every live particle dies now.
    virtual void KillAll() = 0;

protected:
    ~IParticleRenderer() = default;
};
} // namespace NGraphics
