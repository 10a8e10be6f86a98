#pragma once
// Placeholder for the renderer (renderer subsystem). Start-up, the frame and the state
// switches call these; none of them draws anything yet.

#include "graphics/Camera.h"

namespace NGraphics
{
class CGraphics
{
public:
    // Placeholder: no device yet; always succeeds.
    bool Init() { return true; }
    // Placeholder: the frame's render stage; draws nothing.
    void RenderFrame() {}
    // Placeholder: the fixed texture list is not loaded yet.
    void PreloadTextures() {}
    // Placeholder: creates the "Skybox" object once the object factory exists.
    void CreateSkybox() {}
    // Placeholder: called by the window's full-screen switch before it flips bWindowed.
    bool ChangeDisplayMode() { return true; }
    // Drops every game-object reference the renderer keeps (the camera's object, the render
    // lists). Called at shutdown before the object factory goes. Placeholder: holds none.
    void ReleaseObjectReferences() {}

    CCamera& GetCamera() { return Camera_; }

private:
    CCamera Camera_;
};
} // namespace NGraphics
