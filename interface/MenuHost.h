#pragma once
// What the title, the 3D main menu and the pause menu ask of the application, which lives
// above the user interface: the display mode, the end of the program, the machine's own
// address for the local player, and the pause, restart and return to the main menu. The
// application implements it and hands it to the UI manager at start-up.

#include <cstdint>

namespace NInterface
{
class IMenuHost
{
public:
    // Between windowed and full-screen display, at once.
    virtual void ToggleFullscreen() = 0;
    // The running flag is cleared: the main loop ends after this frame.
    virtual void Quit() = 0;
    // The network object's own IPv4 address; 0 without a network object.
    virtual std::uint32_t GetOwnAddress() const = 0;
    // Flips the pause and opens or closes the pause menu with it.
    virtual void TogglePause() = 0;
    // The current level again, after its transition.
    virtual void RestartLevel() = 0;
    // Leaves play for the 3D main menu.
    virtual void ReturnToMainMenu() = 0;

protected:
    ~IMenuHost() = default;
};
} // namespace NInterface
