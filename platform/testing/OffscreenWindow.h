#pragma once
// A hidden OpenGL-capable window for tests and benchmarks that need a graphics device
// without the game's own window (under Xvfb on the build machines).

struct SDL_Window;

namespace NPlatform
{
class COffscreenWindow
{
public:
    COffscreenWindow() = default;
    ~COffscreenWindow();
    COffscreenWindow(const COffscreenWindow&) = delete;
    COffscreenWindow& operator=(const COffscreenWindow&) = delete;

    // false when there is no display (the caller then skips).
    bool Open(int width, int height);
    void Close();
    SDL_Window* Get() const { return m_Window; }

private:
    SDL_Window* m_Window = nullptr;
    bool m_OwnsVideo = false;
};
} // namespace NPlatform
