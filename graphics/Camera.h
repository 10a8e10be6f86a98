#pragma once
// Placeholder for the camera (renderer subsystem): the application's start-up and state
// switches call these; the real free/attached camera replaces this file.

namespace NGraphics
{
class CCamera
{
public:
    // Placeholder: creates nothing yet.
    void Init() {}
    // Placeholder: non-zero flies free, 0 follows the camera object.
    void SetFreeMode(int /*mode*/) {}
    // Placeholder: nothing to reset yet.
    void ResetOrientation() {}
};
} // namespace NGraphics
