#pragma once
// What the renderer asks of the user interface, which lives above it: draw the controls and
// the mouse pointer in the frame (after the debug lines, before text), and hear about the
// device's loss and reset around a display-mode change, so that the controls lay themselves
// out for the new screen size; and after a level change restores the render lists, so that the
// head-up display's splats and icons take their pictures again. The UI manager hands itself to the
// renderer when it starts and takes itself back when it goes.

namespace NGraphics
{
class IUserInterfaceRenderer
{
public:
    virtual void RenderUserInterface() = 0;
    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;
    virtual void OnRenderListsRestored() = 0;

protected:
    ~IUserInterfaceRenderer() = default;
};
} // namespace NGraphics
